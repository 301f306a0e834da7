// The teachers' wishes in the document, and the reference distribution read from the files
// Horalis writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "document/construction.h"
#include "document/lignes_initiales.h"
#include "document/preferences.h"
#include "document/reference.h"
#include "document/voeux.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/entrees_recherche.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;
using moteur::Valeur;

namespace {

// Throws when the variable is unset, because building a path from a null pointer is undefined
// behaviour. The message then shows up as the failure of the calling test.
fs::path donnees_test() {
    const char* donnees = std::getenv("HORALIS_DONNEES_TEST");
    if (!donnees) throw std::runtime_error("HORALIS_DONNEES_TEST n'est pas défini");
    return donnees;
}

// What the constraints window saves right after opening `texte`: the document built from the
// engine's tables and the rows filled from the document.
std::string ouvert_puis_enregistre(const std::string& texte) {
    // The engine's tables are global, so they are emptied before loading and again before
    // returning. Two calls in a row, as the tests below make, therefore start from the same state.
    moteur::reinitialiser_etat();
    const Valeur document = document::analyser(texte);
    moteur::charger_donnees(document);
    // A reference into the engine's state: the text has to be built before the second reset, or
    // the tables would be read after being emptied.
    const auto& etat = moteur::etat();
    document::ContenuFenetre contenu;
    contenu.niveaux = etat.niveaux_data;
    contenu.niveaux_liste = etat.niveaux;
    // The document must hold this key, since the lookup has no fallback. The two names read
    // further down fall back to an empty text when absent.
    contenu.nb_niveaux_max_global = document["nb_niveaux_max_global"].get<std::int64_t>();
    contenu.enseignants_liste = etat.enseignants;
    contenu.lignes = document::lignes_initiales(document);
    contenu.etablissement = document.value("etablissement", "");
    contenu.matiere = document.value("matiere", "");
    const std::string enregistre = document::texte_document(document::construire_document(contenu));
    moteur::reinitialiser_etat();
    return enregistre;
}

class Voeux : public ::testing::Test {
  protected:
    // Runs even when an ASSERT leaves a test early, so no department leaks into the next test.
    void TearDown() override { moteur::reinitialiser_etat(); }
    // Returns the path so that a file can be written inside the very call, or table row, that
    // reads it.
    fs::path ecrire(const std::string& nom, const std::string& texte) const {
        support::ecrire_fichier(dossier_ / nom, texte);
        return dossier_ / nom;
    }
    // Declared before dossier_, whose initialiser reads it. Members are initialised in declaration
    // order.
    support::DossierTemporaire temporaire_{"voeux"};
    fs::path dossier_ = temporaire_.chemin();
};

}  // namespace

// A document without wishes comes back byte for byte; wishes come back in their order, after
// the other keys of their teacher's entry, and only that teacher's entry has the key.
TEST_F(Voeux, AllerRetourDuDocument) {
    // A document as the window saves it.
    const std::string petit =
        ouvert_puis_enregistre(support::lire_fichier(donnees_test() / "documents" / "petit.json"));
    // Shows that a teacher came through. Without this, a save that dropped the teachers could
    // still satisfy the equality that follows.
    ASSERT_NE(petit.find("Roux"), std::string::npos);
    // The saved form is a fixed point: opening and saving it again changes nothing. The later
    // comparisons rely on this baseline.
    ASSERT_EQ(ouvert_puis_enregistre(petit), petit);

    Valeur document = document::analyser(petit);
    // Held by reference and changed twice. Only this entry gains a key, never the object around
    // it, so the reference stays valid.
    auto& elodie = document["enseignants"]["Élodie Lefèvre"];
    // A wish for 0 groups is a real wish: the 6e entry has to survive the save just as the 5e one
    // does.
    elodie["voeux"] = Valeur::parse(R"({"5e": 2, "6e": 0})");
    const std::string avec_voeux = document::texte_document(document);
    ASSERT_EQ(ouvert_puis_enregistre(avec_voeux), avec_voeux);
    // Pins the place and the layout: the key comes right after niveau_souhait, at 12 spaces, and
    // its levels sit at 16, four more for one step deeper.
    EXPECT_NE(avec_voeux.find("\"niveau_souhait\": \"\",\n            \"voeux\": {\n"
                              "                \"5e\": 2,\n                \"6e\": 0\n"),
              std::string::npos)
        << avec_voeux;

    // Wishes on a level the document no longer has are not written back.
    elodie["voeux"] = Valeur::parse(R"({"2nde": 1})");
    // The only wish is dropped, and the key goes with it rather than staying as an empty object,
    // which is why the text equals the one without wishes.
    EXPECT_EQ(ouvert_puis_enregistre(document::texte_document(document)), petit);
}

