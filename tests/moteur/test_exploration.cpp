// The view of the solutions (synthesis, pins, sorting) against a brute force: every solution of
// small random departments enumerated by the plain search, then counted, filtered and sorted
// here directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "instances_aleatoires.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/recherche.h"
#include "moteur/vue/exploration.h"
#include "moteur/vue/rang_solution.h"
#include "moteur/vue/vue_solutions.h"
#include "outils_moteur.h"
#include "recherche_simple.h"

namespace {

// Number of random instances tried. The index of each one also picks the table variant in
// verifier_autres_tables, so a much smaller count would leave some combinations out.
constexpr int NB_INSTANCES = 500;
// The fixed seed makes each run draw the same instances and pins. Adding or removing a draw from
// the generator shifts everything drawn after it.
constexpr std::uint64_t GRAINE = 0x56756573;

class Exploration : public MoteurPropre {};

using Cle = moteur::CleSolution;

// Looks up one cell of a key by teacher name and level index. The index must be within the key's
// counts; an absent teacher gives -1, which cannot be mistaken for a number of groups.
std::int64_t groupes(const Cle& cle, const std::string& enseignant, std::size_t niveau) {
    for (const auto& [nom, comptes] : cle)
        if (nom == enseignant) return comptes[niveau];
    return -1;
}

// The criterion of a solution, computed from the engine's helpers on the whole solution.
std::int64_t critere(moteur::Tri tri, const Cle& cle) {
    std::int64_t total = 0;
    for (const auto& [nom, comptes] : cle) {
        moteur::AffectationEnseignant grp;
        // The counts in a key are positional: entry n belongs to level n of the engine's shared
        // state, so that state must still describe the department the key came from.
        for (std::size_t n = 0; n < comptes.size(); ++n)
            grp[moteur::etat().niveaux[n]] = comptes[n];
        if (tri == moteur::Tri::niveaux) {
            total += moteur::nb_niveaux_utilises(grp);
        } else {
            // A teacher without a record is measured against 18 hours.
            const auto fiche = moteur::fiche_enseignant(nom);
            const double hp = fiche ? fiche->horaire.first : 18.0;
            // The gap is rounded to whole tenths of an hour before squaring, so the sum is an
            // exact integer that can be compared with ==. A total of 19.5 against 18 gives 15,
            // which adds 225.
            const double ecart = std::round((moteur::total_heures(grp) - hp) * 10.0);
            total += static_cast<std::int64_t>(ecart * ecart);
        }
    }
    return total;
}

struct Cas {
    InstanceAleatoire inst;
    std::vector<std::string> liste;
    std::vector<Cle> attendues;  // canonical order
};

// The first k solutions of the view's list, as keys.
std::vector<Cle> premieres(const moteur::VueSolutions& vue, const std::vector<std::string>& liste,
                           std::uint64_t k) {
    std::vector<Cle> cles;
    // The size is a big number; it is converted to a machine integer only when it is below k, so
    // the conversion cannot truncate.
    const std::uint64_t n = vue.size() < k ? vue.size().get_ui() : k;
    for (std::uint64_t i = 0; i < n; ++i)
        cles.push_back(moteur::solution_to_tuple(vue.liste()[i], liste));
    return cles;
}

// Recounts each teacher and level cell over the expected keys and compares it with the view's
// synthesis. It returns void because the ASSERT macros require that.
void verifier_synthese(const moteur::VueSolutions& vue, const std::vector<Cle>& attendues,
                       const std::vector<std::string>& liste, const std::string& contexte) {
    const auto& synthese = vue.synthese();
    // With no solution the synthesis has no cell at all. Leaving here also keeps the begin() and
    // rbegin() reads below off an empty map.
    if (attendues.empty()) {
        EXPECT_TRUE(synthese.cases.empty()) << contexte;
        return;
    }
    const auto& niveaux = moteur::etat().niveaux;
    for (const auto& nom : liste) {
        for (std::size_t n = 0; n < niveaux.size(); ++n) {
            std::map<std::int64_t, std::uint64_t> par_valeur;
            // The map keeps values in ascending order and holds only those that occur, and the
            // synthesis must list them the same way. Counts 1, 2, 1 over three keys give the pairs
            // (1, 2) and (2, 1), with minimum 1 and maximum 2.
            for (const auto& cle : attendues) ++par_valeur[groupes(cle, nom, n)];
            const auto* c = synthese.case_de(nom, niveaux[n]);
            ASSERT_NE(c, nullptr) << contexte;
            std::vector<std::pair<std::int64_t, moteur::Nombre>> attendu;
            for (const auto& [v, nb] : par_valeur) attendu.emplace_back(v, moteur::Nombre(nb));
            ASSERT_EQ(c->solutions, attendu) << nom << " " << niveaux[n] << "\n" << contexte;
            EXPECT_EQ(c->min, par_valeur.begin()->first);
            EXPECT_EQ(c->max, par_valeur.rbegin()->first);
        }
    }
}

// Sorts the view and compares it with a direct sort of the expected keys, which are taken by value
// because they are reordered here. They must arrive in canonical order, since ties are settled by
// it.
void verifier_tri(moteur::VueSolutions& vue, std::vector<Cle> attendues,
                  const std::vector<std::string>& liste, moteur::Tri tri,
                  const std::string& contexte) {
    vue.trier(tri);
    ASSERT_EQ(vue.size(), attendues.size()) << contexte;
    // The sort has to be stable: solutions with equal criteria keep their canonical order, and the
    // exact comparison below expects the view to break ties likewise.
    std::stable_sort(attendues.begin(), attendues.end(),
                     [&](const Cle& a, const Cle& b) { return critere(tri, a) < critere(tri, b); });
    const std::uint64_t k = std::min<std::size_t>(attendues.size(), 40);
    const auto obtenues = premieres(vue, liste, k);
    ASSERT_EQ(obtenues, std::vector<Cle>(attendues.begin(), attendues.begin() + k)) << contexte;
    for (std::uint64_t i = 0; i < k; ++i) EXPECT_EQ(vue.critere(i), critere(tri, attendues[i]));
    if (attendues.empty()) {
        EXPECT_FALSE(vue.meilleurs());
        return;
    }
    const std::int64_t meilleur = critere(tri, attendues.front());
    // Ties for the best value are counted over the full set, not just the first 40. Criteria 4, 4,
    // 7 give a best value of 4 reached by 2 solutions.
    const auto nb = std::count_if(attendues.begin(), attendues.end(),
                                  [&](const Cle& c) { return critere(tri, c) == meilleur; });
    ASSERT_TRUE(vue.meilleurs()) << contexte;
    EXPECT_EQ(vue.meilleurs()->criteres, std::vector<std::int64_t>{meilleur}) << contexte;
    EXPECT_EQ(vue.meilleurs()->nombre, moteur::Nombre(static_cast<std::uint64_t>(nb))) << contexte;
}

// The same view from tables of the other key storage (keys of several words once 40 empty
// levels are added), from counts of another width, and with the children noted on the way down
// for every layer, for none or for the first few: the same count, first solutions, synthesis,
// best values and sorted criteria. Instance `i` picks the storage, the width and the notes, so
// that every one of them runs.
void verifier_autres_tables(const moteur::VueSolutions& vue, int i,
                            const std::vector<std::string>& liste, const std::string& contexte) {
    static constexpr unsigned LARGEURS[] = {64, 128, 256, 512, 0};
    moteur::DonneesSolutions donnees = *vue.toutes().donnees();
    // Odd instances get the extra levels, even ones keep the original data.
    if (i % 2 == 1) donnees = avec_niveaux_vides(std::move(donnees), 40);
    moteur::LimitesComptage limites;
    // The width changes every two instances, so each width meets both an even and an odd index.
    // Instances 6 and 7 both use 512, without and then with the added levels.
    limites.largeur_min = LARGEURS[(i / 2) % 5];
    static constexpr std::uint64_t LIENS[] = {0, 64, 4096};
    // Multiples of 4 keep the default limit. The others change value every four instances: 1 to 3
    // use 0, 5 to 7 use 64, 9 to 11 use 4096.
    if (i % 4 != 0) limites.octets_liens = LIENS[(i / 4) % 3];
    const auto partagees = std::make_shared<const moteur::DonneesSolutions>(donnees);
    moteur::VueSolutions autre(
        moteur::construire_liste_solutions(donnees, limites).avec_donnees(partagees));
    // The pins and the sort are replayed on the new view; without both, its size and first
    // solutions could not be compared with the original's.
    for (const auto& f : vue.fixations()) autre.fixer(f);
    autre.trier(vue.tri());
    ASSERT_EQ(autre.size(), vue.size()) << contexte;
    ASSERT_EQ(premieres(autre, liste, 30), premieres(vue, liste, 30)) << contexte;
    const moteur::Synthese& attendue = vue.synthese();
    const moteur::Synthese& obtenue = autre.synthese();
    ASSERT_EQ(obtenue.cases.size(), attendue.cases.size()) << contexte;
    // The bound is the level count of the original synthesis, so levels added to the other tables
    // are not compared.
    for (std::size_t j = 0; j < attendue.cases.size(); ++j)
        for (std::size_t n = 0; n < attendue.niveaux.size(); ++n)
            ASSERT_EQ(obtenue.cases[j][n].solutions, attendue.cases[j][n].solutions) << contexte;
    for (const moteur::Tri tri : {moteur::Tri::niveaux, moteur::Tri::equilibre}) {
        // The reference is sorted on a copy because the caller's view must keep its own order,
        // while the other view is re-sorted in place from one criterion to the next.
        moteur::VueSolutions triee = vue;
        triee.trier(tri);
        autre.trier(tri);
        ASSERT_EQ(autre.meilleurs(), triee.meilleurs()) << contexte;
        for (std::uint64_t k = 0; triee.size() > k && k < 20; ++k)
            ASSERT_EQ(autre.critere(k), triee.critere(k)) << contexte;
    }
}

// A department of teachers alike: the same service and no constraint, levels of the same hours
// but one (4.5 h), groups from a natural share of the same number of groups for each; now and
// then one more teacher, "Zoé" (last by name), with a service of her own.
struct Pareils {
    moteur::Valeur document;
    std::vector<std::string> liste;
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
};

Pareils departement_pareil(std::mt19937_64& alea) {
    const auto entre = [&](int a, int b) { return a + static_cast<int>(alea() % (b - a + 1)); };
    const std::size_t nb_niveaux = static_cast<std::size_t>(entre(2, 4));
    const int nb_enseignants = entre(2, 4), groupes_chacun = nb_enseignants == 4 ? 2 : entre(2, 3);
    const bool zoe = alea() % 3 == 0;
    std::vector<std::int64_t> groupes(nb_niveaux, 0);
    Pareils p;
    moteur::Valeur enseignants = moteur::Valeur::object();
    const double hsa = std::vector<double>{0, 0, 4}[alea() % 3];
    for (int e = 0; e < nb_enseignants; ++e) {
        // One group of the first level (4.5 h) each, the others spread at random.
        groupes[0] += 1;
        for (int g = 1; g < groupes_chacun; ++g) groupes[1 + alea() % (nb_niveaux - 1)] += 1;
        const std::string nom(1, static_cast<char>('A' + e));
        enseignants[nom] = {{"hp", 4.5 + 4.0 * (groupes_chacun - 1)}, {"hsa", hsa}};
        p.liste.push_back(nom);
    }
    if (zoe) {
        groupes[1 + alea() % (nb_niveaux - 1)] += 2;
        enseignants["Zoé"] = {{"hp", 8.0}, {"hsa", 0}};
        p.liste.push_back("Zoé");
    }
    moteur::Valeur niveaux = moteur::Valeur::array();
    for (std::size_t n = 0; n < nb_niveaux; ++n)
        niveaux.push_back({{"nom", "N" + std::to_string(n)},
                           {"heures", n == 0 ? 4.5 : 4.0},
                           {"groupes", groupes[n]},
                           {"max_par_enseignant", 3}});
    p.document = {{"niveaux", niveaux},
                  {"nb_niveaux_max_global", 3},
                  {"enseignants_liste", p.liste},
                  {"enseignants", enseignants}};
    for (const auto& nom : p.liste) {
        for (std::size_t n = 0; n < nb_niveaux; ++n)
            p.contraintes[nom]["N" + std::to_string(n)] = {};
        p.souhaits[nom] = std::nullopt;
        p.limites[nom] = std::nullopt;
    }
    return p;
}

}  // namespace

