#include <gtest/gtest.h>

#include "moteur/affectations/affectations.h"
#include "moteur/departement/calcul.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/vue/rang_solution.h"
#include "moteur/vue/vue_solutions.h"
#include "outils_moteur.h"
#include "recherche_simple.h"

using moteur::AffectationEnseignant;
using moteur::etat;
using moteur::ListeSolutions;
using moteur::Solution;

namespace {

// Levels 6e and 5e of 4.5 h, 4 groups each, at most 3 per teacher; teachers A and B with
// HP 18, HSA 0.
class Recherche : public MoteurPropre {
  protected:
    void SetUp() override {
        MoteurPropre::SetUp();
        charger(R"({
            "niveaux": [
                {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
                {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}
            ],
            "enseignants_liste": ["B", "A"],
            "enseignants": {"A": {"hp": 18, "hsa": 0}, "B": {"hp": 18, "hsa": 0}}
        })");
        preparer(etat().enseignants);
    }

    void preparer(const std::vector<std::string>& enseignants) {
        contraintes = sans_contraintes(enseignants);
        souhaits = {};
        limites = {};
        for (const auto& e : enseignants) {
            souhaits[e] = std::nullopt;
            limites[e] = 3;
        }
    }

    ListeSolutions chercher(std::optional<std::vector<std::string>> liste = std::nullopt,
                            const moteur::LimitesRecherche& travail = {}) const {
        return moteur::rechercher_solutions(contraintes, souhaits, limites, liste, travail);
    }

    // The solutions as "A 6e/5e, B 6e/5e" texts, in list order.
    static std::vector<std::string> resume(const ListeSolutions& liste) {
        std::vector<std::string> textes;
        for (std::uint64_t i = 0; i < liste.size(); ++i) {
            std::string texte;
            for (const auto& [nom, grp] : liste[i]) {
                texte += (texte.empty() ? "" : ", ") + nom;
                for (const auto& [niveau, c] : grp) texte += " " + std::to_string(c);
            }
            textes.push_back(texte);
        }
        return textes;
    }

  public:
    // Public: the table of variants edits them.
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
};

using Textes = std::vector<std::string>;

}  // namespace

TEST_F(Recherche, TroisSolutionsEnOrdreCanonique) {
    const auto liste = chercher();
    EXPECT_EQ(resume(liste), (Textes{"A 1 3, B 3 1", "A 2 2, B 2 2", "A 3 1, B 1 3"}));
    // Every teacher, by name, with every level in level order.
    const Solution premiere = liste[0];
    EXPECT_EQ(premiere, (Solution{{"A", {{"6e", 1}, {"5e", 3}}}, {"B", {{"6e", 3}, {"5e", 1}}}}));
}

TEST_F(Recherche, VariantesDeLExempleDeReference) {
    struct Cas {
        const char* quoi;
        std::function<void(Recherche&)> modifier;
        Textes attendu;
    } cas[] = {
        {"max 1 en 6e pour A",
         [](Recherche& r) { r.contraintes["A"]["6e"].max = 1; },
         {"A 1 3, B 3 1"}},
        {"A souhaite la 5e",
         [](Recherche& r) { r.souhaits["A"] = "5e"; },
         {"A 1 3, B 3 1", "A 2 2, B 2 2", "A 3 1, B 1 3"}},
        {"A souhaite un niveau absent", [](Recherche& r) { r.souhaits["A"] = "2nde"; }, {}},
        {"A limité à un niveau", [](Recherche& r) { r.limites["A"] = 1; }, {}},
        {"B exactement 2 en 5e",
         [](Recherche& r) {
             r.contraintes["B"]["5e"] = {2, 2};
         },
         {"A 2 2, B 2 2"}},
        {"A sans aucun niveau",
         [](Recherche& r) {
             r.contraintes["A"]["6e"].max = 0;
             r.contraintes["A"]["5e"].max = 0;
         },
         {}},
        {"A sans total possible",
         [](Recherche&) {
             etat().data.at("A")->horaire = {17.0, 0.0};
         },
         {}},
        {"heures changées après coup",
         [](Recherche&) {
             etat().data.at("A")->horaire = {9.0, 0.0};
             etat().data.at("B")->horaire = {27.0, 0.0};
         },
         {"A 1 1, B 3 3"}},
    };
    for (const auto& c : cas) {
        SetUp();
        c.modifier(*this);
        EXPECT_EQ(resume(chercher()), c.attendu) << c.quoi;
    }
}

