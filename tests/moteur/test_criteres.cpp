// Orders of several criteria (wishes, continuity, levels, overtime) against a brute force: every
// solution of small random departments enumerated by the plain search, each criterion computed
// here from the whole solution, the solutions sorted lexicographically with ties in canonical
// order; and the teachers whose wishes no closest solution meets, found by enumeration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "instances_aleatoires.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "moteur/tables/borne_niveaux.h"
#include "moteur/tables/source_explorable.h"
#include "moteur/vue/criteres.h"
#include "moteur/vue/vue_solutions.h"
#include "outils_moteur.h"

namespace {

constexpr int NB_INSTANCES = 300;
constexpr std::uint64_t GRAINE = 0x766f657578;

using moteur::Tri;
using Cle = moteur::CleSolution;
using Valeurs = std::vector<std::int64_t>;

class Criteres : public MoteurPropre {};

// One criterion of a whole solution, from its definition.
std::int64_t valeur(Tri tri, const Cle& cle, const moteur::ParametresCriteres& p) {
    const auto& niveaux = moteur::etat().niveaux;
    std::int64_t total = 0;
    for (const auto& [nom, comptes] : cle) {
        switch (tri) {
            case Tri::canonique:
                break;
            case Tri::niveaux:
                total += std::count_if(comptes.begin(), comptes.end(),
                                       [](std::int64_t c) { return c > 0; });
                break;
            case Tri::equilibre: {
                moteur::AffectationEnseignant grp;
                for (std::size_t n = 0; n < comptes.size(); ++n) grp[niveaux[n]] = comptes[n];
                const auto fiche = moteur::fiche_enseignant(nom);
                const double hp = fiche ? fiche->horaire.first : 18.0;
                const double ecart = std::round((moteur::total_heures(grp) - hp) * 10.0);
                total += static_cast<std::int64_t>(ecart * ecart);
                break;
            }
            case Tri::voeux:
                if (const auto* voeux = p.voeux.chercher(nom))
                    for (const auto& [niveau, voulu] : *voeux) {
                        const auto n = std::find(niveaux.begin(), niveaux.end(), niveau);
                        total += std::abs(comptes[static_cast<std::size_t>(n - niveaux.begin())] -
                                          voulu);
                    }
                break;
            case Tri::continuite:
                if (const auto* ref = p.reference->chercher(nom))
                    for (std::size_t n = 0; n < niveaux.size(); ++n) {
                        const std::int64_t* r = ref->chercher(niveaux[n]);
                        total += std::abs(comptes[n] - (r ? *r : 0));
                    }
                break;
        }
    }
    return total;
}

Valeurs valeurs(const std::vector<Tri>& ordre, const Cle& cle,
                const moteur::ParametresCriteres& p) {
    Valeurs v;
    for (const Tri tri : ordre) v.push_back(valeur(tri, cle, p));
    return v;
}

// Wishes for about half the teachers on one to all levels, from 0 to 3 groups; a reference
// that gives most teachers a random solution's groups changed here and there, leaves one out
// now and then, and names a teacher who is not in the department.
moteur::ParametresCriteres parametres_aleatoires(std::mt19937_64& alea,
                                                 const std::vector<std::string>& liste,
                                                 const std::vector<Cle>& solutions) {
    const auto& niveaux = moteur::etat().niveaux;
    moteur::ParametresCriteres p;
    for (const auto& nom : liste) {
        if (alea() % 2) continue;
        auto& voeux = p.voeux[nom];
        for (const auto& niveau : niveaux)
            if (alea() % 2) voeux[niveau] = static_cast<std::int64_t>(alea() % 4);
        if (voeux.empty()) voeux[niveaux[alea() % niveaux.size()]] = 1;
    }
    moteur::Solution reference;
    for (const auto& [nom, comptes] : solutions[alea() % solutions.size()]) {
        if (alea() % 5 == 0) continue;
        auto& groupes = reference[nom];
        for (std::size_t n = 0; n < niveaux.size(); ++n) {
            if (alea() % 6 == 0) continue;  // a level the reference does not give
            groupes[niveaux[n]] =
                alea() % 4 == 0 ? static_cast<std::int64_t>(alea() % 4) : comptes[n];
        }
    }
    reference["Parti l'an dernier"][niveaux.front()] = 2;
    p.reference = std::move(reference);
    return p;
}

// One to three distinct criteria, wishes or continuity among them most of the time.
std::vector<Tri> ordre_aleatoire(std::mt19937_64& alea) {
    std::vector<Tri> tous{Tri::voeux, Tri::continuite, Tri::niveaux, Tri::equilibre};
    std::shuffle(tous.begin(), tous.end(), alea);
    tous.resize(1 + alea() % 3);
    return tous;
}

std::string texte_ordre(const std::vector<Tri>& ordre) {
    std::string texte;
    for (const Tri tri : ordre) texte += std::to_string(static_cast<int>(tri)) + " ";
    return texte;
}

// The view sorted by `ordre` against the solutions `attendues` (canonical order) sorted here:
// the first solutions and their values, the best values and how many reach them.
void verifier_ordre(moteur::VueSolutions& vue, std::vector<Cle> attendues,
                    const std::vector<std::string>& liste, const std::vector<Tri>& ordre,
                    const std::string& contexte, const moteur::LimitesComptage& limites = {}) {
    const auto& p = vue.parametres();
    const std::string ici = contexte + "ordre " + texte_ordre(ordre);
    vue.trier(ordre, limites);
    ASSERT_EQ(vue.criteres(), ordre) << ici;
    ASSERT_EQ(vue.size(), attendues.size()) << ici;
    std::stable_sort(attendues.begin(), attendues.end(), [&](const Cle& a, const Cle& b) {
        return valeurs(ordre, a, p) < valeurs(ordre, b, p);
    });
    // Every solution when the tables widen as they are read: each widening, a walk anew.
    const std::size_t k =
        std::min<std::size_t>(attendues.size(), limites.solutions_preparees == 0 ? 400 : 40);
    for (std::size_t i = 0; i < k; ++i) {
        ASSERT_EQ(moteur::solution_to_tuple(vue.liste()[i], liste), attendues[i]) << ici << i;
        ASSERT_EQ(vue.valeurs_criteres(i), valeurs(ordre, attendues[i], p)) << ici << i;
        ASSERT_EQ(vue.critere(i), valeurs(ordre, attendues[i], p).front()) << ici << i;
    }
    if (attendues.empty()) {
        EXPECT_FALSE(vue.meilleurs()) << ici;
        return;
    }
    const Valeurs meilleur = valeurs(ordre, attendues.front(), p);
    const auto nb = std::count_if(attendues.begin(), attendues.end(),
                                  [&](const Cle& c) { return valeurs(ordre, c, p) == meilleur; });
    ASSERT_TRUE(vue.meilleurs()) << ici;
    EXPECT_EQ(vue.meilleurs()->criteres, meilleur) << ici;
    EXPECT_EQ(vue.meilleurs()->nombre, moteur::Nombre(static_cast<std::uint64_t>(nb))) << ici;
}

// The teachers with wishes that every solution at the least `voeux` misses, when that least
// value is above 0.
std::vector<std::string> voeux_impossibles(const std::vector<Cle>& solutions,
                                           const moteur::ParametresCriteres& p) {
    if (solutions.empty() || p.voeux.empty()) return {};
    std::int64_t meilleur = INT64_MAX;
    for (const auto& c : solutions) meilleur = std::min(meilleur, valeur(Tri::voeux, c, p));
    if (meilleur == 0) return {};
    std::set<std::string> satisfaits;
    for (const auto& c : solutions) {
        if (valeur(Tri::voeux, c, p) != meilleur) continue;
        for (const auto& ligne : c) {
            const moteur::ParametresCriteres seul{{}, std::nullopt};
            moteur::ParametresCriteres un = seul;
            if (const auto* v = p.voeux.chercher(ligne.first)) un.voeux[ligne.first] = *v;
            if (valeur(Tri::voeux, {ligne}, un) == 0) satisfaits.insert(ligne.first);
        }
    }
    std::vector<std::string> impossibles;
    for (const auto& [nom, voeux] : p.voeux)
        if (!satisfaits.contains(nom)) impossibles.push_back(nom);
    std::sort(impossibles.begin(), impossibles.end());
    return impossibles;
}

std::vector<Cle> epingler(const std::vector<Cle>& solutions, const moteur::Fixation& f) {
    const auto& niveaux = moteur::etat().niveaux;
    const auto n = static_cast<std::size_t>(std::find(niveaux.begin(), niveaux.end(), f.niveau) -
                                            niveaux.begin());
    std::vector<Cle> gardees;
    for (const auto& c : solutions)
        for (const auto& [nom, comptes] : c)
            if (nom == f.enseignant && comptes[n] == f.groupes) gardees.push_back(c);
    return gardees;
}

}  // namespace

