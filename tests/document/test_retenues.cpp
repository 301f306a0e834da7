// Kept distributions in the preferences document: the key's exact form, reading it back, the
// update of the key in the file that leaves every other byte alone, and the save that keeps it.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/construction.h"
#include "document/document_recherche.h"
#include "document/lignes_initiales.h"
#include "document/membre_document.h"
#include "document/preferences.h"
#include "document/retenues.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/entrees_recherche.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;
using document::RepartitionRetenue;
using moteur::Valeur;

namespace {

fs::path donnees(const char* nom) {
    return fs::path(std::getenv("HORALIS_DONNEES_TEST")) / "documents" / nom;
}

class Retenues : public ::testing::Test {
  protected:
    void SetUp() override {
        petit = support::lire_fichier(donnees("petit.json"));
        chemin = dossier / "prefs.json";
    }
    void TearDown() override { moteur::reinitialiser_etat(); }

    support::DossierTemporaire temporaire{"retenues"};
    fs::path dossier = temporaire.chemin(), chemin;
    std::string petit;  // a document in the writer's form, without kept distributions
};

const RepartitionRetenue PROPOSITION_A{
    "Proposition A",
    {{"Martin", {{"6e", 2}, {"5e", 0}}}, {"Élodie", {{"6e", 1}, {"5e", 3}}}},
    {{"Martin", "6e", 2}},
    {moteur::Tri::niveaux}};
const RepartitionRetenue PROPOSITION_B{
    "Proposition B", {{"Martin", {{"6e", 3}, {"5e", 0}}}}, {}, {}};
// Kept under an order of three criteria.
const RepartitionRetenue PROPOSITION_C{
    "Proposition C",
    {{"Martin", {{"6e", 1}, {"5e", 1}}}},
    {},
    {moteur::Tri::voeux, moteur::Tri::continuite, moteur::Tri::equilibre}};

// The document's text with the key added after the others, as the writer writes it.
std::string avec_cle(const std::string& texte, const std::vector<RepartitionRetenue>& retenues) {
    Valeur document = document::analyser(texte);
    document[document::CLE_RETENUES] = document::valeur_retenues(retenues);
    return document::texte_document(document);
}

}  // namespace

TEST_F(Retenues, FormeExacteDeLaCle) {
    // Teachers and levels in the order held; "fixations" and "tri" only when set, "puis_par"
    // only for the criteria after the first.
    EXPECT_EQ(document::valeur_retenues({PROPOSITION_A, PROPOSITION_B}).dump(),
              R"([{"nom":"Proposition A","repartition":{"Martin":{"6e":2,"5e":0},)"
              R"("Élodie":{"6e":1,"5e":3}},"fixations":[["Martin","6e",2]],"tri":"niveaux"},)"
              R"({"nom":"Proposition B","repartition":{"Martin":{"6e":3,"5e":0}}}])");
    EXPECT_EQ(document::valeur_retenues({PROPOSITION_C}).dump(),
              R"([{"nom":"Proposition C","repartition":{"Martin":{"6e":1,"5e":1}},)"
              R"("tri":"voeux","puis_par":["continuite","equilibre"]}])");
    EXPECT_EQ(document::valeur_retenues({}), Valeur::array());
}

TEST_F(Retenues, AllerRetour) {
    using moteur::Tri;
    const std::vector<Tri> ordres[] = {
        {},
        {Tri::niveaux},
        {Tri::equilibre},
        {Tri::continuite},
        {Tri::voeux, Tri::niveaux},
        {Tri::voeux, Tri::continuite, Tri::equilibre},
        {Tri::equilibre, Tri::niveaux, Tri::voeux},
    };
    for (const auto& criteres : ordres) {
        RepartitionRetenue r = PROPOSITION_A;
        r.criteres = criteres;
        Valeur document = document::analyser(petit);
        document[document::CLE_RETENUES] = document::valeur_retenues({r, PROPOSITION_B});
        const std::string texte = document::texte_document(document);
        const Valeur relu = document::analyser(texte);
        EXPECT_EQ(document::lire_retenues(relu), (std::vector{r, PROPOSITION_B}))
            << criteres.size();
        // What is read is written back to the very same text.
        Valeur reecrit = relu;
        reecrit[document::CLE_RETENUES] = document::valeur_retenues(document::lire_retenues(relu));
        EXPECT_EQ(document::texte_document(reecrit), texte) << criteres.size();
    }
    EXPECT_TRUE(document::lire_retenues(document::analyser(petit)).empty());
}