// Pins on one teacher of a department of teachers alike: the pinned set is counted and listed
// from the whole search's tables (the pinned teacher swapping places with the one whose
// completions are read), its synthesis too when every teacher is alike. The count, the
// solutions in order, their ranks, the synthesis and the sorted orders, against the plain
// search filtered by the pins.
TEST_F(Exploration, FixationsDEnseignantsPareilsIdentiquesALaForceBrute) {
    std::mt19937_64 alea(GRAINE + 1);
    int essais = 0;
    for (int i = 0; i < 150; ++i) {
        moteur::reinitialiser_etat();
        const Pareils p = departement_pareil(alea);
        moteur::charger_donnees(p.document);
        const auto toutes = simple::rechercher_solutions(p.contraintes, p.souhaits, p.limites);
        if (toutes.empty()) continue;
        ++essais;
        const std::vector<Cle> attendues(toutes.begin(), toutes.end());
        const std::string contexte = "instance " + std::to_string(i) + "\n" + p.document.dump();
        moteur::VueSolutions vue(
            moteur::rechercher_solutions(p.contraintes, p.souhaits, p.limites));
        ASSERT_EQ(vue.size(), attendues.size()) << contexte;
        const auto& niveaux = moteur::etat().niveaux;
        const std::string& nom = p.liste[alea() % p.liste.size()];
        std::vector<moteur::Fixation> fixations;
        for (int f = 0, nb = 1 + static_cast<int>(alea() % 2); f < nb; ++f) {
            const std::size_t n = alea() % niveaux.size();
            fixations.push_back(
                {nom, niveaux[n], groupes(attendues[alea() % attendues.size()], nom, n)});
            vue.fixer(fixations.back());
        }
        std::vector<Cle> epinglees;
        for (const auto& cle : attendues) {
            bool garde = true;
            for (const auto& f : vue.fixations())
                garde = garde && groupes(cle, f.enseignant,
                                         static_cast<std::size_t>(
                                             std::find(niveaux.begin(), niveaux.end(), f.niveau) -
                                             niveaux.begin())) == f.groupes;
            if (garde) epinglees.push_back(cle);
        }
        ASSERT_EQ(vue.size(), epinglees.size()) << nom << "\n" << contexte;
        const std::size_t k = std::min<std::size_t>(epinglees.size(), 60);
        ASSERT_EQ(premieres(vue, p.liste, k),
                  std::vector<Cle>(epinglees.begin(), epinglees.begin() + k))
            << nom << "\n"
            << contexte;
        for (std::size_t r = 0; r < epinglees.size(); r += 1 + r / 4)
            ASSERT_EQ(moteur::rang_solution(vue.liste(), vue.liste()[r]),
                      moteur::Nombre(static_cast<unsigned long>(r)))
                << nom << "\n"
                << contexte;
        verifier_synthese(vue, epinglees, p.liste, contexte);
        verifier_tri(vue, epinglees, p.liste, moteur::Tri::niveaux, contexte);
        verifier_tri(vue, epinglees, p.liste, moteur::Tri::equilibre, contexte);
    }
    EXPECT_GT(essais, 60);
}

