// horalis-cli run as a separate program: exit codes, messages and outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/texte_pdf.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct Resultat {
    int code = -1;
    std::string sortie, erreurs;
};

std::string entre_apostrophes(const std::string& texte) {
    std::string resultat = "'";
    for (char c : texte) resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return resultat + "'";
}

std::string contenu(const fs::path& chemin) {
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream texte;
    texte << flux.rdbuf();
    return texte.str();
}

class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "horalis-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { fs::remove_all(dossier_); }

    // `environnement` goes before the command ("env -u DISPLAY ").
    Resultat executer(const std::vector<std::string>& arguments,
                      const std::string& environnement = "") const {
        std::string commande = environnement + entre_apostrophes(HORALIS_CLI);
        for (const auto& a : arguments) commande += " " + entre_apostrophes(a);
        const fs::path sortie = dossier_ / "sortie.txt", erreurs = dossier_ / "erreurs.txt";
        commande +=
            " >" + entre_apostrophes(sortie.string()) + " 2>" + entre_apostrophes(erreurs.string());
        const int statut = std::system(commande.c_str());
        Resultat r;
        r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
        r.sortie = contenu(sortie);
        r.erreurs = contenu(erreurs);
        return r;
    }

    // Writes a document into the test folder and gives its path.
    std::string document(const std::string& nom, const std::string& texte) const {
        const fs::path chemin = dossier_ / nom;
        std::ofstream(chemin, std::ios::binary) << texte;
        return chemin.string();
    }

    static std::string livre() {
        return (fs::path(HORALIS_CLI).parent_path() / "preferences_defaut.json").string();
    }

    fs::path dossier_;
};

