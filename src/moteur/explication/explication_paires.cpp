// The pairs of changes, when no single change gives solutions: among the changes that touch a
// cause, each pair counted once its cheap checks pass, a stronger change left out when its
// milder one does, until the work limit.
#include <set>

#include "moteur/explication/explication_recherche.h"

namespace moteur {

// The changes of the pairs: those that touch a cause (its teacher, or its level), each with its
// value and its assignments. Hours take one value each: the largest HSA (the least one that
// works is searched once a pair works), the nearest HP above and below that changes the
// teacher's assignments.
std::vector<ElementPaire> RechercheChangements::elements() {
    const std::size_t vides = comptage_.nb_vides();
    std::vector<ElementPaire> elements;
    for (std::size_t i = 0; i < comptage_.taille(); ++i) {
        // With two teachers left without assignments, each needs its own change.
        if (vides == 2 && !comptage_.candidats(i)->vide()) continue;
        const EnseignantExplique& e = comptage_.enseignant(i);
        const std::size_t premier = elements.size();
        std::vector<ElementPaire> retraits;  // removed maxima, after their milder change
        for (Changement c : changements_a_essayer(entree_, i, e)) {
            if (!cibles_.touche(c)) continue;
            std::vector<Changement> valeurs;
            if (c.type == TypeAssouplissement::hsa) {
                const auto [hp, hsa] = *e.parametres.service;
                auto candidates = valeurs_hsa(sommes(i, e), hp, hsa);
                // A structured binding is captured by copy: clang 14 cannot capture it.
                std::erase_if(candidates, [&, hp = hp](double v) {
                    return !regle(i, std::pair{hp, v}, {});
                });
                if (candidates.empty()) continue;
                c.heures = candidates.back();
                valeurs.push_back(c);
            } else if (c.type == TypeAssouplissement::hp) {
                const auto [hp, hsa] = *e.parametres.service;
                for (const bool au_dessus : {true, false})
                    for (double v : valeurs_hp(sommes(i, e), hp, hsa, au_dessus)) {
                        if (!regle(i, std::pair{v, hsa}, {})) continue;
                        c.heures = v;
                        EnseignantExplique q = e;
                        appliquer(q, c);
                        const PtrCandidats candidats = comptage_.calculer(q);
                        if (candidats->vide() || *candidats == *comptage_.candidats(i)) continue;
                        valeurs.push_back(c);
                        break;
                    }
            } else {
                valeurs.push_back(c);
            }
            for (const Changement& v : valeurs) {
                ElementPaire element{v, e, nullptr, std::nullopt};
                appliquer(element.apres, v);
                // Even without assignments: with another change of the same teacher it may have.
                element.candidats = comptage_.calculer(element.apres);
                const bool retrait = v.type == TypeAssouplissement::max && !v.entier;
                (retrait ? retraits : elements).push_back(std::move(element));
            }
        }
        // Each removed maximum knows its milder change: the maximum raised by one, or, for a
        // fixed count, "Fixe" unticked.
        for (ElementPaire& retrait : retraits) {
            const Changement& r = retrait.changement;
            const bool fixe = compte_fixe(e, r.niveau);
            for (std::size_t k = premier; k < elements.size(); ++k) {
                const Changement& d = elements[k].changement;
                if (d.niveau == r.niveau && (fixe ? d.type == TypeAssouplissement::fixe
                                                  : d.type == TypeAssouplissement::max && d.entier))
                    retrait.plus_doux = k;
            }
            elements.push_back(std::move(retrait));
        }
    }
    return elements;
}

std::optional<EssaiChangements> RechercheChangements::essayer_paire(const ElementPaire& a,
                                                                    const ElementPaire& b) {
    const std::size_t i = a.changement.enseignant, j = b.changement.enseignant;
    const bool hsa_a = a.changement.type == TypeAssouplissement::hsa;
    const bool hsa_b = b.changement.type == TypeAssouplissement::hsa;
    EssaiChangements essai{{a.changement, b.changement}, 0};
    // Only a change of hours can break the global hours rule.
    const bool heures = a.changement.type == TypeAssouplissement::hp ||
                        b.changement.type == TypeAssouplissement::hp;
    if (i == j) {
        if (en_conflit(a.changement, b.changement)) return std::nullopt;
        // One teacher with both changes; an HSA is searched with the other change made.
        if (hsa_a || hsa_b) {
            const auto trouve = plus_petite_hsa(i, (hsa_b ? a : b).apres, {}, essai.nombre);
            if (!trouve) return std::nullopt;
            essai.changements[hsa_b ? 1 : 0] = *trouve;
            return essai;
        }
        EnseignantExplique q = a.apres;
        appliquer(q, b.changement);
        if (heures && !regle(i, q.parametres.service, {})) return std::nullopt;
        essai.nombre = compter(i, q);
        return essai.nombre > 0 ? std::optional(essai) : std::nullopt;
    }
    const Remplacement ra{i, a.candidats, a.apres.parametres.service};
    const Remplacement rb{j, b.candidats, b.apres.parametres.service};
    if (heures && !regle(i, ra.service, {rb})) return std::nullopt;
    essai.nombre = comptage_.compter({ra, rb});
    if (essai.nombre == 0) return std::nullopt;
    // Each HSA the least that works with the other change.
    if (hsa_a) {
        const auto trouve = plus_petite_hsa(i, comptage_.enseignant(i), {rb}, essai.nombre);
        if (!trouve) return std::nullopt;
        essai.changements[0] = *trouve;
    }
    if (hsa_b) {
        EnseignantExplique qa = comptage_.enseignant(i);
        appliquer(qa, essai.changements[0]);
        const Remplacement moins{i, comptage_.calculer(qa), qa.parametres.service};
        const auto trouve = plus_petite_hsa(j, comptage_.enseignant(j), {moins}, essai.nombre);
        if (!trouve) return std::nullopt;
        essai.changements[1] = *trouve;
    }
    return essai;
}

std::vector<Assouplissement> RechercheChangements::paires() {
    const std::vector<ElementPaire> liste = elements();
    const std::size_t comptages_avant = comptage_.nb_comptages();
    std::set<std::pair<std::size_t, std::size_t>> reussies;
    const auto reussie = [&](std::size_t x, std::size_t y) {
        return reussies.count({std::min(x, y), std::max(x, y)}) > 0;
    };
    std::vector<Assouplissement> trouves;
    for (std::size_t a = 0; a < liste.size() && !limite_atteinte_; ++a) {
        for (std::size_t b = a + 1; b < liste.size(); ++b) {
            // A stronger change is listed only when its milder one does not do with the other;
            // it would do too, so that it counts as done for stronger pairs still.
            if ((liste[a].plus_doux && reussie(*liste[a].plus_doux, b)) ||
                (liste[b].plus_doux && reussie(a, *liste[b].plus_doux))) {
                reussies.insert({a, b});
                continue;
            }
            if (comptage_.nb_comptages() - comptages_avant >= limites_.comptages_paires ||
                comptage_.interrompu()) {
                limite_atteinte_ = true;
                break;
            }
            if (const auto essai = essayer_paire(liste[a], liste[b])) {
                reussies.insert({a, b});
                trouves.push_back(lisible(*essai));
            }
        }
    }
    return meilleurs(std::move(trouves), NB_PAIRES_MAX);
}

}  // namespace moteur
