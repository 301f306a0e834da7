#pragma once

#include <string>
#include <utility>
#include <vector>

#include "moteur/vue/verification_repartition.h"
#include "moteur/vue/vue_solutions.h"

namespace rapports {

// The name of an order as the results window's "Trier par" list shows it.
std::string libelle_tri(moteur::Tri tri);
// The names of an order's criteria joined by ", puis ": "Vœux les mieux respectés, puis Moins
// de niveaux par enseignant"; the canonical order's name for none.
std::string libelle_criteres(const std::vector<moteur::Tri>& criteres);

// A missed wish as a tooltip says it: "voulait 2 × 3e, en a 1".
std::string texte_voeu_manque(const moteur::VoeuManque& manque);
// A teacher's wishes in a few characters: "3e×2, 6e×0".
std::string texte_voeux(const moteur::VoeuxEnseignant& voeux);

// "Martin, 2 groupe(s) de 6e".
std::string texte_fixation(const moteur::Fixation& fixation);

// The range of groups of a synthesis cell: "2" when forced, "0–3" otherwise.
std::string texte_plage(const moteur::CaseSynthese& cellule);

// The groups a synthesis cell allows, as the results window shows them: "2" when forced, the
// values when some of the range is missing ("0 ou 2", "0, 2 ou 3"), the range otherwise
// ("0–3"). A cell whose values are not all known shows its range.
std::string texte_valeurs(const moteur::CaseSynthese& cellule);

// The numbers of groups of a synthesis cell found in some solution, when the set is too vast to
// count: runs of consecutive numbers as their ends, "0–2, 4".
std::string texte_valeurs_trouvees(const moteur::CaseSynthese& cellule);

// Where a kept distribution stands: "solution n° 12 345 sur 26 772" (`total`: the number of
// all the search's solutions), "solution, de rang inconnu (nombre exact hors de portée)" when
// the search is too vast to count, or "ne respecte plus les contraintes : " and the reason.
std::string texte_etat_retenue(const moteur::EtatRepartition& etat, const moteur::Nombre& total);

// What a report says in its heading about the view it lists: ("Tri", names of the criteria) when
// sorted, then ("Fixé", pin) for each pin in the order they were set. Empty without pins and
// sort, so that such a report is the plain report of the search.
using Mentions = std::vector<std::pair<std::string, std::string>>;
Mentions mentions_vue(const moteur::VueSolutions& vue);
// The same for an order and pins held apart from a view (a kept distribution's).
Mentions mentions_vue(const std::vector<moteur::Tri>& criteres,
                      const std::vector<moteur::Fixation>& fixations);

// The same on one line, for a printed page: "Tri : … ; Fixé : …". Empty without pins and sort.
std::string mention_en_une_ligne(const moteur::VueSolutions& vue);
std::string mention_en_une_ligne(const Mentions& mentions);

}  // namespace rapports
