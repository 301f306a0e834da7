// `resoudre` beyond the exact count, run in-process with the count's budget lowered to one step:
// the delivered department (26 772 solutions) then takes the depth-first search and its
// estimate, as a lycée team too vast to count does with the ordinary budget, in milliseconds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/arguments.h"
#include "cli/commandes.h"
#include "cli/dossier_cli.h"
#include "cli/resoudre.h"
#include "support/classeur.h"
#include "support/departements.h"
#include "support/fichiers.h"
#include "support/texte_pdf.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

using essais_cli::Resultat;

const char* const ESTIMATION = "nombre exact hors de portée — environ ";

class HorsDePortee : public essais_cli::DossierCli {
  protected:
    // `resoudre` with these arguments; beyond the exact count unless `exact`, which runs it with
    // the ordinary budget.
    static Resultat resoudre(const std::vector<std::string>& arguments, bool exact = false) {
        cli::OptionsResoudre options = cli::lire_options_resoudre(arguments);
        if (!exact) options.limites.budget_etapes = 1;
        return essais_cli::en_processus([&](std::ostream& sortie, std::ostream& erreurs) {
            return cli::resoudre(options, sortie, erreurs);
        });
    }
};

std::string premiere_ligne(const std::string& texte) { return texte.substr(0, texte.find('\n')); }

}  // namespace

// The count is null with a positive estimate of the right order of magnitude; the solutions
// are the first ones in canonical order, the same as the exact count lists.
TEST_F(HorsDePortee, JsonNullEstimationEtPremieresSolutions) {
    const auto r = resoudre({livre(), "--json", "--limite", "40"});
    ASSERT_EQ(r.code, cli::SUCCES) << r.erreurs;
    EXPECT_TRUE(r.erreurs.empty());
    EXPECT_EQ(r.sortie.rfind("{\"nombre_solutions\": null, \"estimation_nombre_solutions\": ", 0),
              0u)
        << premiere_ligne(r.sortie);
    const Json resultat = Json::parse(r.sortie);
    ASSERT_TRUE(resultat["estimation_nombre_solutions"].is_number());
    const double estimation = resultat["estimation_nombre_solutions"].get<double>();
    EXPECT_GT(estimation, 26772.0 / 10);
    EXPECT_LT(estimation, 26772.0 * 10);

    const Json exacte = Json::parse(resoudre({livre(), "--json", "--limite", "40"}, true).sortie);
    EXPECT_EQ(exacte["nombre_solutions"], 26772);
    EXPECT_FALSE(exacte.contains("estimation_nombre_solutions"));
    EXPECT_EQ(resultat["solutions"], exacte["solutions"]);
    EXPECT_EQ(resultat["solutions"].size(), 40u);
}

// Text mode says the count is out of reach and gives the estimate, then the first solutions.
TEST_F(HorsDePortee, TexteDitLEstimation) {
    const auto r = resoudre({livre()});
    ASSERT_EQ(r.code, cli::SUCCES) << r.erreurs;
    const std::string ligne = premiere_ligne(r.sortie);
    EXPECT_EQ(ligne.rfind(ESTIMATION, 0), 0u) << ligne;
    EXPECT_TRUE(ligne.ends_with(" solutions (estimation)")) << ligne;
    EXPECT_NE(r.sortie.find("\nSolution 5\n"), std::string::npos);
    EXPECT_EQ(r.sortie.find("\nSolution 6\n"), std::string::npos);
    EXPECT_TRUE(r.sortie.ends_with("\n(autres solutions non affichées ; voir --limite)\n"))
        << r.sortie;
    // Everything of the exact output but the count.
    const auto exacte = resoudre({livre()}, true);
    EXPECT_EQ(premiere_ligne(exacte.sortie), "26772 solution(s) trouvée(s)");
    const auto solutions = [](const std::string& t) {
        return t.substr(t.find('\n'), t.find("\n(") - t.find('\n'));
    };
    EXPECT_EQ(solutions(r.sortie), solutions(exacte.sortie));
}

// A search that ends among the solutions looked for knows its count: it is written exactly.
TEST_F(HorsDePortee, RechercheTermineeDonneLeNombreExact) {
    const std::string doc = document("ab.json", departements::A_ET_B);
    const auto texte = resoudre({doc});
    ASSERT_EQ(texte.code, cli::SUCCES) << texte.erreurs;
    EXPECT_EQ(premiere_ligne(texte.sortie), "3 solution(s) trouvée(s)");
    EXPECT_EQ(texte.sortie, resoudre({doc}, true).sortie);
    const auto json = resoudre({doc, "--json", "--limite", "3"});
    EXPECT_EQ(Json::parse(json.sortie)["nombre_solutions"], 3);
}

