// The printed distribution, written as PDF and read back as a user's tools read it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "impression/impression.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "support/departements.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"
#include "support/texte_pdf.h"

namespace fs = std::filesystem;

namespace {

// How often `motif` occurs in `texte`.
std::size_t occurrences(const std::string& texte, const std::string& motif) {
    std::size_t n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
    return n;
}

class Impression : public ::testing::Test {
  protected:
    void SetUp() override {
        moteur::reinitialiser_etat();
        // Durand teaches 18 h + 2 h, Fixe exactly 18 h, SansFiche has no record.
        moteur::charger_donnees(moteur::Valeur::parse(departements::DURAND_ET_FIXE));
    }
    void TearDown() override { moteur::reinitialiser_etat(); }

    // Three solutions; Durand takes `i` groups of 6e in solution i + 1, so each page is
    // recognisable.
    static impression::Repartitions repartitions() {
        std::vector<moteur::Solution> liste;
        for (int i = 1; i <= 3; ++i)
            liste.push_back({{"Durand", {{"6e", i}, {"5e", 2}}},
                             {"Fixe", {{"6e", 4 - i}, {"5e", 4}}},
                             {"Hors liste", {{"5e", 9}}}});
        impression::Repartitions r;
        r.etablissement = "Collège Est";
        r.matiere = "Maths";
        std::tm moment{};
        moment.tm_year = 124;
        moment.tm_mon = 2;
        moment.tm_mday = 5;
        moment.tm_hour = 8;
        moment.tm_min = 7;
        r.date = impression::date_impression(rapports::horloge_fixe(moment));
        r.solutions = moteur::ListeSolutions::depuis(std::move(liste));
        r.enseignants = {"Durand", "Fixe", "SansFiche"};
        r.niveaux = {"6e", "5e"};
        r.horaires = rapports::horaires_du_moteur();
        return r;
    }

    // Writes the pages to a file and gives their text.
    std::string imprimer(const impression::Repartitions& r, const std::string& nom = "r.pdf") {
        chemin_ = dossier_ / nom;
        impression::sauvegarder_pdf(chemin_, r);
        return essais_pdf::texte(chemin_);
    }

    std::vector<std::string> fichiers() const {
        std::vector<std::string> noms;
        for (const auto& entree : fs::directory_iterator(dossier_))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    support::DossierTemporaire temporaire_{"impression"};
    fs::path dossier_ = temporaire_.chemin();
    fs::path chemin_;
};

}  // namespace

// One page: the title, the solution's number, the date, the detail with the window's marks as
// printable marks, and the groups against those to cover.
TEST_F(Impression, PageDUneSolution) {
    auto r = repartitions();
    r.premier = 1;
    const std::string texte = imprimer(r);
    EXPECT_EQ(essais_pdf::info(chemin_, "Pages"), "1");
    EXPECT_EQ(essais_pdf::info(chemin_, "Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(texte,
              "Collège Est - Maths\n"
              "Répartition n° 2 sur 3\n"
              "Date : 05/03/2024 08:07\n"
              "\n"
              "\n"
              "Enseignant 6e 5e Total NbNiv\n"
              // 2 × 5.5 + 2 × 4 = 19 h within 18 + 2; 2 × 5.5 + 4 × 4 = 27 h against 18.
              "Durand 2 2 19.0h ✔ 2\n"
              "Fixe 2 4 27.0h ✘ 2\n"
              "SansFiche 0 0 0.0h ? 0\n"
              // The teacher outside the list counts in neither the rows nor the sums.
              "Effectifs 4 6\n"
              "Attendu 4 6\n"
              "\f");
}

TEST_F(Impression, UnePageParSolutionDansLaSelection) {
    const struct {
        std::uint64_t premier, nombre;
        std::vector<std::string> numeros;
    } cas[] = {
        {0, 1, {"1"}}, {0, 3, {"1", "2", "3"}}, {1, 10, {"2", "3"}},  // the list ends first
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.premier) + "+" + std::to_string(c.nombre));
        auto r = repartitions();
        r.premier = c.premier;
        r.nombre = c.nombre;
        const std::string texte = imprimer(r);
        EXPECT_EQ(essais_pdf::info(chemin_, "Pages"), std::to_string(c.numeros.size()));
        EXPECT_EQ(occurrences(texte, "\f"), c.numeros.size());
        EXPECT_EQ(occurrences(texte, "Répartition n° "), c.numeros.size());
        for (const auto& numero : c.numeros) {
            EXPECT_NE(texte.find("Répartition n° " + numero + " sur 3\n"), std::string::npos);
            EXPECT_NE(texte.find("Durand " + numero + " 2 "), std::string::npos);
        }
    }
}

