#include "moteur/explication.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "moteur/erreur.h"
#include "moteur/etat.h"
#include "moteur/explication_changements.h"
#include "moteur/explication_comptage.h"
#include "moteur/nombres.h"
#include "moteur/saisie.h"

namespace moteur {

namespace {

constexpr double INFINI = std::numeric_limits<double>::infinity();

// The values of a new HSA that let a new sum of group hours into [HP, HP + HSA]: for each sum
// above HP + HSA, the least HSA that reaches it. Ascending. Between two of them nothing enters,
// and a larger HSA only adds assignments: the count grows with the HSA.
std::vector<double> valeurs_hsa(const std::vector<double>& sommes, double hp, double hsa) {
    std::vector<double> valeurs;
    for (double s : sommes) {
        if (!(s > hp + hsa)) continue;
        double v = s - hp;
        while (hp + v < s) v = std::nextafter(v, INFINI);
        if (valeurs.empty() || v > valeurs.back()) valeurs.push_back(v);
    }
    return valeurs;
}

// The values of a new HP, nearest first, that let a new sum into [HP, HP + HSA]: above, the HP
// whose window just reaches a sum beyond it; below, each sum under HP. Between two of them the
// window only loses sums, which never gives solutions.
std::vector<double> valeurs_hp(const std::vector<double>& sommes, double hp, double hsa,
                               bool au_dessus) {
    std::vector<double> valeurs;
    if (au_dessus) {
        for (double s : sommes) {
            if (!(s > hp + hsa)) continue;
            double v = s - hsa;
            while (v + hsa < s) v = std::nextafter(v, INFINI);
            if (v > hp && (valeurs.empty() || v > valeurs.back())) valeurs.push_back(v);
        }
    } else {
        for (auto s = sommes.rbegin(); s != sommes.rend(); ++s)
            if (*s < hp && *s >= 0.0) valeurs.push_back(*s);
    }
    return valeurs;
}

// A change with the values it was counted with, and its number of solutions.
struct Essai {
    std::vector<Changement> changements;
    Nombre nombre = 0;
};

// One change of a pair, with what the pair needs of it.
struct Element {
    Changement changement;
    EnseignantExplique apres;
    PtrCandidats candidats;
    std::optional<std::size_t> plus_doux;  // the milder change of the same cell, listed first
};

// What the causes name: the changes that touch them are tried first, and only they make pairs.
class Cibles {
  public:
    Cibles(const ComptageExplication& comptage, const std::vector<Cause>& causes)
        : enseignants_(comptage.taille()), niveaux_(comptage.entree().niveaux.taille()) {
        const auto& noms_niveaux = comptage.entree().niveaux.noms;
        for (const auto& cause : causes) {
            if (!cause.enseignant && !cause.niveau) toutes_ = true;
            for (std::size_t i = 0; i < enseignants_.size(); ++i)
                if (cause.enseignant == comptage.enseignant(i).parametres.nom)
                    enseignants_[i] = true;
            for (std::size_t n = 0; n < niveaux_.size(); ++n)
                if (cause.niveau == noms_niveaux[n]) niveaux_[n] = true;
        }
    }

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

class Recherche {
  public:
    Recherche(ComptageExplication& comptage, const std::vector<Cause>& causes,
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
    std::vector<Element> elements();
    std::optional<Essai> essayer_paire(const Element& a, const Element& b);
    Assouplissement lisible(const Essai& essai) const;

    ComptageExplication& comptage_;
    const EntreeExplication& entree_;
    Cibles cibles_;
    LimitesExplication limites_;
    bool limite_atteinte_ = false;
};

std::optional<Changement> Recherche::plus_petite_hsa(std::size_t i, const EnseignantExplique& e,
                                                     const std::vector<Remplacement>& autres,
                                                     Nombre& nombre) {
    if (!e.parametres.service) return std::nullopt;
    const auto [hp, hsa] = *e.parametres.service;
    std::vector<double> valeurs = valeurs_hsa(comptage_.sommes_heures(e), hp, hsa);
    std::erase_if(valeurs, [&](double v) { return !regle(i, std::pair{hp, v}, autres); });
    if (valeurs.empty()) return std::nullopt;
    Changement c{.type = TypeAssouplissement::hsa, .enseignant = i};
    const auto compter_avec = [&](double v) {
        EnseignantExplique q = e;
        c.heures = v;
        appliquer(q, c);
        return compter(i, q, autres);
    };
    // The count grows with the HSA: if the largest gives nothing, none does; else the least
    // that gives solutions by halving.
    if (compter_avec(valeurs.back()) == 0) return std::nullopt;
    std::size_t bas = 0, haut = valeurs.size() - 1;
    while (bas < haut) {
        const std::size_t milieu = (bas + haut) / 2;
        if (compter_avec(valeurs[milieu]) > 0)
            haut = milieu;
        else
            bas = milieu + 1;
    }
    nombre = compter_avec(valeurs[haut]);
    return c;
}

std::optional<Changement> Recherche::hp_le_plus_proche(std::size_t i, const EnseignantExplique& e,
                                                       bool au_dessus,
                                                       const std::vector<Remplacement>& autres,
                                                       Nombre& nombre) {
    if (!e.parametres.service) return std::nullopt;
    const auto [hp, hsa] = *e.parametres.service;
    for (double v : valeurs_hp(comptage_.sommes_heures(e), hp, hsa, au_dessus)) {
        if (!regle(i, std::pair{v, hsa}, autres)) continue;
        Changement c{.type = TypeAssouplissement::hp, .enseignant = i, .heures = v};
        EnseignantExplique q = e;
        appliquer(q, c);
        nombre = compter(i, q, autres);
        if (nombre > 0) return c;
    }
    return std::nullopt;
}

Assouplissement Recherche::lisible(const Essai& essai) const {
    const auto de = [&](const Changement& c) {
        return assouplissement(entree_, comptage_.enseignant(c.enseignant), c);
    };
    Assouplissement a;
    if (essai.changements.size() == 1) {
        a = de(essai.changements[0]);
    } else {
        a.type = TypeAssouplissement::paire;
        for (const auto& c : essai.changements) a.changements.push_back(de(c));
        a.message = a.changements[0].message + " et " + a.changements[1].message;
    }
    a.nombre_solutions = essai.nombre;
    return a;
}

// Most solutions first, ties in the order tried; at most `nombre`.
std::vector<Assouplissement> meilleurs(std::vector<Assouplissement> trouves, std::size_t nombre) {
    std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) {
        return a.nombre_solutions > b.nombre_solutions;
    });
    if (trouves.size() > nombre) trouves.resize(nombre);
    return trouves;
}

std::vector<Assouplissement> Recherche::simples() {
    // A single change touches one teacher: with two teachers left without assignments, none
    // can help.
    const std::size_t vides = comptage_.nb_vides();
    if (vides > 1) return {};
    // Listed in this order on equal counts (`rang`), tried with those that touch a cause first.
    std::vector<Changement> a_essayer;
    for (std::size_t i = 0; i < comptage_.taille(); ++i)
        if (vides == 0 || comptage_.candidats(i)->vide())
            for (const Changement& c : changements_a_essayer(entree_, i, comptage_.enseignant(i)))
                a_essayer.push_back(c);
    std::vector<std::size_t> ordre(a_essayer.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::stable_partition(ordre.begin(), ordre.end(),
                          [&](std::size_t k) { return cibles_.touche(a_essayer[k]); });

    std::vector<std::pair<std::size_t, Assouplissement>> trouves;
    const auto garder = [&](std::size_t rang, const Changement& c, const Nombre& nombre) {
        if (nombre > 0) trouves.emplace_back(rang, lisible({{c}, nombre}));
    };
    for (const std::size_t k : ordre) {
        const Changement& c = a_essayer[k];
        const std::size_t i = c.enseignant;
        const EnseignantExplique& e = comptage_.enseignant(i);
        Nombre nombre = 0;
        if (c.type == TypeAssouplissement::hsa) {
            if (const auto trouve = plus_petite_hsa(i, e, {}, nombre))
                garder(2 * k, *trouve, nombre);
            continue;
        }
        if (c.type == TypeAssouplissement::hp) {
            for (const bool au_dessus : {true, false})
                if (const auto trouve = hp_le_plus_proche(i, e, au_dessus, {}, nombre))
                    garder(2 * k + (au_dessus ? 0 : 1), *trouve, nombre);
            continue;
        }
        EnseignantExplique q = e;
        appliquer(q, c);
        nombre = compter(i, q);
        // A fixed count removed is left out when unticking "Fixe" gives as much.
        if (c.type == TypeAssouplissement::max && !c.entier && compte_fixe(e, c.niveau)) {
            EnseignantExplique decoche = e;
            appliquer(decoche,
                      {.type = TypeAssouplissement::fixe, .enseignant = i, .niveau = c.niveau});
            if (compter(i, decoche) == nombre) continue;
        }
        garder(2 * k, c, nombre);
    }
    std::sort(trouves.begin(), trouves.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Assouplissement> liste;
    for (auto& [rang, a] : trouves) liste.push_back(std::move(a));
    return meilleurs(std::move(liste), NB_ASSOUPLISSEMENTS_MAX);
}

// The changes of the pairs: those that touch a cause (its teacher, or its level), each with its
// value and its assignments. Hours take one value each: the largest HSA (the least one that
// works is searched once a pair works), the nearest HP above and below that changes the
// teacher's assignments.
std::vector<Element> Recherche::elements() {
    const std::size_t vides = comptage_.nb_vides();
    std::vector<Element> elements;
    for (std::size_t i = 0; i < comptage_.taille(); ++i) {
        // With two teachers left without assignments, each needs its own change.
        if (vides == 2 && !comptage_.candidats(i)->vide()) continue;
        const EnseignantExplique& e = comptage_.enseignant(i);
        const std::size_t premier = elements.size();
        std::vector<Element> retraits;  // removed maxima, after their milder change
        for (Changement c : changements_a_essayer(entree_, i, e)) {
            if (!cibles_.touche(c)) continue;
            std::vector<Changement> valeurs;
            if (c.type == TypeAssouplissement::hsa) {
                const auto [hp, hsa] = *e.parametres.service;
                auto candidates = valeurs_hsa(comptage_.sommes_heures(e), hp, hsa);
                std::erase_if(candidates, [&](double v) {
                    return !regle(i, std::pair{hp, v}, {});
                });
                if (candidates.empty()) continue;
                c.heures = candidates.back();
                valeurs.push_back(c);
            } else if (c.type == TypeAssouplissement::hp) {
                const auto [hp, hsa] = *e.parametres.service;
                for (const bool au_dessus : {true, false})
                    for (double v : valeurs_hp(comptage_.sommes_heures(e), hp, hsa, au_dessus)) {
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
                Element element{v, e, nullptr, std::nullopt};
                appliquer(element.apres, v);
                // Even without assignments: with another change of the same teacher it may have.
                element.candidats = comptage_.calculer(element.apres);
                const bool retrait = v.type == TypeAssouplissement::max && !v.entier;
                (retrait ? retraits : elements).push_back(std::move(element));
            }
        }
        // Each removed maximum knows its milder change: the maximum raised by one, or, for a
        // fixed count, "Fixe" unticked.
        for (Element& retrait : retraits) {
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

std::optional<Essai> Recherche::essayer_paire(const Element& a, const Element& b) {
    const std::size_t i = a.changement.enseignant, j = b.changement.enseignant;
    const bool hsa_a = a.changement.type == TypeAssouplissement::hsa;
    const bool hsa_b = b.changement.type == TypeAssouplissement::hsa;
    Essai essai{{a.changement, b.changement}, 0};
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

std::vector<Assouplissement> Recherche::paires() {
    const std::vector<Element> liste = elements();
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

}  // namespace

std::string texte_solutions(const Nombre& nombre) {
    return nombres::entier(nombre) + " solution(s)";
}

std::string note(const Explication& explication) {
    if (!explication.limite_atteinte) return "";
    return explication.paires_cherchees
               ? "Recherche arrêtée à sa limite de travail : d'autres combinaisons n'ont pas été "
                 "essayées."
               : "Recherche arrêtée à sa limite de travail : d'autres changements n'ont pas été "
                 "essayés.";
}

std::string introduction(const Explication& explication) {
    const bool paires = explication.paires_cherchees;
    if (explication.assouplissements.empty())
        return paires ? "Aucun changement de ces contraintes, seul ou avec un autre, ne donne de "
                        "solution."
                      : "Aucun changement isolé de ces contraintes ne donne de solution.";
    return paires
               ? "Aucun changement isolé ne suffit ; il suffirait de deux changements à la fois :"
               : "Pour obtenir des solutions, il suffirait de :";
}

EntreeExplication lire_entree_explication(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const std::vector<Fixation>& fixations) {
    const std::vector<std::string> liste =
        enseignants_liste ? *enseignants_liste : etat().enseignants;
    EntreeExplication entree;
    entree.niveaux = lire_niveaux();
    entree.limite_globale = nb_niveaux_max_effectif();
    entree.heures_niveaux = total_heures_niveaux(etat().niveaux_data);
    for (const auto& nom : liste) {
        ParametresEnseignant p;
        p.nom = nom;
        if (const auto fiche = fiche_enseignant(nom)) {
            p.service = fiche->horaire;
            p.blocs = blocs(*fiche);
        }
        p.contraintes = contraintes_par_niveau(nom, contraintes_utilisateur, entree.niveaux.noms);
        const auto* limite = nb_niveaux_max.chercher(nom);
        const auto* souhait = niveaux_souhaites.chercher(nom);
        if (!limite || !souhait) throw Erreur(entre_guillemets(nom));
        p.nb_niveaux_max = *limite;
        p.souhait = *souhait;
        entree.enseignants.push_back(std::move(p));
    }
    const auto& niveaux = entree.niveaux.noms;
    for (const auto& f : fixations) {
        if (std::find(liste.begin(), liste.end(), f.enseignant) == liste.end())
            throw Erreur("Enseignant inconnu : " + entre_guillemets(f.enseignant));
        if (std::find(niveaux.begin(), niveaux.end(), f.niveau) == niveaux.end())
            throw Erreur("Niveau inconnu : " + entre_guillemets(f.niveau));
    }
    entree.fixations = fixations;
    return entree;
}

Explication expliquer(const EntreeExplication& entree, const LimitesComptage& limites,
                      const LimitesExplication& travail) {
    ComptageExplication comptage(entree, limites,
                                 ComptageExplication::Horloge::now() + travail.duree);
    Explication explication;
    explication.causes = causes(comptage);
    Recherche recherche(comptage, explication.causes, travail);
    explication.assouplissements = recherche.simples();
    // Pairs when no single change helps; with three teachers without assignments, no pair can.
    if (explication.assouplissements.empty() && comptage.nb_vides() <= 2 &&
        !comptage.interrompu()) {
        explication.paires_cherchees = true;
        explication.assouplissements = recherche.paires();
    }
    explication.limite_atteinte = recherche.limite_atteinte();
    return explication;
}

Explication expliquer_absence_de_solution(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const std::vector<Fixation>& fixations) {
    return expliquer(lire_entree_explication(contraintes_utilisateur, niveaux_souhaites,
                                             nb_niveaux_max, enseignants_liste, fixations));
}

}  // namespace moteur