TEST_F(Exploration, SyntheseFixationsEtTrisIdentiquesALaForceBrute) {
    std::mt19937_64 alea(GRAINE);
    int essais = 0, fixes = 0;
    for (int i = 0; i < NB_INSTANCES; ++i) {
        const auto resolu = departement_resolu(alea);
        // Instances that yield nothing are skipped; the check on essais after the loop makes sure
        // enough remain.
        if (!resolu) continue;
        const auto& [inst, liste, attendues, resultat] = *resolu;
        ++essais;
        const std::string contexte = "instance " + std::to_string(i) + "\n" + inst.description();
        moteur::VueSolutions vue(resultat);
        ASSERT_EQ(vue.size(), attendues.size());
        verifier_synthese(vue, attendues, liste, contexte);

        // One or two pins, mostly values that occur, now and then one that does not.
        const auto& niveaux = moteur::etat().niveaux;
        std::vector<Cle> epinglees = attendues;
        const int nb_fixations = 1 + static_cast<int>(alea() % 2);
        for (int f = 0; f < nb_fixations; ++f) {
            const std::string& nom = liste[alea() % liste.size()];
            const std::size_t n = alea() % niveaux.size();
            // About one pin in five takes a random value from 0 to 3; the rest copy a cell of a
            // real solution, which needs a non-empty list. Two pins may come from different
            // solutions, so together they can still leave nothing, and the empty case is exercised
            // too.
            const std::int64_t v = alea() % 5 == 0
                                       ? static_cast<std::int64_t>(alea() % 4)
                                       : groupes(attendues[alea() % attendues.size()], nom, n);
            vue.fixer({nom, niveaux[n], v});
            // A second pin on the same cell replaces the first: filter again from the pins.
            epinglees.clear();
            for (const auto& cle : attendues) {
                bool garde = true;
                // A key stays only if it satisfies each pin the view currently holds. The pin
                // names its level, so the name is turned back into the index used by the key.
                for (const auto& p : vue.fixations())
                    garde =
                        garde && groupes(cle, p.enseignant,
                                         static_cast<std::size_t>(
                                             std::find(niveaux.begin(), niveaux.end(), p.niveau) -
                                             niveaux.begin())) == p.groupes;
                if (garde) epinglees.push_back(cle);
            }
        }
        ++fixes;
        ASSERT_EQ(vue.size(), epinglees.size()) << contexte;
        // No sort has been requested yet, so the pinned solutions must come out in canonical
        // order.
        ASSERT_EQ(premieres(vue, liste, 60),
                  std::vector<Cle>(epinglees.begin(),
                                   epinglees.begin() + std::min<std::size_t>(60, epinglees.size())))
            << contexte;
        verifier_synthese(vue, epinglees, liste, contexte);
        verifier_tri(vue, epinglees, liste, moteur::Tri::niveaux, contexte);
        verifier_tri(vue, epinglees, liste, moteur::Tri::equilibre, contexte);
        verifier_autres_tables(vue, i, liste, contexte);

        // Unpinned again, sorted over the whole set.
        vue.retirer_fixations();
        // The view was last sorted by this same criterion under pins, so its order must now cover
        // the full set even though the criterion has not changed.
        verifier_tri(vue, attendues, liste, moteur::Tri::equilibre, contexte);
        verifier_tri(vue, attendues, liste, moteur::Tri::niveaux, contexte);
        vue.trier(moteur::Tri::canonique);
        ASSERT_EQ(premieres(vue, liste, 5),
                  std::vector<Cle>(attendues.begin(),
                                   attendues.begin() + std::min<std::size_t>(5, attendues.size())));
    }
    // Requires at least 101 solved instances out of 500, so the test cannot pass by skipping
    // nearly everything.
    EXPECT_GT(essais, NB_INSTANCES / 5);
    std::cout << essais << " départements avec solutions explorés, " << fixes << " épinglés\n";
}

TEST_F(Exploration, FixationInconnueRefusee) {
    moteur::VueSolutions vue(sept_enseignants_libres());
    // The view must start non-empty, otherwise the zero size expected after the pin below would
    // prove nothing.
    ASSERT_GT(vue.size(), 0u);
    // An unknown teacher or level is refused with an exception, and the refused pin must leave no
    // trace in the list of pins.
    EXPECT_THROW(vue.fixer({"Z", "6e", 1}), moteur::Erreur);
    EXPECT_THROW(vue.fixer({"A", "2nde", 1}), moteur::Erreur);
    EXPECT_TRUE(vue.fixations().empty());
    // A known cell with a value no solution has is accepted and simply empties the view; sorting
    // it is still allowed and gives no best value.
    vue.fixer({"A", "6e", 99});
    EXPECT_EQ(vue.size(), 0u);
    EXPECT_TRUE(vue.synthese().cases.empty());
    vue.trier(moteur::Tri::niveaux);
    EXPECT_FALSE(vue.meilleurs());
    // Removing the only pin must bring back the full set, even after the view was empty.
    vue.retirer_fixation("A", "6e");
    EXPECT_EQ(vue.size(), vue.toutes().size());
}
