// horalis-cli run as a separate program: exit codes, messages and outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "outils_cli.h"
#include "support/classeur.h"
#include "support/departements.h"
#include "support/fichiers.h"
#include "support/texte_pdf.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

using departements::a_et_b;

std::string premiere_ligne(const std::string& texte) { return texte.substr(0, texte.find('\n')); }

}  // namespace

TEST_F(Cli, DocumentLivreEnTexte) {
    const auto r = executer({"resoudre", livre()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(premiere_ligne(r.sortie), "26772 solution(s) trouvée(s)");
    EXPECT_NE(r.sortie.find("Solution 5\n"), std::string::npos);
    EXPECT_EQ(r.sortie.find("Solution 6\n"), std::string::npos);
    EXPECT_NE(r.sortie.find("  Enseignant  6e  5e  4e  3e  Heures\n"), std::string::npos);
    EXPECT_TRUE(r.erreurs.empty());
    EXPECT_EQ(premiere_ligne(executer({"resoudre", livre(), "--limite", "0"}).sortie),
              "26772 solution(s) trouvée(s)");
}

// The first solutions of the delivered department, streamed as JSON: distinct, in canonical
// order, and each one honours the department's rules. (The benchmark compares the whole list
// with the plain search.)
TEST_F(Cli, DocumentLivreEnJson) {
    const auto r = executer({"resoudre", livre(), "--json", "--limite", "2000"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const Json resultat = Json::parse(r.sortie);
    ASSERT_EQ(resultat["nombre_solutions"], 26772);
    const Json& solutions = resultat["solutions"];
    ASSERT_EQ(solutions.size(), 2000u);
    const std::vector<std::string> noms{"Dubois", "Fournier", "Girard", "Lefèvre",
                                        "Martin", "Moreau",   "Roux"};
    const std::vector<std::string> niveaux{"6e", "5e", "4e", "3e"};
    const std::vector<int> effectifs{8, 8, 7, 7};
    std::vector<int> precedente;
    for (const auto& sol : solutions) {
        std::vector<std::string> cles;
        std::vector<int> rang;
        std::vector<int> couverts(4, 0);
        for (const auto& [nom, grp] : sol.items()) {
            cles.push_back(nom);
            std::vector<std::string> ordre;
            for (const auto& [niveau, c] : grp.items()) ordre.push_back(niveau);
            ASSERT_EQ(ordre, niveaux);
            for (int n = 0; n < 4; ++n) {
                rang.push_back(grp[niveaux[n]]);
                couverts[n] += grp[niveaux[n]].get<int>();
            }
        }
        ASSERT_EQ(cles, noms);
        ASSERT_EQ(couverts, effectifs);
        ASSERT_LT(precedente, rang);  // strictly ascending: distinct and canonical
        precedente = rang;
        EXPECT_GE(sol["Fournier"]["6e"], 1);  // wished level
        EXPECT_EQ(sol["Moreau"]["3e"], 0);    // max 0
        EXPECT_EQ(sol["Girard"]["6e"], 0);    // max 0
        EXPECT_LE(sol["Dubois"]["5e"], 2);    // max 2
        int niveaux_moreau = 0;
        for (const auto& n : niveaux) niveaux_moreau += sol["Moreau"][n].get<int>() > 0;
        EXPECT_LE(niveaux_moreau, 2);
        // Girard: exactly 20 h (HSA 0).
        const double heures_girard =
            5.5 * sol["Girard"]["6e"].get<int>() +
            4.0 * (sol["Girard"]["5e"].get<int>() + sol["Girard"]["4e"].get<int>() +
                   sol["Girard"]["3e"].get<int>());
        EXPECT_EQ(heures_girard, 20.0);
    }
}

TEST_F(Cli, JsonLimite) {
    const auto r = executer({"resoudre", document("ab.json", a_et_b()), "--json", "--limite=2"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const Json attendu = Json::parse(R"({"nombre_solutions": 3, "solutions": [
        {"A": {"6e": 1, "5e": 3}, "B": {"6e": 3, "5e": 1}},
        {"A": {"6e": 2, "5e": 2}, "B": {"6e": 2, "5e": 2}}]})");
    EXPECT_EQ(Json::parse(r.sortie), attendu);
}

// The rows are read from the document's teacher entries as the constraints window reads them.
TEST_F(Cli, ContraintesDuDocument) {
    struct Cas {
        const char* quoi;
        std::string entree_a;
        int attendu;
    } cas[] = {
        {"sans contrainte", "", 3},
        {"max 1 en 6e", R"("niveaux": {"6e": {"max": "1", "fixe": false}})", 1},
        {"exactement 2 en 6e", R"("niveaux": {"6e": {"max": "2", "fixe": true}})", 1},
        {"niveau souhaité absent", R"("niveau_souhait": "2nde")", 0},
        {"niveau souhaité 5e", R"("niveau_souhait": "5e")", 3},
        // A limit of 1 is below the smallest kept (2): the window's maximum applies.
        {"un seul niveau", R"("nb_niveaux_max": "1")", 3},
        {"max vide coché", R"("niveaux": {"6e": {"max": "", "fixe": true}})", 3},
    };
    for (const auto& c : cas) {
        const auto r = executer(
            {"resoudre", document("ab.json", a_et_b(c.entree_a)), "--json", "--limite", "0"});
        ASSERT_EQ(r.code, 0) << c.quoi << " : " << r.erreurs;
        EXPECT_EQ(Json::parse(r.sortie)["nombre_solutions"], c.attendu) << c.quoi;
    }
}

// A listed teacher without entry gets a row "18" / "0", and the synchronisation gives it a
// record: it must then teach exactly 18 h (without record it could take 4 or 5 groups).
TEST_F(Cli, EnseignantSansEntreeSynchronise) {
    const auto r = executer({"resoudre", document("x.json", R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 6, "max_par_enseignant": 5}],
      "enseignants_liste": ["X", "Y"],
      "enseignants": {"Y": {"hp": "4.5", "hsa": "4.5"}}})"),
                             "--json"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(
        Json::parse(r.sortie),
        Json::parse(R"({"nombre_solutions": 1, "solutions": [{"X": {"6e": 4}, "Y": {"6e": 2}}]})"));
}

TEST_F(Cli, AucuneSolution) {
    const auto doc = document("ab.json", a_et_b(R"("niveau_souhait": "2nde")"));
    auto r = executer({"resoudre", doc});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "0 solution(s) trouvée(s)\n");
    r = executer({"resoudre", doc, "--json"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Json::parse(r.sortie), Json::parse(R"({"nombre_solutions": 0, "solutions": []})"));
}

// With --expliquer, an empty search also says why and which single changes would give
// solutions; a search with solutions, or one refused by the hours rule, is written as before.
TEST_F(Cli, Expliquer) {
    const auto maxima = document("maxima.json", a_et_b(R"("niveaux": {"6e": {"max": "1",
        "fixe": false}})"));
    auto r = executer({"resoudre", maxima, "--json", "--expliquer"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie), Json::parse(R"({"nombre_solutions": 1, "solutions": [
        {"A": {"6e": 1, "5e": 3}, "B": {"6e": 3, "5e": 1}}]})"));

    // Both at most one group of 6e.
    const std::string deux_maxima = R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
      "enseignants_liste": ["A", "B"],
      "enseignants": {
        "A": {"hp": "18", "hsa": "0", "niveaux": {"6e": {"max": "1", "fixe": false}}},
        "B": {"hp": "18", "hsa": "0", "niveaux": {"6e": {"max": "1", "fixe": true}}}}})";
    r = executer({"resoudre", document("deux.json", deux_maxima), "--json", "--expliquer"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // After the solutions, in the same object.
    EXPECT_NE(r.sortie.find("\"solutions\": [], \"explication\": {\"causes\":[{\"message\":"),
              std::string::npos)
        << r.sortie;
    EXPECT_EQ(Json::parse(r.sortie), Json::parse(R"json({"nombre_solutions": 0, "solutions": [],
      "explication": {
        "causes": [
          {"message": "Le niveau 6e a 4 groupes, mais les enseignants ne peuvent en prendre que 2 au plus ensemble.",
           "niveau": "6e"},
          {"message": "Le niveau 5e n'a que 4 groupes, mais les minimums (A au moins 3 avec ses autres contraintes et B au moins 3 avec ses autres contraintes) en demandent au moins 6.",
           "niveau": "5e"}],
        "assouplissements": [
          {"type": "max", "enseignant": "A", "niveau": "6e", "valeur": null,
           "message": "lever la limite de 1 groupe de 6e pour A", "nombre_solutions": 1},
          {"type": "max", "enseignant": "B", "niveau": "6e", "valeur": null,
           "message": "laisser libre le nombre de groupes de 6e de B (fixé à 1)", "nombre_solutions": 1}]}})json"));

    // A at 17 h: one hour of HSA, or a service of 18 h, and A takes 18 h.
    const std::string heures = R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
      "enseignants_liste": ["A", "B"],
      "enseignants": {"A": {"hp": "17", "hsa": "0"}, "B": {"hp": "18", "hsa": "1"}}})";
    const auto doc = document("heures.json", heures);
    r = executer({"resoudre", doc, "--expliquer"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie,
              "0 solution(s) trouvée(s)\n"
              "\n"
              "Pourquoi ?\n"
              "  - Aucune combinaison de groupes (4.5 h) ne fait exactement les 17.0 h de A "
              "(HP 17.0, HSA 0.0).\n"
              "\n"
              "Pour obtenir des solutions, il suffirait de :\n"
              "  - porter les HSA de A à 1 h : 3 solution(s)\n"
              "  - passer le service de A à 18 h : 3 solution(s)\n");
    r = executer({"resoudre", doc, "--expliquer", "--json"});
    const Json explication = Json::parse(r.sortie)["explication"];
    EXPECT_EQ(explication["causes"][0]["enseignant"], "A");
    EXPECT_EQ(explication["assouplissements"], Json::parse(R"([
        {"type": "hsa", "enseignant": "A", "valeur": 1.0,
         "message": "porter les HSA de A à 1 h", "nombre_solutions": 3},
        {"type": "hp", "enseignant": "A", "valeur": 18.0,
         "message": "passer le service de A à 18 h", "nombre_solutions": 3}])"));
    EXPECT_EQ(executer({"resoudre", doc}).sortie, "0 solution(s) trouvée(s)\n");

    // A wished level that no level bears: dropping it is the change.
    r = executer({"resoudre", document("souhait.json", a_et_b(R"("niveau_souhait": "2nde",
        "nb_niveaux_max": "3")")),
                  "--expliquer"});
    EXPECT_EQ(r.sortie.substr(r.sortie.find("Pourquoi")),
              "Pourquoi ?\n"
              "  - Le niveau souhaité de A (2nde) n'est pas un niveau du département.\n"
              "\n"
              "Pour obtenir des solutions, il suffirait de :\n"
              "  - retirer le niveau souhaité de A (2nde) : 3 solution(s)\n");

    // Neither teacher can take the level it wishes: no single change is enough, two are.
    const std::string deux_souhaits = R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
      "enseignants_liste": ["A", "B"],
      "enseignants": {"A": {"hp": "18", "hsa": "0", "niveau_souhait": "2nde"},
                      "B": {"hp": "18", "hsa": "0", "niveau_souhait": "1re"}}})";
    r = executer({"resoudre", document("souhaits.json", deux_souhaits), "--expliquer"});
    EXPECT_EQ(r.sortie.substr(r.sortie.find("Pourquoi")),
              "Pourquoi ?\n"
              "  - Le niveau souhaité de A (2nde) n'est pas un niveau du département.\n"
              "  - Le niveau souhaité de B (1re) n'est pas un niveau du département.\n"
              "\n"
              "Aucun changement isolé ne suffit ; il suffirait de deux changements à la fois :\n"
              "  - retirer le niveau souhaité de A (2nde) et retirer le niveau souhaité de B "
              "(1re) : 3 solution(s)\n");
    r = executer({"resoudre", document("souhaits.json", deux_souhaits), "--expliquer", "--json"});
    EXPECT_EQ(Json::parse(r.sortie)["explication"]["assouplissements"], Json::parse(R"json([
        {"type": "paire", "changements": [
           {"type": "niveau_souhait", "enseignant": "A",
            "message": "retirer le niveau souhaité de A (2nde)", "nombre_solutions": 0},
           {"type": "niveau_souhait", "enseignant": "B",
            "message": "retirer le niveau souhaité de B (1re)", "nombre_solutions": 0}],
         "message": "retirer le niveau souhaité de A (2nde) et retirer le niveau souhaité de B (1re)",
         "nombre_solutions": 3}])json"));

    // The hours rule refuses as before.
    const std::string refus = R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 5, "max_par_enseignant": 3}],
      "enseignants_liste": ["A"], "enseignants": {"A": {"hp": "18", "hsa": "0"}}})";
    r = executer({"resoudre", document("refus.json", refus), "--json", "--expliquer"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.sortie.empty());
    EXPECT_EQ(r.erreurs.rfind("Impossible de lancer la recherche : ", 0), 0u) << r.erreurs;
}

