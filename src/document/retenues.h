#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "moteur/types.h"
#include "moteur/vue/verification_repartition.h"
#include "moteur/vue/vue_solutions.h"

// The distributions the user keeps ("⭐ Retenir"), stored in the preferences document under
// one more top-level key, after the others and only when there is at least one. The loader and
// the grid filler do not read it; a document without it reads and writes exactly as before.
namespace document {

inline constexpr const char* CLE_RETENUES = "repartitions_retenues";

// One kept distribution, with the pins and the order in force when it was kept.
struct RepartitionRetenue {
    std::string nom;
    moteur::Solution repartition;  // teachers and levels in the engine's order
    std::vector<moteur::Fixation> fixations;
    // The order's criteria as moteur::VueSolutions::criteres() gives them: the first, then those
    // deciding its ties; none (never Tri::canonique) for the canonical order.
    std::vector<moteur::Tri> criteres;
    friend bool operator==(const RepartitionRetenue&, const RepartitionRetenue&) = default;
};

// A kept distribution and where it stands against the current search.
struct RetenueVerifiee {
    RepartitionRetenue retenue;
    moteur::EtatRepartition etat;
};

// Each kept distribution, in order, checked against the solutions `toutes` of a search run
// with these inputs (moteur::verifier_repartition). Raises moteur::Erreur as the check does.
std::vector<RetenueVerifiee> verifier_retenues(
    const std::vector<RepartitionRetenue>& retenues, const moteur::ListeSolutions& toutes,
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites& niveaux_souhaites, const moteur::NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt);

// The document's kept distributions, in order; none without the key. A key of another shape
// raises moteur::Erreur saying which distribution and what is wrong with it.
std::vector<RepartitionRetenue> lire_retenues(const moteur::Valeur& document);

// A distribution as the key and a search's JSON write it: {teacher: {level: groups}}, in the
// value's order. Raises moteur::Erreur saying what is wrong ("les groupes de 'Martin' ne sont
// pas un objet", a number of groups that is not a whole number from 0 up).
moteur::Solution lire_repartition(const moteur::Valeur& valeur);

// The key's value: [{"nom": ..., "repartition": {teacher: {level: groups}}, "fixations":
// [[teacher, level, groups]], "tri": "voeux", "puis_par": ["niveaux", "equilibre"]}].
// "fixations" is left out without pins, "tri" (the order's first criterion) in the canonical
// order, "puis_par" (the criteria after the first, in order) when there is none after it: an
// order of one criterion is "tri" alone, and a reader that knows only "tri" still reads the
// first criterion of a longer one.
moteur::Valeur valeur_retenues(const std::vector<RepartitionRetenue>& retenues);

// Writes the kept distributions into the document file at `chemin` at once, through the atomic
// writer: the key is replaced, added after the others, or removed when there are none, and
// nothing else in the file changes. Raises moteur::Erreur when the file cannot be read, is not
// a JSON object, or cannot be written (the file then stays as it was).
void enregistrer_retenues(const std::filesystem::path& chemin,
                          const std::vector<RepartitionRetenue>& retenues);

// A document built by the constraints window, with the key of the document file `chemin` as it
// stands on disk, added after the other keys: a save keeps the kept distributions. Unchanged
// without a file, when the file cannot be read or parsed, or when the key is absent or empty.
moteur::Valeur avec_retenues_du_fichier(moteur::Valeur document,
                                        const std::optional<std::filesystem::path>& chemin);

// The name proposed for the next kept distribution: "Proposition A", "Proposition B"... (after
// Z, "Proposition AA"), the first that none of `retenues` bears.
std::string nom_propose(const std::vector<RepartitionRetenue>& retenues);

}  // namespace document