TEST_F(Impression, TitreEtMentionSelonCeQuiEstDonne) {
    auto r = repartitions();
    r.etablissement.clear();
    r.mention = "Épinglé : Durand 6e = 1";
    std::string texte = imprimer(r);
    EXPECT_EQ(texte.substr(0, texte.find("\n\n")),
              "Maths\nRépartition n° 1 sur 3\nDate : 05/03/2024 08:07\nÉpinglé : Durand 6e = 1");
    r.matiere.clear();
    r.mention.clear();
    texte = imprimer(r);
    EXPECT_EQ(texte.substr(0, texte.find("\n\n")),
              "Répartition n° 1 sur 3\nDate : 05/03/2024 08:07");
}

// A wide table turns the page; one too wide or too long even so is made smaller, never cut or
// spread over two pages.
TEST_F(Impression, GrandTableauEnPaysageEtReduit) {
    std::string niveaux = "[", liste = "[", enseignants = "{";
    std::vector<std::string> noms_niveaux, noms;
    for (int i = 0; i < 14; ++i) {
        noms_niveaux.push_back("Niveau" + std::to_string(i));
        niveaux += std::string(i ? "," : "") + R"({"nom": ")" + noms_niveaux.back() +
                   R"(", "heures": 1, "groupes": 40, "max_par_enseignant": 2})";
    }
    for (int i = 0; i < 40; ++i) {
        noms.push_back("Enseignant numéro " + std::to_string(i));
        liste += std::string(i ? "," : "") + "\"" + noms.back() + "\"";
        enseignants += std::string(i ? "," : "") + "\"" + noms.back() + R"(": {"hp": "14"})";
    }
    moteur::charger_donnees(moteur::Valeur::parse(R"({"niveaux": )" + niveaux + R"(],
        "enseignants_liste": )" + liste + R"(], "enseignants": )" +
                                                  enseignants + "}}"));
    moteur::Solution solution;
    for (const auto& nom : noms) {
        moteur::AffectationEnseignant grp;
        for (const auto& niveau : noms_niveaux) grp[niveau] = 1;
        solution[nom] = grp;
    }
    auto r = repartitions();
    r.solutions = moteur::ListeSolutions::depuis({solution});
    r.enseignants = noms;
    r.niveaux = noms_niveaux;
    r.horaires = rapports::horaires_du_moteur();
    const std::string texte = imprimer(r);
    EXPECT_EQ(essais_pdf::info(chemin_, "Page size"), "842 x 595 pts (A4)");
    EXPECT_EQ(essais_pdf::info(chemin_, "Pages"), "1");
    EXPECT_NE(texte.find("Niveau13 Total NbNiv\n"), std::string::npos);
    for (const auto& nom : noms)
        EXPECT_NE(texte.find(nom + " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 14.0h ✔ 14\n"), std::string::npos)
            << nom;
    EXPECT_NE(texte.find("Effectifs 40 40 40"), std::string::npos);
}

TEST_F(Impression, RechercheSansSolution) {
    auto r = repartitions();
    r.solutions = moteur::ListeSolutions::depuis({});
    const std::string texte = imprimer(r);
    EXPECT_EQ(texte, "Collège Est - Maths\nAucune solution trouvée\nDate : 05/03/2024 08:07\n\f");

    // Solutions exist but the selection lies past them.
    r = repartitions();
    r.premier = 3;
    EXPECT_THROW(impression::pdf(r), moteur::Erreur);
    r.premier = 0;
    r.nombre = 0;
    EXPECT_THROW(impression::pdf(r), moteur::Erreur);
}

TEST_F(Impression, FichierRemplaceOuIntactSurEchec) {
    const fs::path cible = dossier_ / "repartition.pdf";
    support::ecrire_fichier(cible, "ancien");
    impression::sauvegarder_pdf(cible, repartitions());
    EXPECT_EQ(support::lire_fichier(cible).substr(0, 5), "%PDF-");
    EXPECT_EQ(fichiers(), std::vector<std::string>{"repartition.pdf"});

    // The parent of the path is a regular file.
    EXPECT_THROW(impression::sauvegarder_pdf(cible / "x.pdf", repartitions()), moteur::Erreur);

    // The disk fills up while the file is written: a file size limit stops even root.
    support::ecrire_fichier(cible, "ancien");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit avant{};
    getrlimit(RLIMIT_FSIZE, &avant);
    rlimit limite = avant;
    limite.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limite);
    EXPECT_THROW(impression::sauvegarder_pdf(cible, repartitions()), moteur::Erreur);
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(support::lire_fichier(cible), "ancien");
    EXPECT_EQ(fichiers(), std::vector<std::string>{"repartition.pdf"});
}