TEST_F(Cli, EchecsCode1) {
    struct Cas {
        const char* quoi;
        std::string texte;  // empty: no file at all
        std::string message;
    } cas[] = {
        {"fichier absent", "", "Erreur lors du chargement : "},
        {"pas du JSON", "{ pas du json", "Erreur lors du chargement : "},
        {"niveau sans groupes",
         R"({"niveaux": [{"nom": "6e", "heures": 4.5, "max_par_enseignant": 3}]})",
         "Erreur lors du chargement : 'groupes'\n"},
        {"max illisible", a_et_b(R"("niveaux": {"5e": {"max": "2.5", "fixe": false}})"),
         "Pour A - 5e : veuillez entrer un nombre valide.\n"},
        {"max négatif", a_et_b(R"("niveaux": {"6e": {"max": "-1", "fixe": false}})"),
         "Pour A - 6e : max doit être >= 0\n"},
        {"heures incompatibles", R"({"niveaux": [
            {"nom": "6e", "heures": 4.5, "groupes": 5, "max_par_enseignant": 3},
            {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
          "enseignants_liste": ["A", "B"],
          "enseignants": {"A": {"hp": "18", "hsa": "0"}, "B": {"hp": "18", "hsa": "0"}}})",
         "Impossible de lancer la recherche : le total des heures des niveaux n'est pas "
         "compatible avec le total HP+HSA des enseignants.\n\nTotal niveaux : 40.5h\n"
         "Total HP : 36.0h\nTotal HSA : 0.0h\nTotal max : 36.0h\n"},
        // Without a level the window builds no row: the totals are 0 and the rule refuses.
        {"aucun niveau",
         R"({"niveaux": [], "enseignants_liste": ["A"], "enseignants": {"A": {"hp": "0", "hsa": "2"}}})",
         "Impossible de lancer la recherche : le total des heures des niveaux n'est pas "
         "compatible avec le total HP+HSA des enseignants.\n\nTotal niveaux : 0.0h\n"
         "Total HP : 0.0h\nTotal HSA : 0.0h\nTotal max : 0.0h\n"},
        // Filling the rows is part of opening the document.
        {"limite globale en texte",
         R"({"niveaux": [{"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 4}],
          "nb_niveaux_max_global": "trois",
          "enseignants_liste": ["A"], "enseignants": {"A": {"hp": "18"}}})",
         "Erreur lors du chargement : 'nb_niveaux_max_global' n'est pas un nombre entier\n"},
        {"répartition d'un seul bloc", a_et_b(R"("contrainte_repartition": [9.0])"),
         "Erreur lors du chargement : 'contrainte_repartition' de l'enseignant 'A' doit être une "
         "paire d'heures (deux nombres) : [9.0]\n"},
        {"heures d'un niveau en texte", R"({"niveaux": [
            {"nom": "6e", "heures": "5.5", "groupes": 0, "max_par_enseignant": 3},
            {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
          "enseignants_liste": ["A"], "enseignants": {"A": {"hp": "18"}}})",
         "Erreur lors de la recherche : 'heures' du niveau '6e' n'est pas un nombre\n"},
    };
    for (const auto& c : cas) {
        const std::string chemin =
            c.texte.empty() ? (dossier_ / "absent.json").string() : document("doc.json", c.texte);
        const auto r = executer({"resoudre", chemin});
        EXPECT_EQ(r.code, 1) << c.quoi;
        EXPECT_TRUE(r.sortie.empty()) << c.quoi;
        EXPECT_EQ(r.erreurs.substr(0, c.message.size()), c.message) << c.quoi << " : " << r.erreurs;
    }
}