TEST_F(Recherche, EnseignantSansEnregistrement) {
    // C must take 4 or 5 groups, but A and B already need all 8.
    preparer({"A", "B", "C"});
    EXPECT_TRUE(chercher(Textes{"A", "B", "C"}).empty());
    // Alone with 5 groups to cover, C takes them whatever their hours (22.5 h).
    etat().effectifs["6e"] = 2;
    etat().effectifs["5e"] = 3;
    preparer({"C"});
    EXPECT_EQ(resume(chercher(Textes{"C"})), (Textes{"C 2 3"}));
}

TEST_F(Recherche, ListeVide) {
    EXPECT_TRUE(chercher(Textes{}).empty());  // groups left to cover
    charger(
        R"({"niveaux": [{"nom": "6e", "heures": 4.5, "groupes": 0, "max_par_enseignant": 3}]})");
    const auto une = chercher(Textes{});
    ASSERT_EQ(une.size(), 1u);
    EXPECT_TRUE(une[0].empty());
    charger(R"({"niveaux": []})");
    EXPECT_EQ(chercher(Textes{}).size(), 1u);
}

TEST_F(Recherche, ListeAutonome) {
    const auto liste = chercher();
    const auto avant = resume(liste);
    moteur::reinitialiser_etat();
    charger(R"({"niveaux": [{"nom": "x", "heures": 1, "groupes": 1, "max_par_enseignant": 1}]})");
    EXPECT_EQ(resume(liste), avant);
    EXPECT_THROW(liste[3], std::out_of_range);
}

TEST_F(Recherche, EntreesManquantes) {
    // Needed entries: the name between single quotes.
    contraintes.erase("A");
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'A'");
    SetUp();
    contraintes["B"].erase("5e");
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'5e'");
    SetUp();
    limites.erase("B");
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'B'");
    SetUp();
    souhaits.erase("A");
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'A'");
}

TEST_F(Recherche, EntreesJamaisAtteintesPasseesSousSilence) {
    // A cannot be placed (no possible total), so the search never looks up B's entries.
    charger(R"({"enseignants_liste": ["A", "B"],
                "enseignants": {"A": {"hp": 17, "hsa": 0}, "B": {"hp": 18, "hsa": 0}}})");
    limites.erase("B");
    souhaits.erase("B");
    EXPECT_TRUE(chercher().empty());
    // A is placed first (smaller estimate: at most one 6e) but its only assignment (1, 3)
    // over-fills the 5e, so B's missing level limit goes unnoticed...
    SetUp();
    contraintes["A"]["6e"].max = 1;
    etat().effectifs["5e"] = 2;
    limites.erase("B");
    EXPECT_TRUE(chercher().empty());
    // ...and is reported as soon as B is reached.
    etat().effectifs["5e"] = 4;
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'B'");
    // A and B (only 6e, placed first) each fit alone but not together: C is never reached.
    charger(R"({"niveaux": [
                    {"nom": "6e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 3},
                    {"nom": "5e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 3}],
                "enseignants_liste": ["C", "B", "A"],
                "enseignants": {"A": {"hp": 9}, "B": {"hp": 9}, "C": {"hp": 9}}})");
    preparer(etat().enseignants);
    contraintes["A"]["5e"].max = 0;
    contraintes["B"]["5e"].max = 0;
    limites.erase("C");
    EXPECT_TRUE(chercher().empty());
    etat().effectifs["6e"] = 4;
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'C'");
    // A teacher's constraints are needed even when no branch reaches it: the estimate reads
    // them for every teacher with possible totals.
    SetUp();
    etat().data.at("A")->horaire = {17.0, 0.0};
    contraintes.erase("B");
    EXPECT_EQ(erreur_de([&] { chercher(); }), "'B'");
}