// The synthesis gives the numbers of groups found per cell, and whether the others were ruled
// out: never a number the exact synthesis does not have, all of them when determined.
TEST_F(HorsDePortee, SyntheseParValeurs) {
    const auto r = resoudre({livre(), "--json", "--limite", "0", "--synthese"});
    ASSERT_EQ(r.code, cli::SUCCES) << r.erreurs;
    const Json synthese = Json::parse(r.sortie)["synthese"];
    const Json exacte = Json::parse(
        resoudre({livre(), "--json", "--limite", "0", "--synthese"}, true).sortie)["synthese"];
    ASSERT_EQ(synthese.size(), exacte.size());
    for (const auto& [enseignant, niveaux] : synthese.items()) {
        for (const auto& [niveau, cellule] : niveaux.items()) {
            SCOPED_TRACE(enseignant + " " + niveau);
            ASSERT_EQ(cellule.size(), 2u);
            ASSERT_TRUE(cellule["determine"].is_boolean());
            std::set<std::int64_t> possibles;
            for (const auto& [groupes, nombre] : exacte[enseignant][niveau]["solutions"].items())
                possibles.insert(std::stoll(groupes));
            const auto valeurs = cellule["valeurs"].get<std::vector<std::int64_t>>();
            EXPECT_TRUE(std::is_sorted(valeurs.begin(), valeurs.end()));
            for (const auto v : valeurs) EXPECT_TRUE(possibles.contains(v)) << v;
            if (cellule["determine"].get<bool>()) {
                EXPECT_EQ(std::set<std::int64_t>(valeurs.begin(), valeurs.end()), possibles);
            }
        }
    }
    // The same, readably: the numbers found per cell, runs as their ends, "*" when forced.
    const auto texte = resoudre({livre(), "--limite", "0", "--synthese"});
    ASSERT_EQ(texte.code, cli::SUCCES) << texte.erreurs;
    EXPECT_NE(texte.sortie.find("\nSynthèse (groupes possibles par enseignant et niveau ; * : "
                                "imposé)\n  Enseignant     6e        5e        4e     3e\n"
                                "  Martin      0, 2       0–3       0–3    0–2\n"),
              std::string::npos)
        << texte.sortie;
    EXPECT_NE(texte.sortie.find("\n  Moreau      0, 2   0, 2, 3   0, 2, 3      0*\n"),
              std::string::npos);
    EXPECT_EQ(texte.sortie.find("Solutions par nombre de groupes"), std::string::npos);
}

// Pins are searched: the pinned solutions are the exact pinned set's first ones.
TEST_F(HorsDePortee, FixerFonctionne) {
    const std::vector<std::string> arguments{livre(), "--json",  "--limite",
                                             "25",    "--fixer", "Martin:5e=2"};
    const auto r = resoudre(arguments);
    ASSERT_EQ(r.code, cli::SUCCES) << r.erreurs;
    const Json resultat = Json::parse(r.sortie);
    EXPECT_TRUE(resultat["nombre_solutions"].is_null());
    ASSERT_EQ(resultat["solutions"].size(), 25u);
    for (const auto& solution : resultat["solutions"]) EXPECT_EQ(solution["Martin"]["5e"], 2);
    EXPECT_EQ(resultat["solutions"], Json::parse(resoudre(arguments, true).sortie)["solutions"]);
}