TEST_F(Cli, ErreursDUsageCode2) {
    const auto doc = document("ab.json", a_et_b());
    const std::vector<std::vector<std::string>> cas = {
        {},
        {"inconnue"},
        {"resoudre"},
        {"resoudre", doc, "--limite"},
        {"resoudre", doc, "--limite", "-1"},
        {"resoudre", doc, "--limite", "deux"},
        {"resoudre", doc, "--inconnue"},
        {"resoudre", doc, doc},
        {"resoudre", doc, "--json=oui"},
    };
    for (const auto& arguments : cas) {
        const auto r = executer(arguments);
        std::string ligne;
        for (const auto& a : arguments) ligne += a + " ";
        EXPECT_EQ(r.code, 2) << ligne;
        EXPECT_EQ(r.erreurs.rfind("Erreur : ", 0), 0u) << ligne;
        EXPECT_NE(r.erreurs.find("Utilisation : horalis-cli resoudre FICHIER.json"),
                  std::string::npos)
            << ligne;
        EXPECT_TRUE(r.sortie.empty()) << ligne;
    }
    const auto aide = executer({"--help"});
    EXPECT_EQ(aide.code, 0);
    EXPECT_NE(aide.sortie.find("--limite N"), std::string::npos);
}

// The program itself gives each outcome its exit code and writes where the in-process runs
// above write.
TEST_F(Cli, CodesDeSortieDuProgramme) {
    const auto doc = document("ab.json", a_et_b());
    const struct {
        std::vector<std::string> arguments;
        int code;
    } cas[] = {
        {{"resoudre", doc}, cli::SUCCES},
        {{"resoudre", (dossier_ / "absent.json").string()}, cli::ECHEC},
        {{"resoudre", doc, "--limite", "deux"}, cli::USAGE},
    };
    for (const auto& c : cas) {
        const auto lance = lancer(c.arguments);
        EXPECT_EQ(lance.code, c.code) << c.arguments.back();
        const auto en_processus = executer(c.arguments);
        EXPECT_EQ(lance.code, en_processus.code) << c.arguments.back();
        EXPECT_EQ(lance.sortie, en_processus.sortie) << c.arguments.back();
        EXPECT_EQ(lance.erreurs, en_processus.erreurs) << c.arguments.back();
    }
}