TEST_F(Recherche, EtatMalForme) {
    struct Cas {
        const char* quoi;
        std::function<void()> abimer;
        const char* extrait;
    } cas[] = {
        {"heures en texte", [] { etat().horaire_volume["6e"] = "4.5"; }, "'heures' du niveau '6e'"},
        {"groupes en texte", [] { etat().effectifs["5e"] = "4"; }, "'groupes' du niveau '5e'"},
        {"limite en texte", [] { etat().max_par_enseignant["6e"] = nullptr; },
         "'max_par_enseignant' du niveau '6e'"},
        {"limite globale en texte", [] { etat().nb_niveaux_max_effectif = "3"; },
         "'nb_niveaux_max_global'"},
        {"blocs en texte",
         [] {
             etat().data.at("A")->contrainte_repartition = moteur::Valeur::array({"9", 9});
         },
         "'contrainte_repartition' de l'enseignant 'A'"},
        {"niveau en double", [] { etat().niveaux.push_back("6e"); }, "'6e' figure deux fois"},
    };
    for (const auto& c : cas) {
        SetUp();
        c.abimer();
        const auto message = erreur_de([&] { chercher(); });
        EXPECT_NE(message.find(c.extrait), std::string::npos) << c.quoi << " : " << message;
    }
    SetUp();
    EXPECT_NE(erreur_de([&] {
                  chercher(Textes{"A", "B", "A"});
              }).find("'A' figure deux fois"),
              std::string::npos);
}

