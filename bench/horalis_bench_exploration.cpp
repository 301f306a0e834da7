// horalis-bench-exploration: the view of the solutions on committed departments.
//
//   horalis-bench-exploration FICHIER.json...
//
// For each document, as horalis-cli prepares it: the synthesis of the whole set, a pin (the
// first teacher's first level set to the value of the first solution, then the count and the
// synthesis of the pinned set), the same for the last teacher, the unpinning, and the first 100
// solutions in each sorted order with the number of solutions that reach the best value; then
// with wishes and a reference made up from the solutions (see parametres_de), the first 100 in
// orders of two and three criteria with the number of the best. Processor time, best of 3.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "document/ouverture_recherche.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "moteur/vue/vue_solutions.h"

namespace {

double maintenant() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int ESSAIS = 3;
constexpr std::uint64_t PREMIERES = 100;

template <typename F>
double mesurer(F&& f) {
    double meilleur = 1e9;
    for (int essai = 0; essai < ESSAIS; ++essai) {
        const double t0 = maintenant();
        f();
        meilleur = std::min(meilleur, maintenant() - t0);
    }
    return meilleur;
}

std::string ms(double s) {
    char texte[32];
    std::snprintf(texte, sizeof texte, s < 0.01 ? "%.2f ms" : "%.0f ms", s * 1000);
    return texte;
}

void lister(const moteur::VueSolutions& vue) {
    std::size_t temoin = 0;
    for (std::uint64_t i = 0; vue.size() > i && i < PREMIERES; ++i) temoin += vue.liste()[i].size();
    if (temoin == 0 && vue.size() != 0) std::cerr << "liste vide\n";
}

// Wishes and a reference made up the same way for every department: every other teacher
// wishes one group more than the 8th solution gives it on one level (a level per teacher in
// turn), and the reference is the 1000th solution (or the last) with one group moved from its
// first teacher to its last on the first level where it can.
moteur::ParametresCriteres parametres_de(const moteur::ListeSolutions& toutes) {
    moteur::ParametresCriteres p;
    const auto huitieme = toutes[toutes.size() > 7 ? 7 : 0];
    std::size_t i = 0;
    for (const auto& [nom, groupes] : huitieme) {
        if (i % 2 == 0) {
            const auto& [niveau, nombre] =
                *std::next(groupes.begin(), static_cast<std::ptrdiff_t>((i / 2) % groupes.size()));
            p.voeux[nom][niveau] = nombre + 1;
        }
        ++i;
    }
    const moteur::Nombre derniere = toutes.size() - 1;
    moteur::Solution reference = toutes[derniere < 999 ? derniere : moteur::Nombre(999)];
    auto& premier = reference.begin()->second;
    auto& dernier = std::prev(reference.end())->second;
    for (auto& [niveau, nombre] : premier) {
        if (nombre == 0) continue;
        --nombre;
        ++dernier[niveau];
        break;
    }
    p.reference = std::move(reference);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "Utilisation : horalis-bench-exploration FICHIER.json...\n";
        return 2;
    }
    std::cout << "| Instance | Synthèse | Fixer + synthèse | Fixer le dernier + synthèse | "
                 "Retirer + synthèse | Tri niveaux, 100 premières | Tri équilibre, 100 premières "
                 "| Vœux puis continuité, 100 premières | Continuité, vœux puis équilibre, 100 "
                 "premières |\n"
              << "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n"
              << std::flush;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path fichier(argv[i]);
        const auto r = document::ouvrir_pour_recherche(fichier);
        std::cout << "| " << fichier.stem().string() << " | ";
        moteur::ListeSolutions toutes;
        try {
            toutes =
                moteur::rechercher_solutions(r.entrees.contraintes, r.entrees.niveaux_souhaites,
                                             r.entrees.nb_niveaux_max, r.enseignants);
        } catch (const moteur::Erreur&) {
            std::cout << "recherche refusée | | | | | | | |\n" << std::flush;
            continue;
        }
        if (!toutes.exacte()) {
            // Pins, sorts and the synthesis beyond the exact count are searches of their own.
            std::cout << "hors de portée du compte exact | | | | | | | |\n";
            continue;
        }
        if (toutes.size() == 0) {
            std::cout << "aucune solution | | | | | | | |\n";
            continue;
        }
        const auto premiere = toutes[0];
        const auto& [enseignant, groupes] = *premiere.begin();
        const auto& [niveau, nombre] = *groupes.begin();
        const moteur::Fixation fixation{enseignant, niveau, nombre};
        // The last teacher in the engine's order: every table before it is counted again.
        const auto& [dernier, groupes_dernier] = *std::prev(premiere.end());
        const auto& [niveau_dernier, nombre_dernier] = *groupes_dernier.begin();
        const moteur::Fixation fixation_derniere{dernier, niveau_dernier, nombre_dernier};