TEST_F(Cli, RapportsTexteEtCsv) {
    const fs::path texte = dossier_ / "rapport.txt", csv = dossier_ / "rapport.csv";
    const auto r =
        executer({"resoudre", livre(), "--texte", texte.string(), "--csv=" + csv.string()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const std::string rapport = support::lire_fichier(texte);
    EXPECT_NE(rapport.find("Établissement : Collège Jean Moulin\nMatière : Mathématiques\n"),
              std::string::npos);
    EXPECT_NE(rapport.find("Nombre total de solutions : 26772\n"), std::string::npos);
    EXPECT_NE(rapport.find("... 26722 autres solutions non affichées"), std::string::npos);
    const std::string tableur = support::lire_fichier(csv);
    EXPECT_EQ(tableur.rfind("\xEF\xBB\xBFHORALIS - EXPORT CSV\r\n", 0), 0u);
    EXPECT_NE(tableur.find("SOLUTION 1000\r\n"), std::string::npos);

    // A report that cannot be written: exit 1 with the French message.
    const auto echec = executer({"resoudre", livre(), "--texte", (texte / "dessous.txt").string()});
    EXPECT_EQ(echec.code, 1);
    EXPECT_EQ(echec.erreurs.rfind("Erreur lors de l'export : ", 0), 0u) << echec.erreurs;
}

// The printed pages, written with no display at all.
TEST_F(Cli, PdfSansAffichage) {
    const auto doc = document("ab.json", a_et_b());
    const fs::path pdf = dossier_ / "répartition.pdf";
    const std::string sans_affichage = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    auto r = lancer({"resoudre", doc, "--pdf", pdf.string()}, sans_affichage);
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.sortie, executer({"resoudre", doc}).sortie);
    EXPECT_EQ(essais_pdf::info(pdf, "Pages"), "1");
    const std::string premiere = essais_pdf::texte(pdf);
    EXPECT_EQ(premiere.substr(premiere.find("Enseignant")),
              "Enseignant 6e 5e Total NbNiv\n"
              "A 1 3 18.0h ✔ 2\n"
              "B 3 1 18.0h ✔ 2\n"
              "Effectifs 4 4\n"
              "Attendu 4 4\n"
              "\f");
    EXPECT_EQ(premiere.substr(0, premiere.find('\n')), "Répartition n° 1 sur 3");

    // --limite sets the number of pages; the list ends first at 3.
    const std::pair<const char*, const char*> limites[] = {{"2", "2"}, {"10", "3"}};
    for (const auto& [limite, pages] : limites) {
        r = lancer({"resoudre", doc, "--pdf=" + pdf.string(), "--limite", limite}, sans_affichage);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(essais_pdf::info(pdf, "Pages"), pages) << limite;
        const std::string texte = essais_pdf::texte(pdf);
        EXPECT_NE(texte.find("Répartition n° " + std::string(pages) + " sur 3\n"),
                  std::string::npos);
        EXPECT_NE(texte.find("A 2 2 18.0h ✔ 2\nB 2 2 18.0h ✔ 2\n"), std::string::npos);
    }
}

TEST_F(Cli, PdfImpossible) {
    const auto doc = document("ab.json", a_et_b());
    const auto ancien = document("ancien.pdf", "ancien");
    // The parent of the path is a regular file: nothing written, the earlier file untouched.
    auto r = executer({"resoudre", doc, "--pdf", doc + "/sortie.pdf"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs.rfind("Erreur lors de l'export : ", 0), 0u) << r.erreurs;
    EXPECT_EQ(support::lire_fichier(ancien), "ancien");

    r = executer({"resoudre", doc, "--pdf"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.erreurs.find("--pdf attend une valeur (FICHIER.pdf)"), std::string::npos)
        << r.erreurs;
}

TEST_F(Cli, RapportEcritATraversUnLien) {
    // The report replaces the link's target, which keeps its permissions; the link stays.
    fs::create_directory(dossier_ / "rapports");
    const fs::path vrai = dossier_ / "rapports" / "dernier.txt", lien = dossier_ / "lien.txt";
    std::ofstream(vrai) << "ancien rapport";
    fs::permissions(vrai, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(fs::path("rapports") / "dernier.txt", lien);

    const auto r = executer({"resoudre", livre(), "--texte", lien.string()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_TRUE(fs::is_symlink(lien));
    EXPECT_NE(support::lire_fichier(vrai).find("Nombre total de solutions : 26772\n"),
              std::string::npos);
    EXPECT_EQ(fs::status(vrai).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dossier_ / "rapports"), fs::directory_iterator{}), 1);
}

// A listed teacher without an entry gets a row and then a record; the engine takes the teacher
// list before the search, so the reports list that teacher as the window's exports do.
TEST_F(Cli, EnseignantSansEntreeDansLesRapports) {
    const fs::path texte = dossier_ / "rapport.txt", csv = dossier_ / "rapport.csv";
    const auto r = executer({"resoudre", document("x.json", R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 6, "max_par_enseignant": 5}],
      "enseignants_liste": ["X", "Y"],
      "enseignants": {"Y": {"hp": "4.5", "hsa": "4.5"}}})"),
                             "--texte", texte.string(), "--csv", csv.string()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_NE(support::lire_fichier(texte).find("\nX :\n  Horaire : 18.0h\n"), std::string::npos)
        << support::lire_fichier(texte);
    EXPECT_NE(support::lire_fichier(csv).find("\r\nX,18.0h,Aucune\r\n"), std::string::npos);
}

// Numbers pasted with no-break spaces, and whole-valued decimals where integers are held,
// read as the window reads them.
TEST_F(Cli, EspacesInsecablesEtDecimauxEntiers) {
    const auto r = executer({"resoudre", document("ab.json", R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4.0, "max_par_enseignant": 3.0},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
      "nb_niveaux_max_global": 2.0,
      "enseignants_liste": ["A", "B"],
      "enseignants": {"A": {"hp": "18\u00A0", "hsa": "\u202F0"}, "B": {"hp": "18", "hsa": "0"}}})"),
                             "--json", "--limite", "0"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie)["nombre_solutions"], 3);
}

// 70 teachers of 4 h + 1 HSA share 315 groups of 1 h: each takes 4 or 5, and the solutions are
// the ways to choose the 35 who take 5, C(70, 35) = 112186277816662845432, beyond 64 bits. The
// count is written with all its digits everywhere, and JSON holds it as a plain integer.
TEST_F(Cli, NombreDeSolutionsDeVingtEtUnChiffres) {
    std::string liste, enseignants;
    for (int i = 0; i < 70; ++i) {
        const std::string nom = "\"P" + std::to_string(100 + i) + "\"";
        liste += (i ? ", " : "") + nom;
        enseignants += (i ? ", " : "") + nom + R"(: {"hp": "4", "hsa": "1"})";
    }
    const auto doc = document("grand.json", R"({"niveaux": [
        {"nom": "x", "heures": 1.0, "groupes": 315, "max_par_enseignant": 5}],
      "enseignants_liste": [)" + liste + R"(], "enseignants": {)" +
                                                enseignants + "}}");
    const fs::path texte = dossier_ / "rapport.txt", csv = dossier_ / "rapport.csv";

    auto r = executer({"resoudre", doc, "--texte", texte.string(), "--csv", csv.string()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(premiere_ligne(r.sortie), "112186277816662845432 solution(s) trouvée(s)");
    EXPECT_NE(r.sortie.find("\n(112186277816662845427 autre(s) solution(s) non affichée(s) ; "
                            "voir --limite)\n"),
              std::string::npos)
        << r.sortie;
    const std::string rapport = support::lire_fichier(texte);
    EXPECT_NE(rapport.find("Nombre total de solutions : 112186277816662845432\n"),
              std::string::npos);
    EXPECT_NE(rapport.find("... 112186277816662845382 autres solutions non affichées"),
              std::string::npos);
    const std::string tableur = support::lire_fichier(csv);
    EXPECT_NE(tableur.find("Nombre total de solutions,112186277816662845432\r\n"),
              std::string::npos);
    EXPECT_NE(tableur.find("... 112186277816662844432 autres solutions non affichées"),
              std::string::npos);

    r = executer({"resoudre", doc, "--json", "--limite", "1"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie.rfind("{\"nombre_solutions\": 112186277816662845432, \"solutions\": [", 0),
              0u)
        << r.sortie.substr(0, 80);
    // A JSON reader sees one integer token (nlohmann keeps it as a double beyond 64 bits).
    const Json lu = Json::parse(r.sortie);
    EXPECT_TRUE(lu["nombre_solutions"].is_number());
    EXPECT_DOUBLE_EQ(lu["nombre_solutions"].get<double>(), 112186277816662845432.0);
    ASSERT_EQ(lu["solutions"].size(), 1u);
    // The first solution in canonical order: the first 35 names take 4, the others 5.
    EXPECT_EQ(lu["solutions"][0]["P100"]["x"], 4);
    EXPECT_EQ(lu["solutions"][0]["P169"]["x"], 5);
}

namespace {

// Three levels of 4.5 h; A may take one group of overtime, C one or two groups, B exactly four:
// several solutions that differ in levels per teacher and in overtime.
std::string exemple_abc(const std::string& nom_c = "C") {
    return R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "4e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2}],
      "enseignants_liste": ["A", "B", ")" +
           nom_c + R"("],
      "enseignants": {"A": {"hp": "18", "hsa": "4.5"}, "B": {"hp": "18", "hsa": "0"},
                      ")" +
           nom_c + R"(": {"hp": "4.5", "hsa": "4.5"}}})";
}

const std::vector<std::string> NIVEAUX_ABC{"6e", "5e", "4e"};

// The criteria computed here from a solution of exemple_abc: levels with a group, and the
// square of the overtime in tenths of an hour.
std::int64_t critere_abc(const std::string& tri, const Json& solution) {
    std::int64_t total = 0;
    for (const auto& [nom, grp] : solution.items()) {
        int groupes = 0, niveaux = 0;
        for (const auto& n : NIVEAUX_ABC) {
            groupes += grp[n].get<int>();
            niveaux += grp[n].get<int>() > 0;
        }
        const std::int64_t hp = nom == "A" || nom == "B" ? 180 : 45;
        const std::int64_t e = 45 * groupes - hp;
        total += tri == "niveaux" ? niveaux : e * e;
    }
    return total;
}

}  // namespace

// Pins, sorting and synthesis of the command line against the whole list filtered, sorted and
// counted here.
TEST_F(Cli, FixerTrierSynthetiserEnJson) {
    const auto doc = document("abc.json", exemple_abc());
    const auto r = executer({"resoudre", doc, "--json"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const Json toutes = Json::parse(r.sortie)["solutions"];
    ASSERT_GT(toutes.size(), 4u);

    // Pins, alone and repeated: the pinned set in canonical order.
    for (const std::vector<std::string>& fixations :
         std::vector<std::vector<std::string>>{{"A:6e=2"}, {"A:6e=2", "C:4e=1"}, {"B:5e=0"}}) {
        std::vector<std::string> arguments{"resoudre", doc, "--json"};
        Json attendues = Json::array();
        for (const auto& s : toutes) {
            bool garde = true;
            for (const auto& f : fixations) {
                const auto deux_points = f.find(':'), egal = f.find('=');
                garde = garde && s[f.substr(0, deux_points)]
                                  [f.substr(deux_points + 1, egal - deux_points - 1)] ==
                                     std::stoi(f.substr(egal + 1));
            }
            if (garde) attendues.push_back(s);
        }
        for (const auto& f : fixations) arguments.insert(arguments.end(), {"--fixer", f});
        const auto epinglee = executer(arguments);
        ASSERT_EQ(epinglee.code, 0) << epinglee.erreurs;
        const Json resultat = Json::parse(epinglee.sortie);
        EXPECT_EQ(resultat["nombre_solutions"], attendues.size()) << fixations[0];
        EXPECT_EQ(resultat["solutions"], attendues) << fixations[0];
    }

    // Sorting: ascending criterion, ties in canonical order, "criteres" aligned; with a pin
    // and a limit as well.
    for (const std::string tri : {"niveaux", "equilibre"}) {
        std::vector<std::pair<std::int64_t, Json>> attendues;
        for (const auto& s : toutes)
            if (s["A"]["5e"] != 3) attendues.emplace_back(critere_abc(tri, s), s);
        std::stable_sort(attendues.begin(), attendues.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto triee = executer({"resoudre", doc, "--json", "--trier", tri, "--limite", "3",
                                     "--fixer=A:5e=2", "--fixer", "A:5e=2"});
        ASSERT_EQ(triee.code, 0) << triee.erreurs;
        const Json resultat = Json::parse(triee.sortie);
        // The same pin twice counts once.
        std::size_t avec_deux = 0;
        for (const auto& s : toutes) avec_deux += s["A"]["5e"] == 2;
        EXPECT_EQ(resultat["nombre_solutions"], avec_deux);
        ASSERT_EQ(resultat["solutions"].size(), 3u) << tri;
        ASSERT_EQ(resultat["criteres"].size(), 3u) << tri;
        std::vector<std::pair<std::int64_t, Json>> filtrees;
        for (const auto& [c, s] : attendues)
            if (s["A"]["5e"] == 2) filtrees.emplace_back(c, s);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(resultat["criteres"][i], filtrees[i].first) << tri << " " << i;
            EXPECT_EQ(resultat["solutions"][i], filtrees[i].second) << tri << " " << i;
        }
    }

    // Synthesis: teachers and levels in the engine's order, exact counts, values without
    // solution left out. Without --synthese or --trier the object is as before.
    const auto s = executer({"resoudre", doc, "--json", "--limite", "0", "--synthese"});
    ASSERT_EQ(s.code, 0) << s.erreurs;
    const Json synthese = Json::parse(s.sortie)["synthese"];
    std::vector<std::string> noms;
    for (const auto& [nom, cases] : synthese.items()) {
        noms.push_back(nom);
        std::vector<std::string> niveaux;
        for (const auto& [niveau, c] : cases.items()) {
            niveaux.push_back(niveau);
            std::map<int, int> comptes;
            for (const auto& sol : toutes) ++comptes[sol[nom][niveau].get<int>()];
            Json attendu = {{"min", comptes.begin()->first},
                            {"max", comptes.rbegin()->first},
                            {"solutions", Json::object()}};
            for (const auto& [groupes, nombre] : comptes)
                attendu["solutions"][std::to_string(groupes)] = nombre;
            EXPECT_EQ(c, attendu) << nom << " " << niveau;
        }
        EXPECT_EQ(niveaux, NIVEAUX_ABC);
    }
    EXPECT_EQ(noms, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(Json::parse(r.sortie).contains("synthese"));
    EXPECT_FALSE(Json::parse(r.sortie).contains("criteres"));
}

// A teacher's name may hold ':' and '=': the value is cut at the last '=' and then at the
// last ':'.
TEST_F(Cli, FixerUnNomAvecDeuxPointsEtEgal) {
    const auto doc = document("abc.json", exemple_abc("C:x=y"));
    const auto toutes = Json::parse(executer({"resoudre", doc, "--json"}).sortie);
    const auto r = executer({"resoudre", doc, "--json", "--fixer", "C:x=y:4e=2"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const Json resultat = Json::parse(r.sortie);
    ASSERT_GT(resultat["nombre_solutions"].get<int>(), 0);
    EXPECT_LT(resultat["nombre_solutions"], toutes["nombre_solutions"]);
    for (const auto& s : resultat["solutions"]) EXPECT_EQ(s["C:x=y"]["4e"], 2);
}

// A level's name may hold ':' too: the cut is the one that leaves a known teacher and a known
// level; a value that two cuts read so is refused, naming both readings.
TEST_F(Cli, FixerUnNiveauAvecDeuxPoints) {
    const auto departement = [&](const std::string& autre) {
        return document("niveaux.json", R"({"niveaux": [
            {"nom": "6e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2},
            {"nom": "x:6e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2}],
          "enseignants_liste": ["A", ")" + autre +
                                            R"("],
          "enseignants": {"A": {"hp": "9"}, ")" +
                                            autre + R"(": {"hp": "9"}}})");
    };
    auto r = executer({"resoudre", departement("B"), "--json", "--fixer", "A:x:6e=2"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie), Json::parse(R"({"nombre_solutions": 1, "solutions": [
        {"A": {"6e": 0, "x:6e": 2}, "B": {"6e": 2, "x:6e": 0}}]})"));

    r = executer({"resoudre", departement("A:x"), "--json", "--fixer", "A:x:6e=2"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.erreurs.rfind("Erreur : --fixer : \"A:x:6e=2\" se lit de deux façons : "
                              "enseignant 'A' et niveau 'x:6e' ou enseignant 'A:x' et niveau "
                              "'6e'.\n",
                              0),
              0u)
        << r.erreurs;
    EXPECT_TRUE(r.sortie.empty());
}

// Every pin holds: two numbers for the same teacher and level leave no solution, and the
// explanation then offers to remove either. Pins that leave nothing of a department with
// solutions are explained too.
TEST_F(Cli, FixationsContradictoiresExpliquees) {
    const auto doc = document("ab.json", a_et_b());
    auto r = executer({"resoudre", doc, "--json", "--fixer", "A:6e=1", "--fixer", "A:6e=2"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie), Json::parse(R"({"nombre_solutions": 0, "solutions": []})"));
    EXPECT_EQ(executer({"resoudre", doc, "--fixer", "A:6e=1", "--fixer", "A:6e=2"}).sortie,
              "0 solution(s) trouvée(s)\n");

    r = executer(
        {"resoudre", doc, "--json", "--expliquer", "--fixer", "A:6e=1", "--fixer", "A:6e=2"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    Json explication = Json::parse(r.sortie)["explication"];
    EXPECT_EQ(explication["causes"][0]["enseignant"], "A");
    EXPECT_EQ(explication["assouplissements"], Json::parse(R"([
        {"type": "fixation", "enseignant": "A", "niveau": "6e", "valeur": 1,
         "message": "ne plus fixer 1 groupe de 6e pour A", "nombre_solutions": 1},
        {"type": "fixation", "enseignant": "A", "niveau": "6e", "valeur": 2,
         "message": "ne plus fixer 2 groupes de 6e pour A", "nombre_solutions": 1}])"));

    // The department has three solutions; three groups of 6e each leave none.
    r = executer(
        {"resoudre", doc, "--json", "--expliquer", "--fixer", "A:6e=3", "--fixer", "B:6e=3"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const Json resultat = Json::parse(r.sortie);
    EXPECT_EQ(resultat["nombre_solutions"], 0);
    explication = resultat["explication"];
    EXPECT_EQ(explication["causes"][0]["message"],
              "Le niveau 6e n'a que 4 groupes, mais les nombres fixés (A 3 et B 3) en demandent "
              "au moins 6.");
    std::vector<std::string> types;
    for (const auto& a : explication["assouplissements"]) types.push_back(a["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"fixation", "fixation"}));
    // With solutions, no explanation.
    r = executer({"resoudre", doc, "--json", "--expliquer", "--fixer", "A:6e=3"});
    EXPECT_FALSE(Json::parse(r.sortie).contains("explication"));
}

// A usage error is reported before the document's own refusals: the pins are read once the
// document is loaded, before the hours rule.
TEST_F(Cli, UsageAvantLesRefusDuDocument) {
    const auto refuse = document("refus.json", R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 5, "max_par_enseignant": 3}],
      "enseignants_liste": ["A"], "enseignants": {"A": {"hp": "18", "hsa": "0"}}})");
    auto r = executer({"resoudre", refuse, "--fixer", "Z:6e=1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.erreurs.rfind("Erreur : --fixer : enseignant inconnu : 'Z'.\n", 0), 0u)
        << r.erreurs;
    r = executer({"resoudre", refuse, "--fixer", "A:6e=1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs.rfind("Impossible de lancer la recherche : ", 0), 0u) << r.erreurs;
}

TEST_F(Cli, FixerEtTrierErreursDUsage) {
    const auto doc = document("abc.json", exemple_abc());
    const auto inconnu = document("inconnu.json", R"({"A": {"2nde": 1}})");
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cas[] = {
        {{"--fixer", "Z:6e=1"}, "Erreur : --fixer : enseignant inconnu : 'Z'.\n"},
        {{"--fixer", "A:2nde=1"}, "Erreur : --fixer : niveau inconnu : '2nde'.\n"},
        {{"--fixer", "A6e=1"}, "Erreur : --fixer attend NOM:NIVEAU=N, pas \"A6e=1\".\n"},
        {{"--fixer", "A:6e"}, "Erreur : --fixer attend NOM:NIVEAU=N, pas \"A:6e\".\n"},
        {{"--fixer", ":6e=1"}, "Erreur : --fixer attend NOM:NIVEAU=N"},
        {{"--fixer", "A:=1"}, "Erreur : --fixer attend NOM:NIVEAU=N"},
        {{"--fixer", "A:6e=deux"}, "Erreur : --fixer attend un nombre de groupes"},
        {{"--fixer", "A:6e=-1"}, "Erreur : --fixer attend un nombre de groupes"},
        {{"--fixer"}, "Erreur : --fixer attend une valeur"},
        {{"--trier", "prix"},
         "Erreur : --trier attend niveaux, equilibre, voeux ou continuite, séparés par des "
         "virgules, pas \"prix\".\n"},
        {{"--trier"}, "Erreur : --trier attend une valeur"},
        {{"--trier", "niveaux", "--trier=equilibre"},
         "Erreur : --trier ne peut être donnée qu'une fois.\n"},
        {{"--trier", "continuite"},
         "Erreur : --trier continuite demande une répartition de référence (--reference "
         "FICHIER).\n"},
        {{"--trier", "voeux,continuite"}, "Erreur : --trier continuite demande une répartition"},
        {{"--trier", "continuite", "--reference", (dossier_ / "absent.json").string()},
         "Erreur : --reference : Référence 'absent.json' : "},
        {{"--trier", "continuite", "--reference", inconnu},
         "Erreur : --reference : La répartition de référence nomme un niveau inconnu : '2nde' "
         "(enseignant 'A').\n"},
        {{"--reference", inconnu}, "Erreur : --reference : La répartition de référence nomme"},
        {{"--trier", "continuite", "--reference", doc + "#Personne"},
         "Erreur : --reference : Référence 'abc.json' : le document n'a aucune répartition "
         "retenue.\n"},
        {{"--trier", "voeux,voeux"}, "Erreur : --trier : le critère voeux est donné deux fois.\n"},
        {{"--trier", "voeux,niveaux,equilibre,continuite"},
         "Erreur : --trier prend au plus 3 critères, pas "
         "\"voeux,niveaux,equilibre,continuite\".\n"},
        {{"--trier", "voeux,"}, "Erreur : --trier attend niveaux, equilibre, voeux ou continuite"},
        {{"--reference", inconnu, "--reference", inconnu},
         "Erreur : --reference ne peut être donnée qu'une fois.\n"},
        {{"--limite", "99999999999999999999"},
         "Erreur : --limite : \"99999999999999999999\" est trop grand (au plus "
         "9223372036854775807).\n"},
        {{"--limite", "-99999999999999999999"},
         "Erreur : --limite attend un nombre entier positif ou nul"},
        {{"--fixer", "A:6e=99999999999999999999"},
         "Erreur : --fixer : le nombre de groupes de \"A:6e=99999999999999999999\" est trop "
         "grand (au plus 9223372036854775807).\n"},
        {{"--synthese=oui"}, "Erreur : --synthese ne prend pas de valeur.\n"},
    };
    for (const auto& c : cas) {
        std::vector<std::string> arguments{"resoudre", doc, "--json"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto r = executer(arguments);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.erreurs.rfind(c.message, 0), 0u) << r.erreurs;
        EXPECT_NE(r.erreurs.find("Utilisation : horalis-cli"), std::string::npos);
        EXPECT_TRUE(r.sortie.empty()) << c.message;
    }
    const auto aide = executer({"--help"}).sortie;
    for (const char* option :
         {"--fixer NOM:NIVEAU=N", "--synthese", "--trier C1[,C2[,C3]]", "--reference FICHIER",
          "(refusée quand deux coupes le font)", "autant de solutions que « Fixe » décoché"})
        EXPECT_NE(aide.find(option), std::string::npos) << option;
}

// Text mode: the sort and the pins head the output, each solution gives its criterion, and the
// synthesis is a table followed by the count of each value.
TEST_F(Cli, FixerTrierSynthetiserEnTexte) {
    const auto doc = document("abc.json", exemple_abc());
    const auto r = executer({"resoudre", doc, "--trier", "equilibre", "--fixer", "C:4e=1",
                             "--synthese", "--limite", "1"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie.rfind("Tri : Heures supplémentaires les mieux réparties\n"
                             "Fixé : C, 1 groupe(s) de 4e\n"
                             "Meilleur critère : ",
                             0),
              0u)
        << r.sortie;
    EXPECT_NE(r.sortie.find("\nSolution 1 (critère : "), std::string::npos);
    EXPECT_NE(r.sortie.find("Synthèse (groupes possibles par enseignant et niveau ; * : imposé)\n"
                            "  Enseignant     6e     5e     4e\n"),
              std::string::npos)
        << r.sortie;
    // C is pinned to one group of 4e: its cell is forced (the last column).
    const auto debut_c = r.sortie.find("\n  C  ", r.sortie.find("Synthèse"));
    ASSERT_NE(debut_c, std::string::npos) << r.sortie;
    const std::string ligne_c =
        r.sortie.substr(debut_c + 1, r.sortie.find('\n', debut_c + 1) - debut_c - 1);
    EXPECT_TRUE(ligne_c.size() > 2 && ligne_c.substr(ligne_c.size() - 2) == "1*") << ligne_c;
    EXPECT_NE(r.sortie.find("Solutions par nombre de groupes :\n  A, 6e : "), std::string::npos)
        << r.sortie;
    // Without the options the text output says nothing of them.
    const auto simple = executer({"resoudre", doc}).sortie;
    for (const char* mot : {"Tri", "Fixé", "critère", "Synthèse"})
        EXPECT_EQ(simple.find(mot), std::string::npos) << mot;
}

// The reports list the pinned set in the chosen order and say so in their heading.
TEST_F(Cli, RapportsDeLaVue) {
    const fs::path texte = dossier_ / "rapport.txt", csv = dossier_ / "rapport.csv";
    const auto r =
        executer({"resoudre", livre(), "--fixer", "Martin:6e=2", "--trier", "niveaux", "--texte",
                  texte.string(), "--csv", csv.string(), "--json", "--limite", "1"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const Json resultat = Json::parse(r.sortie);
    const std::string nombre = resultat["nombre_solutions"].dump();
    const std::string rapport = support::lire_fichier(texte);
    EXPECT_NE(rapport.find("\nTri : Moins de niveaux par enseignant\n"
                           "Fixé : Martin, 2 groupe(s) de 6e\n\n"),
              std::string::npos)
        << rapport.substr(0, 400);
    EXPECT_NE(rapport.find("Nombre total de solutions : " + nombre + "\n"), std::string::npos);
    const std::string tableur = support::lire_fichier(csv);
    EXPECT_NE(tableur.find("\r\nTri,Moins de niveaux par enseignant\r\n"
                           "Fixé,\"Martin, 2 groupe(s) de 6e\"\r\n\r\n"),
              std::string::npos)
        << tableur.substr(0, 400);
    EXPECT_NE(tableur.find("Nombre total de solutions," + nombre + "\r\n"), std::string::npos);
}

namespace {

// The A-and-B example with two kept distributions: the second of the three solutions, and one
// that gives A 27 hours.
std::string exemple_a_b_retenues() {
    Json document = Json::parse(a_et_b());
    document["repartitions_retenues"] = Json::parse(R"([
        {"nom": "Proposition A", "repartition": {"A": {"6e": 2, "5e": 2}, "B": {"6e": 2, "5e": 2}}},
        {"nom": "Proposition B", "repartition": {"A": {"6e": 3, "5e": 3}, "B": {"6e": 1, "5e": 1}},
         "fixations": [["A", "6e", 3]], "tri": "niveaux"}])");
    return document.dump(4);
}

const char* const RAISON_B = "A a 27.0 h, son service est de 18.0 h exactement.";

}  // namespace

// Kept distributions are ranked among all the solutions in canonical order, whatever the pins
// and the order asked for; the others say which constraint they break. A document without them
// gives the JSON object as before.
TEST_F(Cli, RetenuesEnJson) {
    const auto doc = document("ab.json", exemple_a_b_retenues());
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--fixer", "A:6e=3", "--trier", "equilibre"}}) {
        std::vector<std::string> arguments{"resoudre", doc, "--json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto r = executer(arguments);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(Json::parse(r.sortie)["retenues"], Json::parse(R"([
            {"nom": "Proposition A", "valide": true, "rang": 2},
            {"nom": "Proposition B", "valide": false, "rang": null, "raison": ")" +
                                                                 std::string(RAISON_B) + R"("}])"));
        EXPECT_NE(r.sortie.find("\"rang\": 2}"), std::string::npos);  // an integer token
    }
    const auto sans = executer({"resoudre", document("sans.json", a_et_b()), "--json"});
    EXPECT_EQ(sans.sortie.find("retenues"), std::string::npos);
}

TEST_F(Cli, RetenuesEnTexte) {
    const auto r = executer({"resoudre", document("ab.json", exemple_a_b_retenues())});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_NE(r.sortie.find("\nRépartitions retenues :\n  Proposition A : solution n° 2 sur 3\n"
                            "  Proposition B : ne respecte plus les contraintes : " +
                            std::string(RAISON_B) + "\n"),
              std::string::npos)
        << r.sortie;
    const auto sans = executer({"resoudre", document("sans.json", a_et_b())});
    EXPECT_EQ(sans.sortie.find("retenues"), std::string::npos);
}

TEST_F(Cli, Classeur) {
    const fs::path classeur = dossier_ / "reunion.xlsx";
    const auto r = executer({"resoudre", document("ab.json", exemple_a_b_retenues()), "--xlsx",
                             classeur.string(), "--fixer", "A:5e=1"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const auto feuilles = essais_classeur::lire(classeur);
    ASSERT_EQ(feuilles.size(), 3u);
    // The view's first solution, its pins, the kept ones and the view's synthesis.
    const auto& solution = feuilles[0].cellules;
    EXPECT_EQ(solution.at("A2"), essais_classeur::t("Répartition n° 1 sur 1"));
    EXPECT_EQ(solution.at("A3"), essais_classeur::t("Fixé : A, 1 groupe(s) de 5e"));
    EXPECT_EQ(solution.at("C6"), essais_classeur::n("1"));
    EXPECT_EQ(feuilles[1].cellules.at("A2"), essais_classeur::t("solution n° 2 sur 3"));
    EXPECT_EQ(feuilles[2].cellules.at("A2"), essais_classeur::t("Synthèse de 1 solution(s)"));

    const auto echec = executer({"resoudre", document("ab2.json", a_et_b()), "--xlsx",
                                 (dossier_ / "ab2.json" / "x.xlsx").string()});
    EXPECT_EQ(echec.code, 1);
    EXPECT_EQ(echec.erreurs.rfind("Erreur lors de l'export : ", 0), 0u) << echec.erreurs;
    EXPECT_NE(executer({"--help"}).sortie.find("--xlsx FICHIER.xlsx"), std::string::npos);
}

// A kept distribution sorted by several criteria: the workbook's block names them all, in
// order; the JSON lists it as any other.
TEST_F(Cli, ClasseurRetenueTrieeParPlusieursCriteres) {
    Json document_plusieurs = Json::parse(a_et_b());
    document_plusieurs["repartitions_retenues"] = Json::parse(R"([
        {"nom": "Proposition A", "repartition": {"A": {"6e": 2, "5e": 2}, "B": {"6e": 2, "5e": 2}},
         "tri": "equilibre", "puis_par": ["niveaux"]}])");
    const std::string doc = document("plusieurs.json", document_plusieurs.dump(4));
    const fs::path classeur = dossier_ / "plusieurs.xlsx";
    const auto r = executer({"resoudre", doc, "--json", "--xlsx", classeur.string()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie)["retenues"],
              Json::parse(R"([{"nom": "Proposition A", "valide": true, "rang": 2}])"));
    const auto feuilles = essais_classeur::lire(classeur);
    ASSERT_EQ(feuilles.size(), 3u);
    EXPECT_EQ(feuilles[1].cellules.at("A3"),
              essais_classeur::t("Tri : Heures supplémentaires les mieux réparties, puis Moins de "
                                 "niveaux par enseignant"));
}

// Within reach, --exact changes nothing; it is a flag.
TEST_F(Cli, ExactSansEffetQuandLeCompteEstAPortee) {
    const auto r = executer({"resoudre", livre(), "--exact", "--json", "--limite", "3"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, executer({"resoudre", livre(), "--json", "--limite", "3"}).sortie);
    const auto valeur = executer({"resoudre", livre(), "--exact=oui"});
    EXPECT_EQ(valeur.code, 2);
    EXPECT_EQ(valeur.erreurs.rfind("Erreur : --exact ne prend pas de valeur.\n", 0), 0u);
}

TEST_F(Cli, RetenuesIllisibles) {
    Json document_casse = Json::parse(a_et_b());
    document_casse["repartitions_retenues"] = Json::parse(R"([{"repartition": {}}])");
    const auto r = executer({"resoudre", document("casse.json", document_casse.dump())});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs,
              "Erreur lors du chargement : Répartition retenue n° 1 du document : 'nom' manque\n");
}

namespace {

// The department of A and B with wishes in A's entry: its three solutions give A 1, 2 or 3 groups
// of 6e (and the rest of 5e), B the others.
std::string exemple_a_b_voeux(const std::string& voeux_a, const std::string& retenues = "") {
    Json document = Json::parse(a_et_b());
    document["enseignants"]["A"]["voeux"] = Json::parse(voeux_a);
    if (!retenues.empty()) document["repartitions_retenues"] = Json::parse(retenues);
    return document.dump(4);
}

Json solution_a(int six_a) {
    return {{"A", {{"6e", six_a}, {"5e", 4 - six_a}}}, {"B", {{"6e", 4 - six_a}, {"5e", six_a}}}};
}

}  // namespace

// --trier with wishes, continuity and several criteria: the order, "criteres" (integers with
// one criterion, lists with several) and "meilleurs".
TEST_F(Cli, TrierParVoeuxEtContinuite) {
    const auto doc = document("ab.json", exemple_a_b_voeux(R"({"6e": 3})"));
    auto r = executer({"resoudre", doc, "--json", "--trier", "voeux"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    Json j = Json::parse(r.sortie);
    EXPECT_EQ(j["solutions"], Json::array({solution_a(3), solution_a(2), solution_a(1)}));
    EXPECT_EQ(j["criteres"], Json::parse("[0, 1, 2]"));
    EXPECT_EQ(j["meilleurs"], Json::parse(R"({"criteres": [0], "nombre": 1})"));

    r = executer({"resoudre", doc, "--json", "--trier", "niveaux,voeux", "--limite", "2"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    j = Json::parse(r.sortie);
    EXPECT_EQ(j["criteres"], Json::parse("[[4, 0], [4, 1]]"));
    EXPECT_EQ(j["meilleurs"], Json::parse(R"({"criteres": [4, 0], "nombre": 1})"));

    // A plain distribution as the reference; its teacher Z is not in the department. Ties stay
    // in canonical order (A with 1 group of 6e before A with 3).
    const auto reference =
        document("reference.json", R"({"A": {"6e": 2, "5e": 2}, "Z": {"6e": 1}})");
    r = executer({"resoudre", doc, "--json", "--trier", "continuite", "--reference", reference});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    j = Json::parse(r.sortie);
    EXPECT_EQ(j["solutions"], Json::array({solution_a(2), solution_a(1), solution_a(3)}));
    EXPECT_EQ(j["criteres"], Json::parse("[0, 2, 2]"));
    EXPECT_EQ(j["meilleurs"], Json::parse(R"({"criteres": [0], "nombre": 1})"));
    EXPECT_EQ(r.erreurs,
              "Attention : enseignant(s) de la référence absent(s) du département, ignoré(s) : "
              "'Z'.\n");

    // A kept distribution named in a preferences document, three criteria.
    const auto avec_retenues = document("retenues.json", exemple_a_b_voeux(R"({"6e": 3})", R"([
            {"nom": "Rentrée", "repartition": {"A": {"6e": 2, "5e": 2}, "B": {"6e": 2, "5e": 2}}},
            {"nom": "L'an dernier", "repartition": {"A": {"6e": 1, "5e": 3}}}])"));
    r = executer({"resoudre", doc, "--json", "--trier", "continuite,voeux,niveaux", "--reference",
                  avec_retenues + "#L'an dernier"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    j = Json::parse(r.sortie);
    EXPECT_EQ(j["criteres"], Json::parse("[[0, 2, 4], [2, 1, 4], [4, 0, 4]]"));
    EXPECT_EQ(j["meilleurs"], Json::parse(R"({"criteres": [0, 2, 4], "nombre": 1})"));
    EXPECT_TRUE(r.erreurs.empty()) << r.erreurs;
    // Its first kept distribution without a name.
    r = executer({"resoudre", doc, "--json", "--trier", "continuite", "--reference", avec_retenues,
                  "--limite", "1"});
    EXPECT_EQ(Json::parse(r.sortie)["solutions"][0], solution_a(2));

    // The first solution of a CSV report.
    const auto csv = (dossier_ / "rapport.csv").string();
    ASSERT_EQ(executer({"resoudre", doc, "--csv", csv, "--limite", "0"}).code, 0);
    r = executer({"resoudre", doc, "--json", "--trier", "continuite", "--reference", csv});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie)["solutions"][0], solution_a(1));

    // No wish anywhere: every solution costs 0.
    r = executer({"resoudre", document("sans.json", a_et_b()), "--json", "--trier", "voeux"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(Json::parse(r.sortie)["meilleurs"], Json::parse(R"({"criteres": [0], "nombre": 3})"));
}

// Text mode: the criteria in order in the heading, the best values and their count, each
// solution's values, and whose wishes no closest solution meets.
TEST_F(Cli, TrierParPlusieursCriteresEnTexte) {
    // A wants 4 groups of 6e, more than a teacher may take: missed everywhere. B wants one
    // group of 5e: met when A takes 1 of 6e.
    Json document_ab = Json::parse(exemple_a_b_voeux(R"({"6e": 4})"));
    document_ab["enseignants"]["B"]["voeux"] = {{"5e", 1}};
    const auto doc = document("ab.json", document_ab.dump(4));
    const auto r = executer({"resoudre", doc, "--trier", "voeux,niveaux", "--limite", "1"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie.rfind("Tri : Vœux les mieux respectés, puis Moins de niveaux par "
                             "enseignant\n"
                             "Meilleur critère : 3, 4 (3 solution(s))\n"
                             "Vœux impossibles à satisfaire ensemble : A\n"
                             "3 solution(s) trouvée(s)\n"
                             "\nSolution 1 (critères : 3, 4)\n",
                             0),
              0u)
        << r.sortie;
    const auto un = executer({"resoudre", doc, "--trier", "niveaux", "--limite", "1"});
    EXPECT_NE(un.sortie.find("\nSolution 1 (critère : 4)\n"), std::string::npos) << un.sortie;
    EXPECT_EQ(un.sortie.find("Vœux impossibles"), std::string::npos) << un.sortie;
}