// Teachers without record take 4 or 5 groups: with every teacher on one level, the number of
// solutions is the number of ways to choose who takes 5, and solution i is the i-th such choice
// in lexicographic order (4 before 5), both computed here with binomial coefficients. The
// counts go beyond 2^64 and 2^128, through each way of keying the sums.
TEST_F(Recherche, GrandsNombresExacts) {
    using moteur::Nombre;
    auto binomial = [](unsigned long n, unsigned long k) {
        Nombre c;
        mpz_bin_uiui(c.get_mpz_t(), n, k);
        return c;
    };
    struct Cas {
        const char* quoi;
        int niveaux, enseignants_par_niveau, cinq_par_niveau;
    } cas[] = {
        {"un niveau, 60 enseignants (64 bits)", 1, 60, 30},
        {"un niveau, 80 enseignants (au-delà de 2^64)", 1, 80, 40},
        {"un niveau, 150 enseignants (au-delà de 2^128)", 1, 150, 75},
        {"4 niveaux de 25 enseignants, fenêtres (au-delà de 2^64)", 4, 25, 12},
        {"8 niveaux de 25 enseignants, fenêtres (au-delà de 2^128)", 8, 25, 12},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Level N<n> is taught by the teachers named <letter n><number>, who may take no other.
        const int groupes = 4 * c.enseignants_par_niveau + c.cinq_par_niveau;
        std::string niveaux, liste;
        std::vector<std::pair<std::string, int>> enseignants;  // name, level
        for (int n = 0; n < c.niveaux; ++n) {
            niveaux += std::string(n ? ", " : "") + R"({"nom": "N)" + std::to_string(n) +
                       R"(", "heures": 1.0, "groupes": )" + std::to_string(groupes) +
                       R"(, "max_par_enseignant": 5})";
            for (int i = 0; i < c.enseignants_par_niveau; ++i) {
                const std::string nom =
                    std::string(1, static_cast<char>('A' + n)) + std::to_string(100 + i);
                liste += std::string(liste.empty() ? "" : ", ") + "\"" + nom + "\"";
                enseignants.emplace_back(nom, n);
            }
        }
        charger(R"({"niveaux": [)" + niveaux + R"(], "enseignants_liste": [)" + liste +
                R"(], "enseignants": {}})");
        preparer(etat().enseignants);
        for (const auto& [nom, niveau] : enseignants) {
            limites[nom] = 1;
            for (int n = 0; n < c.niveaux; ++n)
                if (n != niveau) contraintes[nom]["N" + std::to_string(n)].max = 0;
        }
        const auto liste_solutions = chercher();

        // Independent halves (the levels) multiply.
        const Nombre par_niveau = binomial(static_cast<unsigned long>(c.enseignants_par_niveau),
                                           static_cast<unsigned long>(c.cinq_par_niveau));
        Nombre attendu = 1;
        for (int n = 0; n < c.niveaux; ++n) attendu *= par_niveau;
        EXPECT_EQ(liste_solutions.size(), attendu);

        // Solution i, in canonical order: teachers by name; each takes 4 when the choices of
        // the teachers after it that keep 4 outnumber what is left of i.
        auto attendue = [&](Nombre i) {
            std::vector<Nombre> rangs(static_cast<std::size_t>(c.niveaux));
            for (int n = c.niveaux; n-- > 0;) {
                rangs[static_cast<std::size_t>(n)] = i % par_niveau;
                i /= par_niveau;
            }
            std::map<std::string, std::int64_t> parts;
            for (int n = 0; n < c.niveaux; ++n) {
                Nombre reste = rangs[static_cast<std::size_t>(n)];
                int cinq = c.cinq_par_niveau;
                for (int p = 0; p < c.enseignants_par_niveau; ++p) {
                    const Nombre avec_quatre =
                        binomial(static_cast<unsigned long>(c.enseignants_par_niveau - p - 1),
                                 static_cast<unsigned long>(cinq));
                    const std::string nom =
                        std::string(1, static_cast<char>('A' + n)) + std::to_string(100 + p);
                    if (reste < avec_quatre) {
                        parts[nom] = 4;
                    } else {
                        reste -= avec_quatre;
                        parts[nom] = 5;
                        --cinq;
                    }
                }
            }
            return parts;
        };
        auto obtenue = [&](const Solution& s) {
            std::map<std::string, std::int64_t> parts;
            for (const auto& [nom, niveau] : enseignants)
                parts[nom] = *s.chercher(nom)->chercher("N" + std::to_string(niveau));
            return parts;
        };
        const Nombre milieu = attendu / 3;
        for (const Nombre& i : {Nombre(0), Nombre(1), milieu, Nombre(milieu + 1),
                                Nombre(attendu - 2), Nombre(attendu - 1)}) {
            EXPECT_EQ(obtenue(liste_solutions[i]), attendue(i)) << nombres::entier(i);
            // And back: the rank of the solution is its index.
            EXPECT_EQ(moteur::rang_solution(liste_solutions, liste_solutions[i]), i);
        }
        EXPECT_THROW(liste_solutions[attendu], std::out_of_range);

        // The view at these widths: a teacher takes 5 in the ways the others of its level take
        // the other fives; pinning it (or the last teacher) keeps those solutions only; every
        // solution spreads the hours alike, so all of them reach the best balance.
        const auto m = static_cast<unsigned long>(c.enseignants_par_niveau);
        const auto k = static_cast<unsigned long>(c.cinq_par_niveau);
        const Nombre autres = attendu / par_niveau;
        moteur::VueSolutions vue(liste_solutions);
        const std::vector<std::pair<std::int64_t, Nombre>> cellule{
            {4, binomial(m - 1, k) * autres}, {5, binomial(m - 1, k - 1) * autres}};
        const std::string dernier = enseignants.back().first;
        const std::string niveau_dernier = "N" + std::to_string(enseignants.back().second);
        EXPECT_EQ(vue.synthese().case_de("A100", "N0")->solutions, cellule);
        EXPECT_EQ(vue.synthese().case_de(dernier, niveau_dernier)->solutions, cellule);
        for (const auto& [nom, niveau] : {std::pair{std::string("A100"), std::string("N0")},
                                          std::pair{dernier, niveau_dernier}}) {
            vue.fixer({nom, niveau, 5});
            EXPECT_EQ(vue.size(), cellule[1].second) << nom;
            const std::vector<std::pair<std::int64_t, Nombre>> voisin{
                {4, binomial(m - 2, k - 1) * autres}, {5, binomial(m - 2, k - 2) * autres}};
            const std::string autre = nom == "A100" ? "A101" : enseignants.rbegin()[1].first;
            EXPECT_EQ(vue.synthese().case_de(autre, niveau)->solutions, voisin) << nom;
            EXPECT_EQ(*vue.liste()[0].chercher(nom)->chercher(niveau), 5);
            vue.retirer_fixations();
        }
        vue.trier(moteur::Tri::equilibre);
        EXPECT_EQ(vue.meilleurs()->nombre, attendu);
    }
}