// An order of one criterion reads as "tri" alone, and a longer one keeps its first criterion
// in "tri": a reader that knows only "tri" still reads the first criterion.
TEST_F(Retenues, LePremierCritereResteDansTri) {
    const Valeur c = document::valeur_retenues({PROPOSITION_A, PROPOSITION_C});
    EXPECT_EQ(c[0].at("tri"), "niveaux");
    EXPECT_FALSE(c[0].contains("puis_par"));
    EXPECT_EQ(c[1].at("tri"), "voeux");
    // "puis_par" right after "tri", the last member.
    EXPECT_EQ(std::prev(c[1].end()).key(), "puis_par");
    EXPECT_EQ(std::prev(c[1].end(), 2).key(), "tri");
}

TEST_F(Retenues, LesAutresLecteursIgnorentLaCle) {
    // The loader and the grid filler see the same department with or without the key.
    const Valeur sans = document::analyser(petit);
    const Valeur avec = document::analyser(avec_cle(petit, {PROPOSITION_A, PROPOSITION_C}));
    moteur::charger_donnees(sans);
    const auto enseignants = moteur::etat().enseignants;
    const auto niveaux = moteur::etat().niveaux_data;
    // The rows as the document writes them back.
    const auto rangees = [](const Valeur& d) {
        Valeur v = Valeur::object();
        for (const auto& [nom, ligne] : document::lignes_initiales(d))
            v[nom] = document::entree_enseignant(ligne, moteur::etat().niveaux);
        return v;
    };
    const Valeur lignes = rangees(sans);
    moteur::reinitialiser_etat();
    moteur::charger_donnees(avec);
    EXPECT_EQ(moteur::etat().enseignants, enseignants);
    EXPECT_EQ(moteur::etat().niveaux_data, niveaux);
    EXPECT_EQ(rangees(avec), lignes);
    // And a document with the key reads and writes back byte for byte.
    const std::string texte = avec_cle(petit, {PROPOSITION_A, PROPOSITION_C});
    EXPECT_EQ(document::texte_document(document::analyser(texte)), texte);
}

TEST_F(Retenues, MiseAJourDansLeFichierSansRienChangerDAutre) {
    support::ecrire_fichier(chemin, petit);
    document::enregistrer_retenues(chemin, {PROPOSITION_A});
    EXPECT_EQ(support::lire_fichier(chemin), avec_cle(petit, {PROPOSITION_A}));
    document::enregistrer_retenues(chemin, {PROPOSITION_A, PROPOSITION_B});
    EXPECT_EQ(support::lire_fichier(chemin), avec_cle(petit, {PROPOSITION_A, PROPOSITION_B}));
    // The last one deleted: the key goes, and the file is the very one it was.
    document::enregistrer_retenues(chemin, {});
    EXPECT_EQ(support::lire_fichier(chemin), petit);
    document::enregistrer_retenues(chemin, {});
    EXPECT_EQ(support::lire_fichier(chemin), petit);
}