        // A fresh search each time: the search keeps what its synthesis computed.
        const auto chercher = [&] {
            return moteur::rechercher_solutions(r.entrees.contraintes, r.entrees.niveaux_souhaites,
                                                r.entrees.nb_niveaux_max, r.enseignants);
        };
        double synthese = 1e9;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            moteur::VueSolutions neuve(chercher());
            const double t0 = maintenant();
            (void)neuve.synthese();
            synthese = std::min(synthese, maintenant() - t0);
        }
        moteur::VueSolutions vue(toutes);
        (void)vue.synthese();
        const double fixer = mesurer([&] {
            vue.fixer(fixation);
            (void)vue.synthese();
            lister(vue);
            vue.retirer_fixations();
        });
        // On a fresh search each time: the first such pin also gathers the tables of the
        // teachers before the last one, which later pins reuse.
        double fixer_dernier = 1e9;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            moteur::VueSolutions neuve(chercher());
            (void)neuve.synthese();
            const double t0 = maintenant();
            neuve.fixer(fixation_derniere);
            (void)neuve.synthese();
            lister(neuve);
            fixer_dernier = std::min(fixer_dernier, maintenant() - t0);
        }
        vue.fixer(fixation);
        const double retirer = mesurer([&] {
            vue.retirer_fixations();
            (void)vue.synthese();
            lister(vue);
            vue.fixer(fixation);
        });
        vue.retirer_fixations();
        // Sorted, the first 100 and the best read: "3.07 ms (meilleur 26)", with several
        // criteria the number of solutions that reach the best too.
        const auto trier = [&](const std::vector<moteur::Tri>& ordre) -> std::string {
            double t = 0;
            try {
                t = mesurer([&] {
                    vue.trier(ordre);
                    lister(vue);
                    (void)vue.meilleurs();
                });
            } catch (const moteur::Erreur&) {
                return "refusé (trop vaste)";
            }
            const auto meilleurs = vue.meilleurs();
            std::string valeurs;
            for (const auto v : meilleurs->criteres)
                valeurs += (valeurs.empty() ? "" : ", ") + std::to_string(v);
            if (ordre.size() > 1) valeurs += " : " + meilleurs->nombre.get_str() + " sol.";
            return ms(t) + " (meilleur " + valeurs + ")";
        };
        using moteur::Tri;
        const std::string tris[2] = {trier({Tri::niveaux}), trier({Tri::equilibre})};
        vue.definir_parametres(parametres_de(toutes));
        const std::string ordres[2] = {trier({Tri::voeux, Tri::continuite}),
                                       trier({Tri::continuite, Tri::voeux, Tri::equilibre})};
        std::cout << ms(synthese) << " | " << ms(fixer) << " | " << ms(fixer_dernier) << " | "
                  << ms(retirer) << " | " << tris[0] << " | " << tris[1] << " | " << ordres[0]
                  << " | " << ordres[1] << " |\n"
                  << std::flush;
    }
    return 0;
}