// Partial sums are keyed three ways: packed into one integer and gathered in windows (up to 8
// levels of at most 127 groups), packed and hashed, or kept as vectors when packing would take
// 63 bits or more. Each way must give the plain search's solutions.
TEST_F(Recherche, ToutesLesFaconsDeCompter) {
    auto niveaux = [](int nombre, int groupes, int max) {
        std::string texte;
        for (int i = 1; i <= nombre; ++i)
            texte += std::string(i > 1 ? ", " : "") + R"({"nom": "N)" + std::to_string(i) +
                     R"(", "heures": 1.0, "groupes": )" + std::to_string(groupes) +
                     R"(, "max_par_enseignant": )" + std::to_string(max) + "}";
        return "[" + texte + "]";
    };
    auto comparer = [&](std::size_t attendu) {
        preparer(etat().enseignants);
        for (const auto& e : etat().enseignants) limites[e] = std::nullopt;
        const auto simple = simple::rechercher_solutions(contraintes, souhaits, limites);
        const auto liste = chercher();
        ASSERT_EQ(liste.size(), attendu);
        std::set<moteur::CleSolution> cles;
        for (std::uint64_t i = 0; i < liste.size(); ++i) {
            cles.insert(moteur::solution_to_tuple(liste[i]));
            EXPECT_EQ(moteur::rang_solution(liste, liste[i]), moteur::Nombre(i));
        }
        EXPECT_EQ(cles, simple);
    };
    // Nine levels: packed keys, hashed. Two teachers share nine single groups, four and five.
    charger(R"({"niveaux": )" + niveaux(9, 1, 1) + R"(, "nb_niveaux_max_global": 5,
        "enseignants_liste": ["T1", "T2"], "enseignants": {"T1": {"hp": 4}, "T2": {"hp": 5}}})");
    preparer(etat().enseignants);
    for (const auto& e : etat().enseignants) limites[e] = std::nullopt;
    EXPECT_EQ(chercher().size(), 126u);  // C(9, 4)
    // More than 127 groups of a level: packed keys, hashed.
    charger(R"({"niveaux": [
        {"nom": "x", "heures": 1.0, "groupes": 130, "max_par_enseignant": 130},
        {"nom": "y", "heures": 1.0, "groupes": 2, "max_par_enseignant": 2}],
        "enseignants_liste": ["A", "B"],
        "enseignants": {"A": {"hp": 66}, "B": {"hp": 66}}})");
    comparer(3);
    // Sixteen levels of 15 groups: 16^16 = 2^64 packed keys, so vectors. Each teacher takes all
    // the groups of its own level.
    std::string noms;
    for (int i = 1; i <= 16; ++i)
        noms += std::string(i > 1 ? ", " : "") + "\"T" + std::to_string(i) + "\"";
    charger(R"({"niveaux": )" + niveaux(16, 15, 15) + R"(, "enseignants_liste": [)" + noms +
            R"(], "enseignants": {}})");
    for (int i = 1; i <= 16; ++i)
        etat().data["T" + std::to_string(i)] = std::make_shared<moteur::FicheEnseignant>(
            moteur::FicheEnseignant{"T" + std::to_string(i), {15.0, 0.0}, nullptr});
    preparer(etat().enseignants);
    for (int i = 1; i <= 16; ++i)
        for (int n = 1; n <= 16; ++n)
            contraintes["T" + std::to_string(i)]["N" + std::to_string(n)] =
                n == i ? moteur::ContrainteNiveau{15, 15} : moteur::ContrainteNiveau{0, {}};
    const auto liste = chercher();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(moteur::rang_solution(liste, liste[0]), moteur::Nombre(0));
    EXPECT_EQ(*liste[0].chercher("T4")->chercher("N4"), 15);
    EXPECT_EQ(*liste[0].chercher("T4")->chercher("N5"), 0);
}