TEST(MembreDocument, LesAutresOctetsRestentEnPlace) {
    const Valeur v = Valeur::array({1});
    const std::string membre = "\"k\": [\n        1\n    ]";
    struct Cas {
        const char* quoi;
        std::string avant;
        std::optional<Valeur> valeur;
        std::string apres;
    } cas[] = {
        {"ajout après une mise en page à la main", "{\"a\":4.50,\t\"b\" : \"\\u00e9\"}", v,
         "{\"a\":4.50,\t\"b\" : \"\\u00e9\",\n    " + membre + "}"},
        {"ajout dans un objet vide", "{}", v, "{\n    " + membre + "\n}"},
        {"remplacement en place", "{\"a\": 1, \"k\": {\"x\": [2, \"]\"]}, \"b\": 2}", v,
         "{\"a\": 1, " + membre + ", \"b\": 2}"},
        {"retrait au milieu", "{\"a\": 1, \"k\": [], \"b\": 2}", std::nullopt,
         "{\"a\": 1, \"b\": 2}"},
        {"retrait en tête", "{\"k\": \"}\",\n  \"b\": 2}", std::nullopt, "{\"b\": 2}"},
        {"retrait du seul membre", "{ \"k\": null }", std::nullopt, "{}"},
        {"retrait d'une clé absente", "{\"a\":1}", std::nullopt, "{\"a\":1}"},
        {"marque d'ordre des octets", "\xEF\xBB\xBF{\"a\": true}", v,
         "\xEF\xBB\xBF{\"a\": true,\n    " + membre + "}"},
        {"clé écrite avec un échappement", "{\"\\u006b\": 1}", std::nullopt, "{}"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(document::avec_membre(c.avant, "k", c.valeur), c.apres) << c.quoi;
    EXPECT_THROW(document::avec_membre("[1]", "k", v), moteur::Erreur);
    EXPECT_THROW(document::avec_membre("{\"a\": ", "k", v), moteur::Erreur);
}

TEST_F(Retenues, EchecsDeMiseAJour) {
    // A file that is gone or is not a document: refused, and nothing is written.
    EXPECT_THROW(document::enregistrer_retenues(chemin, {PROPOSITION_A}), moteur::Erreur);
    EXPECT_FALSE(fs::exists(chemin));
    support::ecrire_fichier(chemin, "[\"pas un objet\"]");
    EXPECT_THROW(document::enregistrer_retenues(chemin, {PROPOSITION_A}), moteur::Erreur);
    EXPECT_EQ(support::lire_fichier(chemin), "[\"pas un objet\"]");
}

TEST_F(Retenues, LaSauvegardeGardeLaCleDuFichier) {
    const Valeur construit = document::analyser(petit);
    // No file, an unreadable one, one without the key or with an empty list: as built.
    EXPECT_EQ(document::avec_retenues_du_fichier(construit, std::nullopt), construit);
    EXPECT_EQ(document::avec_retenues_du_fichier(construit, chemin), construit);
    for (const std::string& contenu :
         std::vector<std::string>{"{oups", petit, R"({"repartitions_retenues": []})"}) {
        support::ecrire_fichier(chemin, contenu);
        EXPECT_EQ(document::texte_document(document::avec_retenues_du_fichier(construit, chemin)),
                  petit);
    }
    // The key as it stands on disk, even in a shape this program would not write, after the
    // other keys.
    support::ecrire_fichier(chemin, R"({"repartitions_retenues": [{"nom": "X", "autre": 1}],
                                        "version": "2.0"})");
    const Valeur garde = document::avec_retenues_du_fichier(construit, chemin);
    EXPECT_EQ(garde.back(), Valeur::parse(R"([{"nom": "X", "autre": 1}])"));
    EXPECT_EQ(std::prev(garde.end()).key(), document::CLE_RETENUES);
}

TEST_F(Retenues, CleMalFormee) {
    const std::pair<const char*, const char*> cas[] = {
        {R"({"a": 1})", "'repartitions_retenues' n'est pas une liste"},
        {R"([3])", "Répartition retenue n° 1 du document : ce n'est pas un objet"},
        {R"([{"repartition": {}}])", "Répartition retenue n° 1 du document : 'nom' manque"},
        {R"([{"nom": "A", "repartition": {}}, {"nom": 2, "repartition": {}}])",
         "Répartition retenue n° 2 du document : 'nom' n'est pas un texte"},
        {R"([{"nom": "A"}])", "Répartition retenue n° 1 du document : 'repartition' manque"},
        {R"([{"nom": "A", "repartition": {"M": [1]}}])",
         "Répartition retenue n° 1 du document : les groupes de 'M' ne sont pas un objet"},
        {R"([{"nom": "A", "repartition": {"M": {"6e": -1}}}])",
         "Répartition retenue n° 1 du document : le nombre de groupes de 'M' en '6e' est "
         "négatif"},
        {R"([{"nom": "A", "repartition": {}, "fixations": [["M", "6e"]]}])",
         "Répartition retenue n° 1 du document : une fixation n'est pas [enseignant, niveau, "
         "groupes]"},
        {R"([{"nom": "A", "repartition": {}, "tri": "hasard"}])",
         "Répartition retenue n° 1 du document : tri inconnu : 'hasard'"},
        {R"([{"nom": "A", "repartition": {}, "tri": "canonique"}])",
         "Répartition retenue n° 1 du document : tri inconnu : 'canonique'"},
        {R"([{"nom": "A", "repartition": {}, "tri": 3}])",
         "Répartition retenue n° 1 du document : 'tri' n'est pas un texte"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": "niveaux"}])",
         "Répartition retenue n° 1 du document : 'puis_par' n'est pas une liste"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": [2]}])",
         "Répartition retenue n° 1 du document : un critère de 'puis_par' n'est pas un texte"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": ["niveaux", "hasard"]}])",
         "Répartition retenue n° 1 du document : tri inconnu dans 'puis_par' : 'hasard'"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": ["canonique"]}])",
         "Répartition retenue n° 1 du document : tri inconnu dans 'puis_par' : 'canonique'"},
        {R"([{"nom": "A", "repartition": {}, "puis_par": ["niveaux"]}])",
         "Répartition retenue n° 1 du document : 'puis_par' est donné sans 'tri'"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux",
              "puis_par": ["niveaux", "equilibre", "continuite"]}])",
         "Répartition retenue n° 1 du document : 'puis_par' compte 3 critères : au plus 2 sont "
         "acceptés"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": ["niveaux", "voeux"]}])",
         "Répartition retenue n° 1 du document : le critère 'voeux' est donné deux fois"},
        {R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": ["niveaux", "niveaux"]}])",
         "Répartition retenue n° 1 du document : le critère 'niveaux' est donné deux fois"},
    };
    for (const auto& [valeur, message] : cas) {
        Valeur document = Valeur::object();
        document[document::CLE_RETENUES] = Valeur::parse(valeur);
        try {
            document::lire_retenues(document);
            ADD_FAILURE() << valeur;
        } catch (const moteur::Erreur& e) {
            EXPECT_EQ(std::string(e.what()), message) << valeur;
        }
    }
    // Whole decimals read as integers, as everywhere in the document.
    Valeur document = Valeur::object();
    document[document::CLE_RETENUES] =
        Valeur::parse(R"([{"nom": "A", "repartition": {"M": {"6e": 2.0}}}])");
    EXPECT_EQ(*document::lire_retenues(document)[0].repartition.chercher("M")->chercher("6e"), 2);
    // An empty "puis_par" adds nothing to the order.
    document[document::CLE_RETENUES] =
        Valeur::parse(R"([{"nom": "A", "repartition": {}, "tri": "voeux", "puis_par": []}])");
    EXPECT_EQ(document::lire_retenues(document)[0].criteres, std::vector{moteur::Tri::voeux});
}