TEST_F(Criteres, OrdresLexicographiquesIdentiquesALaForceBrute) {
    std::mt19937_64 alea(GRAINE);
    int essais = 0, impossibles = 0;
    for (int i = 0; i < NB_INSTANCES; ++i) {
        const auto resolu = departement_resolu(alea);
        if (!resolu) continue;
        const auto& [inst, liste, attendues, resultat] = *resolu;
        ++essais;
        const std::string contexte = "instance " + std::to_string(i) + "\n" + inst.description();
        const auto parametres = parametres_aleatoires(alea, liste, attendues);
        moteur::VueSolutions vue(resultat);
        vue.definir_parametres(parametres);
        // Tables over the states of the first solutions, widened a state or so at a time as
        // the solutions are read, or over every state at once, or as they come by default: the
        // same orders.
        moteur::LimitesComptage limites;
        if (i % 3 == 1) {
            limites.pas_region = 1;
            limites.solutions_preparees = 0;
        }
        if (i % 3 == 2) limites.etats_region = 0;

        // The closest to the wishes, exactly, whatever the order in force.
        const auto impossibles_attendus = voeux_impossibles(attendues, parametres);
        impossibles += !impossibles_attendus.empty();
        EXPECT_EQ(vue.voeux_impossibles(limites), impossibles_attendus) << contexte;
        for (int o = 0; o < 3; ++o)
            verifier_ordre(vue, attendues, liste, ordre_aleatoire(alea), contexte, limites);

        // A pin that some solution holds: the same over the pinned set.
        const Cle& une = attendues[alea() % attendues.size()];
        const auto& [nom, comptes] = une[alea() % une.size()];
        const std::size_t n = alea() % comptes.size();
        const moteur::Fixation fixation{nom, moteur::etat().niveaux[n], comptes[n]};
        vue.fixer(fixation);
        const auto epinglees = epingler(attendues, fixation);
        EXPECT_EQ(vue.voeux_impossibles(), voeux_impossibles(epinglees, parametres)) << contexte;
        for (int o = 0; o < 2; ++o)
            verifier_ordre(vue, epinglees, liste, ordre_aleatoire(alea), contexte, limites);
        verifier_ordre(vue, epinglees, liste, {Tri::voeux, Tri::continuite, Tri::equilibre},
                       contexte, limites);

        // Without a reference, continuity no longer sorts.
        vue.definir_parametres({parametres.voeux, std::nullopt});
        EXPECT_EQ(vue.criteres(), (std::vector<Tri>{Tri::voeux, Tri::equilibre})) << contexte;
    }
    EXPECT_GT(essais, NB_INSTANCES / 5);
    EXPECT_GT(impossibles, essais / 10);
    std::cout << essais << " départements triés, " << impossibles << " avec des vœux impossibles\n";
}

