// The compare page, written as PDF and read back: its text, its orientation, one page, and the
// highlight where the distributions differ.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "export/comparaison.h"
#include "impression/comparaison.h"
#include "impression/impression.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "support/departements.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"
#include "support/texte_pdf.h"

namespace fs = std::filesystem;

namespace {

// Renders comparison pages to PDF and checks them through outside readings of the file: its text,
// its properties and its pixels. Each test starts from a freshly loaded department, builds a page
// from named distributions with page(), then writes it with imprimer(). That call also records the
// path in chemin_, which the property checks and pixels_surlignes() read, so it has to come first.
class PageComparaison : public ::testing::Test {
  protected:
    void SetUp() override {
        moteur::reinitialiser_etat();
        moteur::charger_donnees(moteur::Valeur::parse(departements::DURAND_ET_FIXE));
    }
    void TearDown() override { moteur::reinitialiser_etat(); }

    // Takes the teachers, levels and hours from the engine's state at the moment of the call, so a
    // test that wants another department must load it beforehand.
    impression::PageComparaison page(const std::vector<rapports::Candidat>& candidats,
                                     const moteur::ParametresCriteres& parametres = {}) const {
        impression::PageComparaison p;
        p.etablissement = "Collège Est";
        p.matiere = "Maths";
        p.date = "05/03/2024 08:07";
        p.comparaison =
            rapports::comparer(candidats, moteur::etat().enseignants, moteur::etat().niveaux,
                               rapports::horaires_du_moteur(), parametres);
        return p;
    }

    // Writes the page and gives its text.
    std::string imprimer(const impression::PageComparaison& p) {
        chemin_ = dossier_ / "comparaison.pdf";
        impression::sauvegarder_pdf(chemin_, p);
        return essais_pdf::texte(chemin_);
    }

    // How many pixels of the page, drawn at 30 dpi, have the highlight's colour.
    std::size_t pixels_surlignes() const {
        // The name has no extension because pdftoppm adds ".ppm" itself; with -singlefile it adds
        // no page number either, which makes the result's name predictable.
        const fs::path image = dossier_ / "page";
        essais_pdf::sortie_de("pdftoppm -r 30 -singlefile " +
                              essais_pdf::entre_apostrophes(chemin_.string()) + " " +
                              essais_pdf::entre_apostrophes(image.string()));
        const std::string ppm = support::lire_fichier(image.string() + ".ppm");
        // "P6\n<width> <height>\n255\n", then RGB bytes.
        std::size_t debut = 0;
        // Each pass moves just past the next newline, so after three passes `debut` is on the
        // first pixel byte.
        for (int lignes = 0; lignes < 3; ++lignes) debut = ppm.find('\n', debut) + 1;
        std::size_t n = 0;
        // The bound leaves out an incomplete last triple. The casts matter where char is signed:
        // 0xff would read as -1 and never match. The match is exact, so pixels blended with a
        // neighbouring colour are not counted.
        for (std::size_t i = debut; i + 2 < ppm.size(); i += 3)
            n += static_cast<unsigned char>(ppm[i]) == 0xff &&
                 static_cast<unsigned char>(ppm[i + 1]) == 0xe8 &&
                 static_cast<unsigned char>(ppm[i + 2]) == 0x80;
        return n;
    }

    support::DossierTemporaire temporaire_{"comparaison"};
    // Initialised from temporaire_, so it must stay declared after it.
    fs::path dossier_ = temporaire_.chemin(), chemin_;
};

// X and Y both hand out 4 groups of 6e and 6 of 5e; only the split between the teachers differs,
// as do their hours (Durand has 2 × 5.5 + 2 × 4 = 19 h in X, 5.5 + 3 × 4 = 17.5 h in Y).
const moteur::Solution X{{"Durand", {{"6e", 2}, {"5e", 2}}}, {"Fixe", {{"6e", 2}, {"5e", 4}}}};
const moteur::Solution Y{{"Durand", {{"6e", 1}, {"5e", 3}}}, {"Fixe", {{"6e", 3}, {"5e", 3}}}};

}  // namespace

