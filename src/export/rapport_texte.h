#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "export/horloge.h"
#include "moteur/liste_solutions.h"
#include "moteur/types.h"
#include "moteur/vue/vue_solutions.h"

namespace rapports {

// The text report shows this many solutions at most; the count covers all of them.
inline constexpr std::uint64_t MAX_SOLUTIONS_TEXTE = 50;

// Writes the fixed-width text report (UTF-8 without byte-order mark, LF line ends) to `flux`:
// the engine state at this moment, the constraints entered and the first solutions. The
// wished levels and the maxima of levels are accepted and not written. Raises moteur::Erreur,
// before anything is written, when a value of the engine has the wrong kind, and when the
// stream fails.
void ecrire_texte(std::ostream& flux, const moteur::ListeSolutions& solutions,
                  const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                  const moteur::NiveauxSouhaites& niveaux_souhaites,
                  const moteur::NbNiveauxMax& nb_niveaux_max_utilisateur,
                  const std::string& etablissement = "", const std::string& matiere = "",
                  const Horloge& horloge = horloge_systeme());

// The same report written to `chemin`, or without a path to the current folder under
// get_nom_fichier_defaut("txt", matiere). The file is replaced atomically: on any failure
// moteur::Erreur is raised and an earlier file at that path stays as it was. Returns the path
// written.
std::filesystem::path sauvegarder_texte(
    const moteur::ListeSolutions& solutions,
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites& niveaux_souhaites,
    const moteur::NbNiveauxMax& nb_niveaux_max_utilisateur,
    std::optional<std::filesystem::path> chemin = std::nullopt,
    const std::string& etablissement = "", const std::string& matiere = "",
    const Horloge& horloge = horloge_systeme());

// The report of a view of the solutions: its pinned set in its order. The heading names the
// sort and each pin ("Tri : …", "Fixé : …"); with neither, the report is the one above.
void ecrire_texte_vue(std::ostream& flux, const moteur::VueSolutions& vue,
                      const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                      const moteur::NiveauxSouhaites& niveaux_souhaites,
                      const moteur::NbNiveauxMax& nb_niveaux_max_utilisateur,
                      const std::string& etablissement = "", const std::string& matiere = "",
                      const Horloge& horloge = horloge_systeme());

std::filesystem::path sauvegarder_texte_vue(
    const moteur::VueSolutions& vue, const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites& niveaux_souhaites,
    const moteur::NbNiveauxMax& nb_niveaux_max_utilisateur,
    std::optional<std::filesystem::path> chemin = std::nullopt,
    const std::string& etablissement = "", const std::string& matiere = "",
    const Horloge& horloge = horloge_systeme());

}  // namespace rapports