// The least-cost tables of a sort that tells levels apart hold at first the states of the best
// solutions only, then more as they widen: at each bound, the least cost of the rest is exact
// at every state that a solution costing at most the bound goes through, and so is the number
// of the best solutions.
namespace {

// Levels alike (the same hours, anyone may take three of each), teachers of the same service,
// wishes or a reference: the count merges levels that these tell apart. Loaded into the engine,
// with its search's solutions.
moteur::ListeSolutions niveaux_pareils(std::mt19937_64& alea) {
    const auto entre = [&](int a, int b) { return a + static_cast<int>(alea() % (b - a + 1)); };
    const int nb_niveaux = entre(3, 5), nb_enseignants = entre(2, 4), chacun = entre(2, 3);
    std::vector<std::int64_t> groupes(static_cast<std::size_t>(nb_niveaux), 0);
    std::vector<std::string> liste;
    moteur::Valeur enseignants = moteur::Valeur::object();
    for (int e = 0; e < nb_enseignants; ++e) {
        for (int g = 0; g < chacun; ++g) groupes[alea() % groupes.size()] += 1;
        const std::string nom(1, static_cast<char>('A' + e));
        enseignants[nom] = {{"hp", 4.0 * chacun}, {"hsa", alea() % 3 == 0 ? 4.0 : 0.0}};
        liste.push_back(nom);
    }
    moteur::Valeur niveaux = moteur::Valeur::array();
    for (int n = 0; n < nb_niveaux; ++n)
        niveaux.push_back({{"nom", "N" + std::to_string(n)},
                           {"heures", 4.0},
                           {"groupes", groupes[static_cast<std::size_t>(n)]},
                           {"max_par_enseignant", 3}});
    moteur::reinitialiser_etat();
    moteur::charger_donnees({{"niveaux", niveaux},
                             {"nb_niveaux_max_global", 3},
                             {"enseignants_liste", liste},
                             {"enseignants", enseignants}});
    return rechercher_sans_contraintes(liste);
}

}  // namespace

