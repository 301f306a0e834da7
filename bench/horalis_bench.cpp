// horalis-bench: the search on committed departments. Each instance runs in its own child
// process, so that its peak memory can be read alone.
//
//   horalis-bench [--simple SECONDES] FICHIER.json...
//
// For each document, as horalis-cli prepares it: the number of solutions, the time to count
// them and to list the first 1000 (processor time, best of 5 runs) and the peak memory of the
// process. With
// --simple, the plain search runs too (in another child, stopped after SECONDES): its time, the
// time of the engine to count and list every solution, and whether both give the same solutions.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/preparation.h"
#include "enfant.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "moteur/recherche_simple.h"

namespace {

using banc::dans_un_enfant, banc::Enfant, banc::Horloge, banc::secondes;

constexpr std::uint64_t PREMIERES = 1000;
constexpr int ESSAIS = 5;
// The plain search stores every solution: beyond this, memory runs out before time.
constexpr rlim_t MEMOIRE_SIMPLE = rlim_t{6} << 30;

moteur::ListeSolutions rechercher(const cli::RechercheDocument& r) {
    return moteur::rechercher_solutions(r.entrees.contraintes, r.entrees.niveaux_souhaites,
                                        r.entrees.nb_niveaux_max, r.enseignants);
}

// Count, then list the first solutions: "solutions comptage liste enseignants niveaux". The
// machine may be shared: each measure is the best of a few runs.
std::string mesurer_moteur(const std::filesystem::path& fichier) {
    const auto recherche = cli::preparer_recherche(fichier);
    double comptage = 1e9, liste_premieres = 1e9;
    std::string solutions;
    std::size_t temoin = 0;
    for (int essai = 0; essai < ESSAIS; ++essai) {
        const auto t0 = Horloge::now();
        const auto liste = rechercher(recherche);
        // Beyond the exact count, the first answer is the search's start and the estimate.
        const std::optional<double> estimation = liste.estimation();
        const auto t1 = Horloge::now();
        for (std::uint64_t i = 0; i < PREMIERES && liste.existe(i); ++i) temoin += liste[i].size();
        const auto t2 = Horloge::now();
        comptage = std::min(comptage, secondes(t1 - t0));
        liste_premieres = std::min(liste_premieres, secondes(t2 - t1));
        if (liste.exacte()) {
            solutions = nombres::entier(liste.size());
        } else {
            // One word for the line read back: its spaces become underscores.
            solutions = "hors de portée, " + nombres::environ(estimation.value_or(0));
            std::replace(solutions.begin(), solutions.end(), ' ', '_');
        }
    }
    std::ostringstream ligne;
    ligne << solutions << ' ' << comptage << ' ' << liste_premieres << ' '
          << recherche.enseignants.size() << ' ' << moteur::etat().niveaux.size() << ' ' << temoin;
    return ligne.str();
}

// The plain search, then the engine counting and listing every solution; both lists are then
// compared in canonical order (not timed): "simple moteur identique".
std::string comparer_simple(const std::filesystem::path& fichier) {
    const auto recherche = cli::preparer_recherche(fichier);
    const auto t0 = Horloge::now();
    const auto attendues = simple::rechercher_solutions(
        recherche.entrees.contraintes, recherche.entrees.niveaux_souhaites,
        recherche.entrees.nb_niveaux_max, recherche.enseignants);
    const auto t1 = Horloge::now();
    const auto liste = rechercher(recherche);
    std::size_t temoin = 0;
    for (std::uint64_t i = 0; i < liste.size(); ++i) temoin += liste[i].size();
    const auto t2 = Horloge::now();
    bool identique = liste.size() == attendues.size();
    auto it = attendues.begin();
    for (std::uint64_t i = 0; i < liste.size() && identique; ++i, ++it)
        identique = moteur::solution_to_tuple(liste[i], recherche.enseignants) == *it;
    std::ostringstream ligne;
    ligne << secondes(t1 - t0) << ' ' << secondes(t2 - t1) << ' ' << (identique ? "oui" : "NON")
          << ' ' << temoin;
    return ligne.str();
}

std::string millisecondes(double s) {
    char texte[32];
    std::snprintf(texte, sizeof texte, s < 0.01 ? "%.2f ms" : "%.0f ms", s * 1000);
    return texte;
}

int usage() {
    std::cerr << "Utilisation : horalis-bench [--simple SECONDES] FICHIER.json...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned limite_simple = 0;
    std::vector<std::filesystem::path> fichiers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simple") == 0) {
            if (i + 1 == argc) return usage();
            limite_simple = static_cast<unsigned>(std::atoi(argv[++i]));
        } else {
            fichiers.emplace_back(argv[i]);
        }
    }
    if (fichiers.empty()) return usage();

    std::cout << "| Instance | Ens. | Niv. | Solutions | Comptage | 1000 premières | Mémoire max";
    if (limite_simple)
        std::cout << " | Recherche simple | Moteur, tout lister | Accélération | Identiques";
    std::cout << " |\n|---|---:|---:|---:|---:|---:|---:";
    if (limite_simple) std::cout << "|---:|---:|---:|:---:";
    std::cout << "|\n" << std::flush;
    for (const auto& fichier : fichiers) {
        const Enfant moteur = dans_un_enfant([&] { return mesurer_moteur(fichier); }, 0);
        std::cout << "| " << fichier.stem().string() << " | ";
        if (!moteur.reussi) {
            std::cout << moteur.ligne << " |\n";
            continue;
        }
        std::istringstream mesure(moteur.ligne);
        std::string solutions;
        double comptage = 0, liste = 0;
        std::size_t enseignants = 0, niveaux = 0;
        mesure >> solutions >> comptage >> liste >> enseignants >> niveaux;
        std::replace(solutions.begin(), solutions.end(), '_', ' ');
        std::cout << enseignants << " | " << niveaux << " | " << solutions << " | "
                  << millisecondes(comptage) << " | " << millisecondes(liste) << " | "
                  << (moteur.memoire_ko + 512) / 1024 << " Mo";
        if (limite_simple) {
            const Enfant simple = dans_un_enfant([&] { return comparer_simple(fichier); },
                                                 limite_simple, MEMOIRE_SIMPLE);
            if (simple.reussi) {
                std::istringstream m(simple.ligne);
                double t_simple = 0, t_moteur = 0;
                std::string identique;
                m >> t_simple >> t_moteur >> identique;
                char acceleration[32];
                std::snprintf(acceleration, sizeof acceleration, "× %.0f", t_simple / t_moteur);
                std::cout << " | " << millisecondes(t_simple) << " | " << millisecondes(t_moteur)
                          << " | " << acceleration << " | " << identique;
            } else {
                std::cout << " | > " << limite_simple << " s ou mémoire épuisée | | |";
            }
        }
        std::cout << " |\n" << std::flush;
    }
    return 0;
}