// Hand-edited documents whose work has no natural bound are refused with a clear message
// before any long work: a level with no hour bound on its count (0 h, or negative hours, which
// turn the hour bound off) and a huge per-teacher maximum. With a modest maximum, the same
// documents are searched as usual.
TEST_F(Recherche, DocumentsPathologiquesBornes) {
    // Limits far below the defaults, so that each refusal comes at once; the documents that
    // are searched stay far within them.
    moteur::LimitesRecherche petites;
    petites.generation.etapes_totaux = 20'000;
    petites.generation.etapes = 100'000;
    const std::string negatif = "'heures' du niveau 'x' ne peut pas être négatif : -1.5";
    struct Cas {
        const char* quoi;
        const char* heures_x;
        const char* max_x;
        std::string erreur;  // empty: searched, with one solution
    } cas[] = {
        {"0 h, maximum énorme", "0.0", "1000000000000",
         "Trop de combinaisons de groupes à examiner pour un enseignant : le niveau 'x' (0.0 h "
         "par groupe) admet jusqu'à 1000000000000 groupes par enseignant. Corrigez les heures ou "
         "le maximum par enseignant des niveaux."},
        {"heures négatives, maximum énorme", "-1.5", "1000000000", negatif},
        {"0 h, maximum modeste", "0.0", "50", ""},
        {"heures négatives, maximum modeste", "-1.5", "50", negatif},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        charger(std::string(R"({"niveaux": [
            {"nom": "x", "heures": )") +
                c.heures_x + R"(, "groupes": 2, "max_par_enseignant": )" + c.max_x + R"(},
            {"nom": "y", "heures": 4.5, "groupes": 4, "max_par_enseignant": 10}],
            "enseignants_liste": ["A"], "enseignants": {"A": {"hp": 15, "hsa": 3}}})");
        preparer(etat().enseignants);
        const std::string message = erreur_de([&] { chercher(std::nullopt, petites); });
        if (std::string(c.erreur).empty()) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(erreur_de([&] { moteur::get_nb_groupes_possibles("A"); }), "");
            // A takes every group: 4 of y (18 h) and 2 of x (0 h).
            EXPECT_EQ(chercher(std::nullopt, petites).size(), 1u);
        } else {
            EXPECT_EQ(message, c.erreur);
        }
    }
}