// The least-cost tables of a sort that tells levels apart hold at first the states of the best
// solutions only, then more as they widen: at each bound, the least cost of the rest is exact
// at every state that a solution costing at most the bound goes through, and so is the number
// of the best solutions (every solution enumerated here from the search's own assignments).
TEST_F(Criteres, TablesExactesSousLeurBorne) {
    std::mt19937_64 alea(GRAINE + 2);
    int essais = 0, bornees = 0;
    for (int i = 0; i < 200; ++i) {
        const auto resultat = niveaux_pareils(alea);
        const auto source =
            std::dynamic_pointer_cast<const moteur::SourceExplorable>(resultat.source());
        if (!source) continue;
        const moteur::DonneesSolutions& d = source->donnees_comptees();
        if (resultat.size() > 2000) continue;  // every solution is walked at every bound
        const auto solutions = toutes_les_solutions(d);
        ASSERT_EQ(resultat.size(), solutions.size());
        std::vector<Cle> cles;
        for (std::uint64_t s = 0; s < 3 && resultat.size() > s; ++s)
            cles.push_back(moteur::solution_to_tuple(resultat[s], d.enseignants));
        const auto p = parametres_aleatoires(alea, d.enseignants, cles);
        ++essais;
        const std::string contexte = "instance " + std::to_string(i);
        // Wishes or continuity first, which tell levels apart.
        auto ordre = ordre_aleatoire(alea);
        if (ordre.front() != Tri::voeux && ordre.front() != Tri::continuite)
            ordre.insert(ordre.begin(), alea() % 2 ? Tri::voeux : Tri::continuite);
        ordre.resize(std::min<std::size_t>(ordre.size(), 3));
        // With what each level brings to the costs (every other time), which guides the search
        // of the states of the best solutions: the parts of an assignment never exceed its cost.
        std::vector<std::vector<moteur::VecteurCouts>> couts(d.enseignants.size());
        moteur::PartsNiveaux parts;
        if (i % 2 == 0) parts.resize(d.enseignants.size());
        for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
            const auto profil =
                moteur::profil_enseignant(d.enseignants[j], d.niveaux, d.services[j], p);
            if (!parts.empty())
                for (std::size_t n = 0; n < d.effectifs.size(); ++n) {
                    parts[j].emplace_back();
                    for (std::int64_t g = 0; g <= 15; ++g)
                        parts[j][n].push_back(moteur::parts_niveau(ordre, n, g, profil));
                }
            for (const auto& a : d.affectations[j]) {
                couts[j].push_back(moteur::couts_affectation(ordre, a, d.heures, profil));
                if (parts.empty()) continue;
                moteur::VecteurCouts somme = moteur::COUTS_NULS;
                for (std::size_t n = 0; n < a.size(); ++n)
                    somme = moteur::operator+(somme, parts[j][n][static_cast<std::size_t>(a[n])]);
                for (std::size_t c = 0; c < ordre.size(); ++c)
                    ASSERT_LE(somme[c], couts[j].back()[c]) << contexte;
            }
        }
        // Each solution's remainders and costs from each depth on, and the least of these
        // costs at each remainder.
        using Etape = std::pair<std::vector<std::int64_t>, moteur::VecteurCouts>;
        std::map<std::pair<std::size_t, std::vector<std::int64_t>>, moteur::VecteurCouts> moindres;
        std::vector<std::vector<Etape>> chemins;
        for (const auto& choix : solutions) {
            const std::size_t k = choix.size();
            std::vector<moteur::VecteurCouts> suites(k + 1, moteur::COUTS_NULS);
            for (std::size_t j = k; j-- > 0;)
                suites[j] = moteur::operator+(suites[j + 1], couts[j][choix[j]]);
            auto& chemin = chemins.emplace_back();
            std::vector<std::int64_t> reste = d.effectifs;
            for (std::size_t j = 0; j <= k; ++j) {
                chemin.emplace_back(reste, suites[j]);
                auto [it, nouveau] = moindres.try_emplace({j, reste}, suites[j]);
                if (!nouveau) it->second = std::min(it->second, suites[j]);
                if (j < k)
                    for (std::size_t n = 0; n < reste.size(); ++n)
                        reste[n] -= d.affectations[j][choix[j]][n];
            }
        }
        moteur::VecteurCouts meilleur = moteur::COUTS_INFINIS;
        for (const auto& c : chemins) meilleur = std::min(meilleur, c.front().second);
        const auto nb_meilleures =
            std::count_if(chemins.begin(), chemins.end(),
                          [&](const auto& c) { return c.front().second == meilleur; });
        moteur::LimitesComptage limites;
        limites.pas_region = 1;
        limites.etats_region = std::size_t(-1);
        const auto tables = source->couts_minimaux(couts, parts, limites);
        do {
            const auto borne = tables->borne();
            bornees += borne.has_value();
            ASSERT_EQ(tables->nombre_au_minimum(),
                      moteur::Nombre(static_cast<unsigned long>(nb_meilleures)))
                << contexte;
            for (const auto& chemin : chemins) {
                if (borne && *borne < chemin.front().second) continue;
                for (std::size_t j = 0; j < chemin.size(); ++j)
                    ASSERT_EQ(tables->minimum(j, chemin[j].first),
                              moindres.at({j, chemin[j].first}))
                        << contexte << " profondeur " << j;
            }
        } while (tables->elargir());
        EXPECT_FALSE(tables->borne()) << contexte;
    }
    EXPECT_GT(essais, 100);
    EXPECT_GT(bornees, essais / 2);
}