TEST_F(PageComparaison, DeuxRepartitionsCoteACote) {
    const std::string texte = imprimer(page({{"Proposition A", X}, {"Solution n° 3", Y}}));
    EXPECT_EQ(essais_pdf::info(chemin_, "Pages"), "1");
    EXPECT_EQ(essais_pdf::info(chemin_, "Title"), "Comparaison - Collège Est - Maths");
    EXPECT_EQ(texte,
              "Collège Est - Maths\n"
              "Comparaison de Proposition A et Solution n° 3\n"
              "Date : 05/03/2024 08:07\n"
              "Surligné : ce qui diffère d'une répartition à l'autre. Critères : le plus petit "
              "est le meilleur.\n"
              "\n"
              "\n"
              "Proposition A Solution n° 3\n"
              "Enseignant 6e 5e Total NbNiv 6e 5e Total NbNiv\n"
              "Durand 2 2 19.0h ✔ 2 1 3 17.5h ✘ 2\n"
              "Fixe 2 4 27.0h ✘ 2 3 3 28.5h ✘ 2\n"
              "Moins de niveaux par enseignant 4 4\n"
              // (19 - 18)² + (27 - 18)² and (17.5 - 18)² + (28.5 - 18)², in tenths of hours.
              "Heures supplémentaires les mieux réparties 8200 11050\n"
              "\f");
    // The extracted text carries no colour, so the highlight has to be looked for in the drawn
    // page.
    EXPECT_GT(pixels_surlignes(), 0u);
}

// A distribution kept under an order by the wishes: their row follows those of the
// distribution alone, with the window's labels.
TEST_F(PageComparaison, CritereDeLOrdreRetenu) {
    moteur::ParametresCriteres parametres;
    parametres.voeux["Durand"] = {{"6e", 1}};  // X gives Durand 2 groups of 6e, Y 1
    // Only the first candidate carries an order. Its `niveaux` criterion already has a row on
    // every page compared here, so `voeux` alone adds one. The form feed ending the expected text
    // proves that row is the last.
    const std::string texte = imprimer(page(
        {{"Proposition A", X, {moteur::Tri::voeux, moteur::Tri::niveaux}}, {"Solution n° 3", Y}},
        parametres));
    EXPECT_NE(texte.find("Moins de niveaux par enseignant 4 4\n"
                         "Heures supplémentaires les mieux réparties 8200 11050\n"
                         "Vœux les mieux respectés 1 0\n"
                         "\f"),
              std::string::npos)
        << texte;
}

// The same distribution under two names: differing labels alone must not be highlighted. It also
// shows that nothing else on the page uses the counted colour.
TEST_F(PageComparaison, RienASurlignerQuandToutConcorde) {
    imprimer(page({{"A", X}, {"B", X}}));
    EXPECT_EQ(pixels_surlignes(), 0u);
}

TEST_F(PageComparaison, TroisRepartitionsLarges) {
    // Three groups of many levels turn the page, and still fit on one.
    std::string niveaux;
    moteur::AffectationEnseignant grp;
    // Each level has 2 groups, and the two teachers take one each, so the distribution covers all
    // 8 levels exactly.
    for (int i = 0; i < 8; ++i) {
        niveaux += std::string(i ? "," : "") + R"({"nom": "Niveau)" + std::to_string(i) +
                   R"(", "heures": 1, "groupes": 2, "max_par_enseignant": 2})";
        grp["Niveau" + std::to_string(i)] = 1;
    }
    moteur::charger_donnees(moteur::Valeur::parse(R"({"niveaux": [)" + niveaux + "]}"));
    const moteur::Solution s{{"Durand", grp}, {"Fixe", grp}};
    const std::string texte = imprimer(page({{"A", s}, {"B", s}, {"C", s}}));
    EXPECT_EQ(essais_pdf::info(chemin_, "Page size"), "842 x 595 pts (A4)");
    EXPECT_EQ(essais_pdf::info(chemin_, "Pages"), "1");
    EXPECT_NE(texte.find("Comparaison de A, B et C\n"), std::string::npos);
}