// Negative values cannot be searched: the first one is named, levels first, then the global
// limit, then the teachers in list order.
TEST_F(Recherche, ValeursNegativesRefusees) {
    struct Cas {
        const char* niveau;   // the level record's values
        const char* globale;  // nb_niveaux_max_global
        const char* entree;   // A's hours
        const char* erreur;
    } cas[] = {
        {R"("heures": -4.5, "groupes": 4, "max_par_enseignant": 3)", "3", R"("hp": 18)",
         "'heures' du niveau '6e' ne peut pas être négatif : -4.5"},
        {R"("heures": 4.5, "groupes": -4, "max_par_enseignant": 3)", "3", R"("hp": 18)",
         "'groupes' du niveau '6e' ne peut pas être négatif : -4"},
        {R"("heures": 4.5, "groupes": 4, "max_par_enseignant": -1)", "3", R"("hp": 18)",
         "'max_par_enseignant' du niveau '6e' ne peut pas être négatif : -1"},
        {R"("heures": 4.5, "groupes": 4, "max_par_enseignant": 3)", "-2", R"("hp": 18)",
         "'nb_niveaux_max_global' ne peut pas être négatif : -2"},
        {R"("heures": 4.5, "groupes": 4, "max_par_enseignant": 3)", "3", R"("hp": -100)",
         "'hp' de l'enseignant 'A' ne peut pas être négatif : -100.0"},
        {R"("heures": 4.5, "groupes": 4, "max_par_enseignant": 3)", "3",
         R"("hp": "18", "hsa": "-0,5")",
         "'hsa' de l'enseignant 'A' ne peut pas être négatif : -0.5"},
        {R"("heures": -1, "groupes": -4, "max_par_enseignant": 3)", "-2", R"("hp": -100)",
         "'heures' du niveau '6e' ne peut pas être négatif : -1.0"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.erreur);
        charger(std::string(R"({"niveaux": [
            {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
            {"nom": "6e", )") +
                c.niveau + R"(}], "nb_niveaux_max_global": )" + c.globale +
                R"(, "enseignants_liste": ["B", "A"],
            "enseignants": {"B": {"hp": 18}, "A": {)" +
                c.entree + "}}}");
        preparer(etat().enseignants);
        EXPECT_EQ(erreur_de([&] { chercher(); }), c.erreur);
        EXPECT_EQ(erreur_de([&] { simple::rechercher_solutions(contraintes, souhaits, limites); }),
                  c.erreur);
    }
}

// The generation of the teachers' assignments is bounded: its steps per teacher and the
// memory of the assignments the search keeps. Shown with tiny limits on the three-solution
// department.
TEST_F(Recherche, LimitesDeLaGeneration) {
    EXPECT_EQ(chercher().size(), 3u);
    moteur::LimitesRecherche etapes;
    etapes.generation.etapes = 2;
    EXPECT_EQ(erreur_de([&] { chercher(std::nullopt, etapes); }),
              "Trop de répartitions à examiner pour un enseignant : corrigez les heures ou le "
              "maximum par enseignant des niveaux, ou ajoutez des contraintes.");
    moteur::LimitesRecherche memoire;
    memoire.generation.octets = 300;  // a few assignments of two levels
    EXPECT_EQ(erreur_de([&] { chercher(std::nullopt, memoire); }),
              "Trop de répartitions possibles à garder en mémoire pour les enseignants (plus de "
              "1 Mo) : corrigez les heures ou le maximum par enseignant des niveaux, ou ajoutez "
              "des contraintes.");
    memoire.generation.octets = 10'000;
    EXPECT_EQ(chercher(std::nullopt, memoire).size(), 3u);
}

// The count's work is bounded too: beyond its limits (steps through the tables, memory of the
// tables) the search is refused; within them it counts as usual. Shown with small limits on a
// modest department, through both ways of gathering the tables.
TEST(Comptage, LimitesDuTravail) {
    const auto donnees = departement_libre;
    struct Cas {
        const char* quoi;
        int enseignants, niveaux, groupes;
    } cas[] = {
        {"fenêtres", 30, 2, 100},
        {"hachage", 30, 1, 200},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const auto d = donnees(c.enseignants, c.niveaux, c.groupes);
        EXPECT_GT(moteur::construire_liste_solutions(d).size(), 0u);
        const std::string etapes = erreur_de(
            [&] { moteur::construire_liste_solutions(d, {.etapes = 10'000, .octets = 1 << 30}); });
        EXPECT_EQ(etapes,
                  "Recherche trop vaste pour être menée à bien (plus de 10000 étapes de calcul) : "
                  "ajoutez des contraintes ou vérifiez les groupes et les maxima des niveaux.");
        const std::string memoire = erreur_de([&] {
            moteur::construire_liste_solutions(d, {.etapes = 1'000'000'000, .octets = 1 << 10});
        });
        EXPECT_NE(memoire.find("Mo de mémoire"), std::string::npos) << memoire;
    }
}