// Sorting and the explanation need the exact count: refused with the reason and the levels
// whose constraints would bring the department within reach; nothing is written on the output.
TEST_F(HorsDePortee, TriEtExplicationRefuses) {
    const struct {
        std::vector<std::string> arguments;
        const char* debut;
    } cas[] = {
        {{"--trier", "niveaux"}, "Erreur lors de la recherche : Le tri des solutions demande"},
        {{"--trier", "voeux,niveaux", "--json"},
         "Erreur lors de la recherche : Le tri des solutions demande"},
        {{"--expliquer"}, "Erreur lors de la recherche : L'explication demande"},
        {{"--expliquer", "--json", "--fixer", "Martin:5e=2"},
         "Erreur lors de la recherche : L'explication demande"},
        // The pinned set is empty at once, but removing the pin gives the whole search.
        {{"--expliquer", "--fixer", "Martin:5e=9"},
         "Erreur lors de la recherche : L'explication demande"},
    };
    for (const auto& c : cas) {
        std::vector<std::string> arguments{livre()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto r = resoudre(arguments);
        EXPECT_EQ(r.code, cli::ECHEC);
        EXPECT_TRUE(r.sortie.empty()) << r.sortie;
        EXPECT_EQ(r.erreurs.rfind(c.debut, 0), 0u) << r.erreurs;
        EXPECT_NE(r.erreurs.find(" le nombre exact des solutions, hors de portée pour ce "
                                 "département. Fixez des nombres de groupes ou limitez les "
                                 "niveaux de quelques enseignants (surtout en "),
                  std::string::npos)
            << r.erreurs;
        EXPECT_TRUE(r.erreurs.ends_with(" pour le ramener à portée.\n")) << r.erreurs;
    }
}

// --exact waits for the count: the ordinary output, whatever the budget.
TEST_F(HorsDePortee, ExactAttendLeCompte) {
    for (const char* mode : {"--json", "--synthese"}) {
        const std::vector<std::string> arguments{livre(), mode, "--limite", "3", "--exact"};
        const auto r = resoudre(arguments);
        ASSERT_EQ(r.code, cli::SUCCES) << r.erreurs;
        EXPECT_EQ(r.sortie, resoudre({livre(), mode, "--limite", "3"}, true).sortie);
    }
    EXPECT_NE(cli::texte_usage().find("\n  --exact               attend le nombre exact"),
              std::string::npos)
        << cli::texte_usage();
}

// A kept distribution that breaks no constraint is valid without a rank, and says why; one
// that breaks a constraint still says which.
TEST_F(HorsDePortee, RetenuesSansRang) {
    const Json premiere =
        Json::parse(resoudre({livre(), "--json", "--limite", "1"}, true).sortie)["solutions"][0];
    Json livre_json = Json::parse(support::lire_fichier(livre()));
    Json cassee = premiere;
    cassee["Martin"]["5e"] = cassee["Martin"]["5e"].get<int>() + 1;
    livre_json["repartitions_retenues"] =
        Json::array({{{"nom", "Proposition A"}, {"repartition", premiere}},
                     {{"nom", "Proposition B"}, {"repartition", cassee}}});
    const std::string doc = document("retenues.json", livre_json.dump(4));

    const auto json = resoudre({doc, "--json", "--limite", "0"});
    ASSERT_EQ(json.code, cli::SUCCES) << json.erreurs;
    const Json retenues = Json::parse(json.sortie)["retenues"];
    ASSERT_EQ(retenues.size(), 2u);
    EXPECT_EQ(retenues[0], Json::parse(R"({"nom": "Proposition A", "valide": true, "rang": null,
        "raison": "Son rang demande le nombre exact des solutions, hors de portée pour ce département."})"));
    EXPECT_EQ(retenues[1]["valide"], false);
    EXPECT_TRUE(retenues[1]["rang"].is_null());
    EXPECT_FALSE(retenues[1]["raison"].get<std::string>().empty());

    const auto texte = resoudre({doc, "--limite", "0"});
    EXPECT_NE(texte.sortie.find("\nRépartitions retenues :\n  Proposition A : solution, de rang "
                                "inconnu (nombre exact hors de portée)\n  Proposition B : ne "
                                "respecte plus les contraintes : "),
              std::string::npos)
        << texte.sortie;
}

// The reports and the printed pages say the count is out of reach with its estimate and hold
// as many solutions as they do for a count: the first ones found.
TEST_F(HorsDePortee, RapportsEtPdf) {
    const fs::path txt = dossier_ / "r.txt", csv = dossier_ / "r.csv", pdf = dossier_ / "r.pdf",
                   xlsx = dossier_ / "r.xlsx";
    const auto r = resoudre({livre(), "--limite", "2", "--texte", txt.string(), "--csv",
                             csv.string(), "--pdf", pdf.string(), "--xlsx", xlsx.string()});
    ASSERT_EQ(r.code, cli::SUCCES) << r.erreurs;

    const std::string texte = support::lire_fichier(txt);
    EXPECT_NE(texte.find("Nombre total de solutions : " + std::string(ESTIMATION)),
              std::string::npos);
    EXPECT_NE(texte.find(" solutions (estimation)\n\nAffichage des 50 premières solutions "
                         "trouvées\n\n--- Solution 1 ---\n"),
              std::string::npos);
    EXPECT_NE(texte.find("--- Solution 50 ---"), std::string::npos);
    EXPECT_EQ(texte.find("--- Solution 51 ---"), std::string::npos);
    EXPECT_TRUE(texte.ends_with("\n... autres solutions non affichées\n"));

    const std::string tableur = support::lire_fichier(csv);
    EXPECT_NE(tableur.find("Nombre total de solutions," + std::string(ESTIMATION)),
              std::string::npos)
        << tableur.substr(0, 2000);
    EXPECT_NE(tableur.find("Affichage des 1000 premières solutions trouvées"), std::string::npos);
    EXPECT_NE(tableur.find("SOLUTION 1000"), std::string::npos);
    EXPECT_EQ(tableur.find("SOLUTION 1001"), std::string::npos);

    const std::string pages = essais_pdf::texte(pdf);
    EXPECT_NE(pages.find("Répartition n° 1\nNombre exact hors de portée — environ "),
              std::string::npos)
        << pages;
    EXPECT_NE(pages.find("Répartition n° 2\n"), std::string::npos);
    EXPECT_EQ(pages.find("Répartition n° 3"), std::string::npos);

    const auto feuilles = essais_classeur::lire(xlsx);
    ASSERT_EQ(feuilles.size(), 3u);
    const std::string titre = feuilles[0].cellules.at("A2").valeur;
    EXPECT_EQ(titre.rfind("Répartition n° 1 (" + std::string(ESTIMATION), 0), 0u) << titre;
}
