// horalis-bench-explication: the time to explain an empty search, on committed departments
// made infeasible.
//
//   horalis-bench-explication FICHIER.json...
//
// Each document is prepared as horalis-cli prepares it, then made infeasible in two ways, each
// built the same way every run (fixed seed): constraints are tightened one at a time, each kept
// while solutions remain, until one more leaves none. The last tightening alone then undoes the
// emptiness, and so may many others: the hardest case for the explanation, which must count
// every change that passes its cheap checks.
// - "maxima": a teacher's maximum on a level lowered;
// - "fixes": a teacher's count on a level fixed (maximum and exact count) to one more or one
//   less than in a solution.
// Each variant also "× 2": two tightenings of different cells, each of which alone leaves no
// solution, so that undoing one is not enough (the search for pairs).
// The delivered document is also made infeasible as a user would: five teachers fixed at 2
// groups of 6e (ten groups for eight), then six (twelve for eight: two changes needed).
//
// For each: the causes, the number of changes listed (single ones, or pairs) and the best one's
// number of solutions, and the time of expliquer_absence_de_solution (processor time, best of 3
// runs).
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/preparation.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/explication/explication.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"

namespace {

constexpr int ESSAIS = 3;
constexpr int RESSERREMENTS_MAX = 400;

double temps_processeur() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

moteur::ListeSolutions chercher(const cli::RechercheDocument& r) {
    return moteur::rechercher_solutions(r.entrees.contraintes, r.entrees.niveaux_souhaites,
                                        r.entrees.nb_niveaux_max, r.enseignants);
}

// One tightening drawn at random: a teacher's maximum on a level lowered, or ("fixes") a count
// fixed to one more or one less than in a solution. The teacher and level it touches; nothing
// when the draw does not apply.
std::optional<std::pair<std::string, std::string>> resserrer(cli::RechercheDocument& r, bool fixes,
                                                             std::mt19937_64& alea) {
    const auto& niveaux = moteur::etat().niveaux;
    const auto& e = r.enseignants[alea() % r.enseignants.size()];
    const std::size_t n = alea() % niveaux.size();
    auto& contrainte = r.entrees.contraintes[e][niveaux[n]];
    if (fixes) {
        const auto solutions = chercher(r);
        const std::uint64_t premieres = solutions.size() < 1000 ? solutions.size().get_ui() : 1000;
        const moteur::Solution une = solutions[alea() % premieres];
        const std::int64_t pris = *une.chercher(e)->chercher(niveaux[n]);
        const std::int64_t voulu = pris + (alea() % 2 ? 1 : -1);
        if (voulu < 0 || contrainte.exact) return std::nullopt;
        contrainte = {voulu, voulu};
    } else {
        const std::int64_t plafond =
            contrainte.max.value_or(moteur::max_par_enseignant(niveaux[n]));
        if (plafond <= 0) return std::nullopt;
        contrainte.max = plafond - 1;
    }
    return std::pair{e, niveaux[n]};
}

// Tightens the constraints one at a time, keeping each while solutions remain, until one more
// leaves none. With `deux`, goes on from the last state with solutions until a second
// tightening, of another teacher or level, leaves none alone too, and makes both: undoing
// either is then not enough. False when none of RESSERREMENTS_MAX tries got there.
bool rendre_impossible(cli::RechercheDocument& r, bool fixes, bool deux, std::mt19937_64& alea) {
    std::optional<std::pair<std::string, std::string>> premier;
    moteur::ContrainteNiveau premiere;
    for (int essai = 0; essai < RESSERREMENTS_MAX; ++essai) {
        cli::RechercheDocument resserre = r;
        const auto touche = resserrer(resserre, fixes, alea);
        if (!touche || touche == premier) continue;
        if (!chercher(resserre).empty()) {
            if (!premier) r = std::move(resserre);
            continue;
        }
        if (!deux) {
            r = std::move(resserre);
            return true;
        }
        const auto& [e, n] = *touche;
        if (premier) {
            r = std::move(resserre);
            r.entrees.contraintes[premier->first][premier->second] = premiere;
            return true;
        }
        premier = touche;
        premiere = resserre.entrees.contraintes[e][n];
    }
    return false;
}

std::string millisecondes(double s) {
    char texte[32];
    std::snprintf(texte, sizeof texte, s < 0.01 ? "%.2f ms" : "%.0f ms", s * 1000);
    return texte;
}

void mesurer(const std::string& nom, const cli::RechercheDocument& r) {
    double meilleur = 1e9;
    moteur::Explication explication;
    for (int essai = 0; essai < ESSAIS; ++essai) {
        const double t0 = temps_processeur();
        explication = moteur::expliquer_absence_de_solution(
            r.entrees.contraintes, r.entrees.niveaux_souhaites, r.entrees.nb_niveaux_max,
            r.enseignants);
        meilleur = std::min(meilleur, temps_processeur() - t0);
    }
    std::string causes;
    for (const auto& c : explication.causes)
        causes += (causes.empty() ? "" : ", ") + (c.enseignant ? "enseignant " + *c.enseignant
                                                  : c.niveau   ? "niveau " + *c.niveau
                                                               : std::string("combinaison"));
    const std::string genre = std::string(explication.paires_cherchees ? "paires" : "seuls") +
                              (explication.limite_atteinte ? " (limite)" : "");
    std::cout << "| " << nom << " | " << r.enseignants.size() << " | "
              << moteur::etat().niveaux.size() << " | " << causes << " | "
              << explication.assouplissements.size() << " " << genre << " | "
              << (explication.assouplissements.empty()
                      ? std::string("")
                      : nombres::entier(explication.assouplissements[0].nombre_solutions))
              << " | " << millisecondes(meilleur) << " |\n"
              << std::flush;
}

// The variants of one document (and the user's cases for the delivered one).
void mesurer_document(const std::filesystem::path& fichier, const std::string& nom) {
    if (nom == "c07_livre") {
        for (const bool moreau : {false, true}) {
            auto r = cli::preparer_recherche(fichier);
            for (const char* e : {"Martin", "Dubois", "Lefèvre", "Roux", "Fournier", "Moreau"})
                if (moreau || std::string(e) != "Moreau") r.entrees.contraintes[e]["6e"] = {2, 2};
            mesurer(nom + (moreau ? " (6e : 2 fixés × 6)" : " (6e : 2 fixés × 5)"), r);
        }
    }
    for (const bool deux : {false, true})
        for (const bool fixes : {false, true}) {
            std::mt19937_64 alea(0x706f7572);
            auto r = cli::preparer_recherche(fichier);
            const std::string variante =
                nom + " (" + (fixes ? "fixes" : "maxima") + (deux ? " × 2)" : ")");
            if (!rendre_impossible(r, fixes, deux, alea)) {
                std::cout << "| " << variante << " | pas rendu impossible |\n";
                continue;
            }
            mesurer(variante, r);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "Utilisation : horalis-bench-explication FICHIER.json...\n";
        return 2;
    }
    std::cout << "| Département rendu impossible | Ens. | Niv. | Causes | Changements | Le "
                 "meilleur | Explication |\n|---|---:|---:|---|---|---:|---:|\n";
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path fichier = argv[i];
        const std::string nom = fichier.stem().string();
        try {
            mesurer_document(fichier, nom);
        } catch (const moteur::Erreur& e) {
            std::cout << "| " << nom << " | erreur : " << e.what() << " |\n";
        }
    }
    return 0;
}