TEST(NomPropose, PremiereLettreLibre) {
    std::vector<RepartitionRetenue> retenues;
    EXPECT_EQ(document::nom_propose(retenues), "Proposition A");
    retenues.push_back({"Proposition A", {}, {}, {}});
    retenues.push_back({"Proposition C", {}, {}, {}});
    EXPECT_EQ(document::nom_propose(retenues), "Proposition B");
    retenues.clear();
    for (char c = 'A'; c <= 'Z'; ++c)
        retenues.push_back({std::string("Proposition ") + c, {}, {}, {}});
    EXPECT_EQ(document::nom_propose(retenues), "Proposition AA");
}

// Without a document file, a kept distribution goes into a new one: the department and the
// search's inputs, as the constraints window would have saved them right after opening.
TEST_F(Retenues, DocumentDeLaRecherche) {
    const Valeur doc = document::analyser(petit);
    moteur::charger_donnees(doc);
    const auto& etat = moteur::etat();
    document::ContenuFenetre contenu{etat.niveaux_data,
                                     etat.niveaux,
                                     moteur::nb_niveaux_max_effectif(),
                                     etat.enseignants,
                                     document::lignes_initiales(doc),
                                     "Collège Est",
                                     "Physique"};
    const auto entrees = moteur::lire_entrees_recherche(
        etat.enseignants, etat.niveaux, contenu.lignes, contenu.nb_niveaux_max_global);
    EXPECT_EQ(document::texte_document(document::document_de_la_recherche(
                  entrees.contraintes, entrees.niveaux_souhaites, entrees.nb_niveaux_max,
                  "Collège Est", "Physique")),
              document::texte_document(document::construire_document(contenu)));
}