// The keys of several words (40 empty levels added) give the same orders as those of one.
TEST_F(Criteres, MemesOrdresAvecDesClesDePlusieursMots) {
    std::mt19937_64 alea(GRAINE + 1);
    int essais = 0;
    for (int i = 0; i < 60; ++i) {
        const auto resolu = departement_resolu(alea);
        if (!resolu) continue;
        const auto& [inst, liste, attendues, resultat] = *resolu;
        ++essais;
        const auto parametres = parametres_aleatoires(alea, liste, attendues);
        const auto donnees = avec_niveaux_vides(*resultat.donnees(), 40);
        const auto partagees = std::make_shared<const moteur::DonneesSolutions>(donnees);
        moteur::VueSolutions large(
            moteur::construire_liste_solutions(donnees).avec_donnees(partagees));
        moteur::VueSolutions vue(resultat);
        vue.definir_parametres(parametres);
        large.definir_parametres(parametres);
        const auto ordre = ordre_aleatoire(alea);
        vue.trier(ordre);
        large.trier(ordre);
        ASSERT_EQ(large.meilleurs(), vue.meilleurs());
        ASSERT_EQ(large.voeux_impossibles(), vue.voeux_impossibles());
        for (std::uint64_t k = 0; vue.size() > k && k < 20; ++k)
            ASSERT_EQ(large.valeurs_criteres(k), vue.valeurs_criteres(k));
    }
    EXPECT_GT(essais, 10);
}

