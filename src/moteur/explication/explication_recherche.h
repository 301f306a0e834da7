#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "moteur/explication/explication.h"
#include "moteur/explication/explication_changements.h"
#include "moteur/explication/explication_comptage.h"

// How the explanation looks for changes: the values its hours changes take, the single changes
// and the pairs.
namespace moteur {

// The values of a new HSA that let a new sum of group hours into [HP, HP + HSA]: for each sum
// above HP + HSA, the least HSA that reaches it. Ascending. Between two of them nothing enters,
// and a larger HSA only adds assignments: the count grows with the HSA.
std::vector<double> valeurs_hsa(const std::vector<double>& sommes, double hp, double hsa);

// The values of a new HP, nearest first, that let a new sum into [HP, HP + HSA]: above, the HP
// whose window just reaches a sum beyond it; below, each sum under HP. Between two of them the
// window only loses sums, which never gives solutions.
std::vector<double> valeurs_hp(const std::vector<double>& sommes, double hp, double hsa,
                               bool au_dessus);

// Most solutions first, ties in the order tried; at most `nombre`.
std::vector<Assouplissement> meilleurs(std::vector<Assouplissement> trouves, std::size_t nombre);

// A change with the values it was counted with, and its number of solutions.
struct EssaiChangements {
    std::vector<Changement> changements;
    Nombre nombre = 0;
};

// One change of a pair, with what the pair needs of it.
struct ElementPaire {
    Changement changement;
    EnseignantExplique apres;
    PtrCandidats candidats;
    std::optional<std::size_t> plus_doux;  // the milder change of the same cell, listed first
};

// What the causes name: the changes that touch them are tried first, and only they make pairs.
class Cibles {
  public:
    Cibles(const ComptageExplication& comptage, const std::vector<Cause>& causes);

    // Whether the change touches a cause: the teacher it names, or the level (a change of a
    // level); every change when a cause names neither.
    bool touche(const Changement& c) const {
        return toutes_ || enseignants_[c.enseignant] ||
               (genre(c.type).niveau && niveaux_[c.niveau]);
    }

  private:
    std::vector<bool> enseignants_, niveaux_;
    bool toutes_ = false;
};

// The search for the changes that give solutions: the single ones, then the pairs. Every count
// goes through the ComptageExplication, which stops counting at the work limit.
class RechercheChangements {
  public:
    RechercheChangements(ComptageExplication& comptage, const std::vector<Cause>& causes,
                         const LimitesExplication& limites)
        : comptage_(comptage),
          entree_(comptage.entree()),
          cibles_(comptage, causes),
          limites_(limites) {}

    std::vector<Assouplissement> simples();
    std::vector<Assouplissement> paires();
    bool limite_atteinte() const { return limite_atteinte_ || comptage_.interrompu(); }

  private:
    // The count once teacher i becomes `e`, the others of `autres` replaced too.
    Nombre compter(std::size_t i, const EnseignantExplique& e,
                   const std::vector<Remplacement>& autres = {}) {
        std::vector<Remplacement> remplacements = autres;
        remplacements.push_back({i, comptage_.calculer(e), e.parametres.service});
        return comptage_.compter(remplacements);
    }
    bool regle(std::size_t i, const Service& service, const std::vector<Remplacement>& autres) {
        std::vector<std::pair<std::size_t, Service>> services{{i, service}};
        for (const auto& r : autres) services.emplace_back(r.enseignant, r.service);
        return comptage_.regle_des_heures(services);
    }
    std::optional<Changement> plus_petite_hsa(std::size_t i, const EnseignantExplique& e,
                                              const std::vector<Remplacement>& autres,
                                              Nombre& nombre);
    std::optional<Changement> hp_le_plus_proche(std::size_t i, const EnseignantExplique& e,
                                                bool au_dessus,
                                                const std::vector<Remplacement>& autres,
                                                Nombre& nombre);
    // The teacher's sums of group hours (ComptageExplication::sommes_heures), kept for the
    // teachers as they stand.
    std::vector<double> sommes(std::size_t i, const EnseignantExplique& e);
    std::vector<ElementPaire> elements();
    std::optional<EssaiChangements> essayer_paire(const ElementPaire& a, const ElementPaire& b);
    Assouplissement lisible(const EssaiChangements& essai) const;

    ComptageExplication& comptage_;
    const EntreeExplication& entree_;
    Cibles cibles_;
    LimitesExplication limites_;
    bool limite_atteinte_ = false;
    std::vector<std::optional<std::vector<double>>> sommes_;
};

}  // namespace moteur