// Levels 6e and 5e of 4.5 h, 4 groups each; A and B at 18 h: three solutions. `entree_a` is
// A's entry in "enseignants" besides its hours.
std::string exemple_a_b(const std::string& entree_a = "") {
    return R"({"niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
      "enseignants_liste": ["A", "B"],
      "enseignants": {"A": {"hp": "18", "hsa": "0")" +
           (entree_a.empty() ? "" : ", " + entree_a) + R"(}, "B": {"hp": "18", "hsa": "0"}}})";
}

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
    const auto r =
        executer({"resoudre", document("ab.json", exemple_a_b()), "--json", "--limite=2"});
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
            {"resoudre", document("ab.json", exemple_a_b(c.entree_a)), "--json", "--limite", "0"});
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
    const auto doc = document("ab.json", exemple_a_b(R"("niveau_souhait": "2nde")"));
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
    const auto maxima = document("maxima.json", exemple_a_b(R"("niveaux": {"6e": {"max": "1",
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
    EXPECT_NE(r.sortie.find("\"solutions\": [], \"explication\": {\"causes\": [{\"message\": "),
              std::string::npos)
        << r.sortie;
    EXPECT_EQ(Json::parse(r.sortie), Json::parse(R"json({"nombre_solutions": 0, "solutions": [],
      "explication": {
        "causes": [
          {"message": "Le niveau 6e a 4 groupe(s), mais les enseignants ne peuvent en prendre que 2 au plus ensemble.",
           "niveau": "6e"},
          {"message": "Le niveau 5e n'a que 4 groupe(s), mais les nombres fixés et les minimums des enseignants en demandent au moins 6.",
           "niveau": "5e"}],
        "assouplissements": [
          {"type": "max", "enseignant": "A", "niveau": "6e", "valeur": null,
           "message": "retirer le maximum de A en 6e (1)", "nombre_solutions": 1},
          {"type": "max", "enseignant": "B", "niveau": "6e", "valeur": null,
           "message": "retirer le nombre fixe de groupes de B en 6e (1)", "nombre_solutions": 1}]}})json"));

    // A at 17 h: one hour of HSA more, and A takes 18 h.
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
              "  - donner 1.0 h de HSA à A au lieu de 0.0 h : 3 solution(s)\n");
    r = executer({"resoudre", doc, "--expliquer", "--json"});
    const Json explication = Json::parse(r.sortie)["explication"];
    EXPECT_EQ(explication["causes"][0]["enseignant"], "A");
    EXPECT_EQ(explication["assouplissements"], Json::parse(R"([{"type": "hsa",
        "enseignant": "A", "valeur": 1.0, "message": "donner 1.0 h de HSA à A au lieu de 0.0 h",
        "nombre_solutions": 3}])"));
    EXPECT_EQ(executer({"resoudre", doc}).sortie, "0 solution(s) trouvée(s)\n");

    // A wished level that no level bears: dropping it is the change.
    r = executer({"resoudre", document("souhait.json", exemple_a_b(R"("niveau_souhait": "2nde",
        "nb_niveaux_max": "3")")),
                  "--expliquer"});
    EXPECT_EQ(r.sortie.substr(r.sortie.find("Pourquoi")),
              "Pourquoi ?\n"
              "  - Le niveau souhaité de A (2nde) n'est pas un niveau du département.\n"
              "\n"
              "Pour obtenir des solutions, il suffirait de :\n"
              "  - retirer le niveau souhaité de A (2nde) : 3 solution(s)\n");

    // Neither teacher can take the level it wishes: no single change is enough.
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
              "Aucun changement isolé de ces contraintes ne donne de solution.\n");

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
        {"max illisible", exemple_a_b(R"("niveaux": {"5e": {"max": "2.5", "fixe": false}})"),
         "Pour A - 5e : veuillez entrer un nombre valide.\n"},
        {"max négatif", exemple_a_b(R"("niveaux": {"6e": {"max": "-1", "fixe": false}})"),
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
        {"répartition d'un seul bloc", exemple_a_b(R"("contrainte_repartition": [9.0])"),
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
    const auto doc = document("ab.json", exemple_a_b());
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

TEST_F(Cli, RapportsTexteEtCsv) {
    const fs::path texte = dossier_ / "rapport.txt", csv = dossier_ / "rapport.csv";
    const auto r =
        executer({"resoudre", livre(), "--texte", texte.string(), "--csv=" + csv.string()});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const std::string rapport = contenu(texte);
    EXPECT_NE(rapport.find("Établissement : Collège Jean Moulin\nMatière : Mathématiques\n"),
              std::string::npos);
    EXPECT_NE(rapport.find("Nombre total de solutions : 26772\n"), std::string::npos);
    EXPECT_NE(rapport.find("... 26722 autres solutions non affichées"), std::string::npos);
    const std::string tableur = contenu(csv);
    EXPECT_EQ(tableur.rfind("\xEF\xBB\xBFHORALIS - EXPORT CSV\r\n", 0), 0u);
    EXPECT_NE(tableur.find("SOLUTION 1000\r\n"), std::string::npos);

    // A report that cannot be written: exit 1 with the French message.
    const auto echec = executer({"resoudre", livre(), "--texte", (texte / "dessous.txt").string()});
    EXPECT_EQ(echec.code, 1);
    EXPECT_EQ(echec.erreurs.rfind("Erreur lors de l'export : ", 0), 0u) << echec.erreurs;
}

// The printed pages, written with no display at all.
TEST_F(Cli, PdfSansAffichage) {
    const auto doc = document("ab.json", exemple_a_b());
    const fs::path pdf = dossier_ / "répartition.pdf";
    const std::string sans_affichage = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    auto r = executer({"resoudre", doc, "--pdf", pdf.string()}, sans_affichage);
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
        r = executer({"resoudre", doc, "--pdf=" + pdf.string(), "--limite", limite},
                     sans_affichage);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        EXPECT_EQ(essais_pdf::info(pdf, "Pages"), pages) << limite;
        const std::string texte = essais_pdf::texte(pdf);
        EXPECT_NE(texte.find("Répartition n° " + std::string(pages) + " sur 3\n"),
                  std::string::npos);
        EXPECT_NE(texte.find("A 2 2 18.0h ✔ 2\nB 2 2 18.0h ✔ 2\n"), std::string::npos);
    }
}

TEST_F(Cli, PdfImpossible) {
    const auto doc = document("ab.json", exemple_a_b());
    const auto ancien = document("ancien.pdf", "ancien");
    // The parent of the path is a regular file: nothing written, the earlier file untouched.
    auto r = executer({"resoudre", doc, "--pdf", doc + "/sortie.pdf"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs.rfind("Erreur lors de l'export : ", 0), 0u) << r.erreurs;
    EXPECT_EQ(contenu(ancien), "ancien");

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
    EXPECT_NE(contenu(vrai).find("Nombre total de solutions : 26772\n"), std::string::npos);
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
    EXPECT_NE(contenu(texte).find("\nX :\n  Horaire : 18.0h\n"), std::string::npos)
        << contenu(texte);
    EXPECT_NE(contenu(csv).find("\r\nX,18.0h,Aucune\r\n"), std::string::npos);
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