// Edge cases of the order itself.
TEST_F(Criteres, ReglesDeLOrdre) {
    moteur::VueSolutions vue(sept_enseignants_libres());
    ASSERT_GT(vue.size(), 0u);

    // No wish anywhere: every solution costs 0, in canonical order.
    vue.trier({Tri::voeux});
    EXPECT_EQ(vue.meilleurs(), (moteur::Meilleurs{{0}, vue.size()}));
    EXPECT_EQ(vue.liste()[3], vue.toutes()[3]);
    EXPECT_TRUE(vue.voeux_impossibles().empty());

    // Continuity needs a reference; a reference with an unknown level is refused; more than
    // three criteria are refused; each refusal leaves the view as it was.
    EXPECT_THROW(vue.trier({Tri::continuite}), moteur::Erreur);
    EXPECT_THROW(vue.definir_parametres({{}, moteur::Solution{{"A", {{"2nde", 1}}}}}),
                 moteur::Erreur);
    EXPECT_THROW(vue.trier({Tri::voeux, Tri::niveaux, Tri::equilibre, Tri::niveaux}),
                 moteur::Erreur);
    EXPECT_EQ(vue.criteres(), std::vector<Tri>{Tri::voeux});

    // The canonical order counts for nothing in a list; an empty list is the canonical order.
    vue.trier({Tri::canonique, Tri::niveaux});
    EXPECT_EQ(vue.criteres(), std::vector<Tri>{Tri::niveaux});
    EXPECT_EQ(vue.tri(), Tri::niveaux);
    vue.trier(std::vector<Tri>{});
    EXPECT_EQ(vue.tri(), Tri::canonique);
    EXPECT_FALSE(vue.valeurs_criteres(0));

    // Three teachers who each want 3 of the 8 groups of 6e: one of them misses, but each one
    // is met in some closest solution, so none is listed. A wish beyond the level's limit per
    // teacher (3) is missed in every solution.
    moteur::ParametresCriteres p;
    for (const char* nom : {"A", "B", "C"}) p.voeux[nom]["6e"] = 3;
    vue.definir_parametres(p);
    vue.trier({Tri::voeux});
    EXPECT_GT(vue.meilleurs()->criteres[0], 0);
    EXPECT_TRUE(vue.voeux_impossibles().empty());
    p.voeux["D"]["5e"] = 4;
    vue.definir_parametres(p);
    EXPECT_EQ(vue.voeux_impossibles(), std::vector<std::string>{"D"});
}

TEST_F(Criteres, VoeuxManques) {
    const moteur::AffectationEnseignant groupes{{"6e", 2}, {"3e", 1}};
    const struct {
        moteur::VoeuxEnseignant voeux;
        std::vector<moteur::VoeuManque> manques;
    } cas[] = {
        {{}, {}},
        {{{"6e", 2}, {"3e", 1}}, {}},
        {{{"3e", 2}, {"6e", 0}}, {{"3e", 2, 1}, {"6e", 0, 2}}},
        {{{"5e", 1}}, {{"5e", 1, 0}}},
        {{{"5e", 0}}, {}},
    };
    for (const auto& c : cas) EXPECT_EQ(moteur::voeux_manques(groupes, c.voeux), c.manques);
}

// The bound level by level: the least the remaining teachers pay on a level to take its
// remainder, infinite when they cannot take it; none at all for a document of millions of
// groups.
TEST(BorneNiveaux, MoindreCoutParNiveau) {
    using moteur::VecteurCouts;
    // Two teachers, one level of 3 groups: the first takes 0 to 2 and wishes 2, the second 1
    // or 2 and wishes 0.
    const std::vector<std::vector<std::vector<std::int64_t>>> affectations{{{0}, {1}, {2}},
                                                                           {{1}, {2}}};
    moteur::PartsNiveaux parts(2, std::vector<std::vector<VecteurCouts>>(1));
    for (std::int64_t g = 0; g <= 3; ++g) {
        parts[0][0].push_back({std::abs(g - 2), 0, 0});
        parts[1][0].push_back({g, 0, 0});
    }
    const moteur::tables::BorneNiveaux borne(affectations, {3}, {{}, {}}, parts);
    const auto en = [](std::int64_t v) { return [v](std::size_t) { return v; }; };
    EXPECT_EQ(borne.borne(0, en(3)), (VecteurCouts{1, 0, 0}));  // 2 and 1
    EXPECT_EQ(borne.borne(0, en(2)), (VecteurCouts{2, 0, 0}));  // 1 and 1
    EXPECT_EQ(borne.borne(1, en(2)), (VecteurCouts{2, 0, 0}));
    EXPECT_EQ(borne.borne(0, en(0)), moteur::COUTS_INFINIS);  // the second takes one at least
    EXPECT_EQ(borne.borne(2, en(0)), moteur::COUTS_NULS);

    const moteur::tables::BorneNiveaux demesuree({{{0}, {10'000'000}}}, {10'000'000}, {{}}, {{{}}});
    EXPECT_TRUE(demesuree.vide());
    EXPECT_EQ(demesuree.borne(0, en(5)), moteur::COUTS_NULS);
}
