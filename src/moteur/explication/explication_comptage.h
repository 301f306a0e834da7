#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "moteur/affectations/admissibles.h"
#include "moteur/explication/explication.h"
#include "moteur/nombre.h"
#include "moteur/tables/table_solutions.h"

// The explanation's counts: each teacher's admissible assignments as the search takes them, the
// cheap checks that rule a change out before any count, and the counts of changed inputs, each
// from the search's own data with a few teachers' assignments replaced.
namespace moteur {

// One teacher as a change leaves it: its parameters and the pins on it.
struct EnseignantExplique {
    ParametresEnseignant parametres;
    std::vector<std::pair<std::size_t, std::int64_t>> fixations;  // level index, groups
};

// What a list of assignments can give, per level, in all and in hours (hundredths of an hour,
// summed exactly in integers).
struct Bornes {
    std::vector<std::int64_t> min, max;
    std::int64_t min_total = 0, max_total = 0;
    std::int64_t min_pondere = 0, max_pondere = 0;
};

// One teacher's admissible assignments, with their fingerprint and bounds.
struct Candidats {
    Affectations affectations;
    std::uint64_t empreinte = 0;
    std::optional<Bornes> bornes;  // nothing for an empty list
    bool vide() const { return affectations.empty(); }
    bool operator==(const Candidats& autre) const {
        return empreinte == autre.empreinte && affectations == autre.affectations;
    }
};
using PtrCandidats = std::shared_ptr<const Candidats>;

// A teacher whose assignments and service a count replaces.
struct Remplacement {
    std::size_t enseignant = 0;
    PtrCandidats candidats;
    Service service;
};

class ComptageExplication {
  public:
    using Horloge = std::chrono::steady_clock;

    // No count starts after `echeance`.
    ComptageExplication(const EntreeExplication& entree, const LimitesComptage& limites,
                        Horloge::time_point echeance);

    const EntreeExplication& entree() const { return entree_; }
    std::size_t taille() const { return enseignants_.size(); }
    const EnseignantExplique& enseignant(std::size_t i) const { return enseignants_[i]; }
    const PtrCandidats& candidats(std::size_t i) const { return candidats_[i]; }
    // Teachers without any admissible assignment.
    std::size_t nb_vides() const { return nb_vides_; }

    // The teacher's admissible assignments once changed, pins applied.
    PtrCandidats calculer(const EnseignantExplique& enseignant) const;
    // The distinct hours of the teacher's assignments, whatever its service: every filter but
    // the service (and the wished level, the pins). Ascending.
    std::vector<double> sommes_heures(const EnseignantExplique& enseignant) const;
    // Whether the global hours rule holds once the given teachers have these services.
    bool regle_des_heures(const std::vector<std::pair<std::size_t, Service>>& services) const;

    // The number of solutions once the given teachers (distinct) are replaced; 0 without a
    // count when the cheap checks rule it out, or when the time is up (then `interrompu`).
    // Counts of the same lists are counted once.
    Nombre compter(const std::vector<Remplacement>& remplacements);
    // The counts actually run so far.
    std::size_t nb_comptages() const { return nb_comptages_; }
    // Whether a count was left out because the time was up.
    bool interrompu() const { return interrompu_; }

    // The bounds of teacher i's assignments summed with those of the other non-empty teachers.
    const Bornes& somme() const { return somme_; }

  private:
    bool bornes_tenues(const std::vector<Remplacement>& remplacements) const;

    const EntreeExplication& entree_;
    LimitesComptage limites_;
    Horloge::time_point echeance_;
    bool interrompu_ = false;
    std::vector<EnseignantExplique> enseignants_;
    std::vector<PtrCandidats> candidats_;
    std::size_t nb_vides_ = 0;
    Bornes somme_;                     // over the teachers with assignments
    std::vector<std::int64_t> poids_;  // hundredths of an hour per group, per level
    std::int64_t heures_a_couvrir_ = 0;
    DonneesSolutions donnees_;            // the search's data (empty lists where empty)
    std::vector<std::size_t> positions_;  // teacher -> its place in donnees_
    std::size_t nb_comptages_ = 0;
    // Fingerprint of the replaced lists -> the replacements counted and their number.
    struct Essai {
        std::vector<std::pair<std::size_t, PtrCandidats>> listes;
        Nombre nombre;
    };
    std::unordered_map<std::uint64_t, std::vector<Essai>> essais_;
};

// Causes of the empty search, from the teachers' assignments and the levels' bounds.
std::vector<Cause> causes(const ComptageExplication& comptage);

}  // namespace moteur
