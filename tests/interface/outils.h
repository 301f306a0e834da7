#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QString>

#include "interface/tache_moteur.h"
#include "moteur/departement/etat.h"
#include "moteur/liste_solutions.h"
#include "moteur/types.h"
#include "moteur/vue/criteres.h"
#include "support/dossier_temporaire.h"

// Runs the event loop until no window has a job running (a search, a synthesis, pins, a sort,
// an export), then until their results are shown.
inline void attendre_taches() {
    for (auto* fenetre : QApplication::topLevelWidgets())
        for (auto* tache : fenetre->findChildren<TacheMoteur*>()) tache->attendre();
}

// Chooses a criterion in "Trier par" or a "puis par" list as the user does, and waits for the
// sort.
inline void choisir_critere(QComboBox* liste, moteur::Tri tri) {
    const int index = liste->findData(static_cast<int>(tri));
    ASSERT_GE(index, 0) << liste->count();
    liste->setCurrentIndex(index);
    emit liste->activated(index);
    attendre_taches();
}

// A teacher's groups of a level in a solution (0 when absent).
inline std::int64_t groupes(const moteur::Solution& s, const std::string& enseignant,
                            const std::string& niveau) {
    const auto* grp = s.chercher(enseignant);
    const std::int64_t* n = grp ? grp->chercher(niveau) : nullptr;
    return n ? *n : 0;
}

// Failure messages show Qt's strings as text.
inline void PrintTo(const QString& texte, std::ostream* sortie) {
    *sortie << '"' << texte.toStdString() << '"';
}

// A private folder per test, and a clean engine state around it.
class TestFenetre : public ::testing::Test {
  protected:
    void SetUp() override { moteur::reinitialiser_etat(); }
    void TearDown() override { moteur::reinitialiser_etat(); }

    std::filesystem::path ecrire(const std::string& nom, const std::string& contenu) {
        const auto chemin = dossier / nom;
        std::filesystem::create_directories(chemin.parent_path());
        std::ofstream(chemin, std::ios::binary) << contenu;
        return chemin;
    }

    static std::filesystem::path donnees(const std::string& relatif) {
        return std::filesystem::path(std::getenv("HORALIS_DONNEES_TEST")) / relatif;
    }

    support::DossierTemporaire temporaire{"ui"};
    std::filesystem::path dossier = temporaire.chemin();
};

// A list of `nombre` solutions, any number of them, each the same given solution: counts
// beyond 64 bits without a search.
inline moteur::ListeSolutions solutions_en_nombre(const char* nombre, moteur::Solution solution) {
    class Source final : public moteur::ListeSolutions::Source {
      public:
        Source(const char* n, moteur::Solution s) : taille_(n), solution_(std::move(s)) {}
        moteur::Nombre taille() const override { return taille_; }
        moteur::Solution solution(const moteur::Nombre&) const override { return solution_; }

      private:
        moteur::Nombre taille_;
        moteur::Solution solution_;
    };
    return moteur::ListeSolutions(std::make_shared<const Source>(nombre, std::move(solution)));
}