TEST_F(Voeux, FormesLues) {
    // Bad entries are dropped one by one without an error: in the third row a text, a negative, a
    // fraction and a null go, while 2nde stays. A whole decimal such as 2.0 counts as 2, and a
    // value that is not an object gives no wishes. Kept distributions are stricter, since a
    // negative count there is refused with a message.
    const struct {
        const char* json;
        moteur::VoeuxEnseignant attendus;
    } cas[] = {
        {R"({"3e": 2, "6e": 0})", {{"3e", 2}, {"6e", 0}}},
        {R"({"3e": 2.0})", {{"3e", 2}}},
        {R"({"3e": "2", "5e": -1, "4e": 1.5, "6e": null, "2nde": 1})", {{"2nde", 1}}},
        {R"({"3e": 99999999999})", {}},
        {R"([["3e", 2]])", {}},
        {R"("3e×2")", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(document::lire_voeux(Valeur::parse(c.json)), c.attendus) << c.json;
}

// The search inputs carry the rows' wishes on the levels of the level list.
TEST_F(Voeux, EntreesDeLaRecherche) {
    moteur::LignesSaisie lignes;
    lignes["A"].nb_niveaux_max = "3";
    // 2nde is missing from the level list passed below, so this wish is filtered out and two of
    // the three remain.
    lignes["A"].voeux = {{"3e", 2}, {"2nde", 1}, {"6e", 0}};
    lignes["B"].nb_niveaux_max = "3";
    const auto entrees = moteur::lire_entrees_recherche({"A", "B"}, {"6e", "3e"}, lignes, 3);
    // B has no wishes and gets no entry at all, so the size is 1, not 2 with an empty entry.
    ASSERT_EQ(entrees.voeux.size(), 1u);
    EXPECT_EQ(*entrees.voeux.chercher("A"), (moteur::VoeuxEnseignant{{"3e", 2}, {"6e", 0}}));
}

TEST_F(Voeux, ReferenceDepuisLesFichiers) {
    const moteur::Solution a{{"A", {{"6e", 2}, {"5e", 2}}}, {"B", {{"6e", 2}}}};
    const moteur::Solution b{{"A", {{"6e", 1}}}};
    // A plain distribution.
    EXPECT_EQ(document::lire_reference(
                  ecrire("seule.json", R"({"A": {"6e": 2, "5e": 2}, "B": {"6e": 2}})")),
              a);
    // A preferences document: its first kept distribution, or the one named.
    const auto doc = ecrire("doc.json", R"({"enseignants": {}, "niveaux": [],
        "repartitions_retenues": [
          {"nom": "Proposition A", "repartition": {"A": {"6e": 2, "5e": 2}, "B": {"6e": 2}}},
          {"nom": "An #2", "repartition": {"A": {"6e": 1}}}]})");
    EXPECT_EQ(document::lire_reference(doc), a);
    // The name itself contains a # sign, which the split checked next has to cope with: cutting at
    // the last # would leave "2" as the name.
    EXPECT_EQ(document::lire_reference(doc, "An #2"), b);
    const auto [fichier, nom] = document::fichier_et_nom(doc.string() + "#An #2");
    EXPECT_EQ(fichier, doc);
    EXPECT_EQ(nom, "An #2");
    // Without a suffix the name is absent, not empty, and an absent name selects the first kept
    // distribution.
    EXPECT_EQ(document::fichier_et_nom(doc.string()).second, std::nullopt);
    // A CSV report: its first solution.
    const auto csv = donnees_test() / "rapports" / "petit_departement.csv";
    // The expected tables carry the zeros too: each teacher has all four levels.
    EXPECT_EQ(document::lire_reference(csv),
              (moteur::Solution{{"Martin", {{"6e", 2}, {"5e", 0}, {"4e", 0}, {"3e", 2}}},
                                {"Élodie", {{"6e", 2}, {"5e", 1}, {"4e", 1}, {"3e", 0}}},
                                {"Durand", {{"6e", 0}, {"5e", 2}, {"4e", 2}, {"3e", 0}}}}));
    const auto csv_special = donnees_test() / "rapports" / "noms_speciaux.csv";
    EXPECT_FALSE(document::lire_reference(csv_special).empty());

    // Each message is a fragment searched for in the error, so the rows for a missing or broken
    // file fix only the prefix with the file's name. The files are written while the table is
    // being built, before the loop starts.
    const struct {
        fs::path chemin;
        std::optional<std::string> nom;
        const char* message;
    } refus[] = {
        {dossier_ / "absent.json", std::nullopt, "Référence 'absent.json' : "},
        {doc, "Proposition Z", "aucune répartition retenue ne s'appelle 'Proposition Z'"},
        {ecrire("vide.json", R"({"enseignants": {}, "niveaux": []})"), std::nullopt,
         "le document n'a aucune répartition retenue"},
        {donnees_test() / "rapports" / "aucune_solution.csv", std::nullopt,
         "le rapport CSV ne contient aucune solution"},
        {csv, "Proposition A", "un rapport CSV n'a pas de répartition nommée"},
        {ecrire("casse.json", "{\"A\": "), std::nullopt, "Référence 'casse.json' : "},
        {ecrire("liste.json", "[1, 2]"), std::nullopt, "ni document de préférences"},
        {ecrire("texte.json", R"({"A": {"6e": "deux"}})"), std::nullopt,
         "le nombre de groupes de 'A' en '6e'"},
    };
    for (const auto& r : refus) {
        try {
            document::lire_reference(r.chemin, r.nom);
            // Reached only if nothing was thrown. The failure is recorded and the loop goes on, so
            // the remaining rows are still checked.
            ADD_FAILURE() << r.chemin;
        } catch (const moteur::Erreur& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}
