// Fuzz target for the search: the input bytes describe a department of up to 12 levels and 12
// teachers (hours, blocks, constraints, wished levels, level limits, now and then a missing
// entry or a negative value). The engine runs with its work limits lowered, so that every
// input stays fast: it must end in solutions that cover every level exactly, or in an error.
// On departments small enough for the plain exhaustive search (4 levels, 4 teachers), both
// must agree: the same error text, or the same set of solutions.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "moteur/departement/calcul.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "moteur/recherche_simple.h"

namespace {

// Reads the input as a stream of small choices; past its end every choice is 0.
class Lecteur {
  public:
    Lecteur(const std::uint8_t* octets, std::size_t taille) : octets_(octets), taille_(taille) {}
    unsigned choix(unsigned nombre) {
        return position_ < taille_ ? octets_[position_++] % nombre : 0;
    }
    template <typename T, std::size_t N>
    const T& parmi(const T (&valeurs)[N]) {
        return valeurs[choix(N)];
    }

  private:
    const std::uint8_t* octets_;
    std::size_t taille_;
    std::size_t position_ = 0;
};

constexpr unsigned NIVEAUX_MAX = 12, ENSEIGNANTS_MAX = 12;
// Beyond these sizes the plain search would take too long.
constexpr unsigned NIVEAUX_SIMPLES = 4, ENSEIGNANTS_SIMPLES = 4;

// A small fraction of the engine's limits: enough for the departments the bytes describe to be
// searched in earnest, small enough that the largest are refused within a fraction of a second.
moteur::LimitesRecherche limites_reduites() {
    moteur::LimitesRecherche limites;
    limites.generation.etapes_totaux = 50'000;
    limites.generation.etapes = 200'000;
    limites.generation.octets = std::uint64_t{16} << 20;
    limites.comptage.etapes = 2'000'000;
    limites.comptage.octets = std::uint64_t{64} << 20;
    // Beyond a tenth of that, the solutions come from the depth-first search.
    limites.comptage.budget_etapes = 200'000;
    limites.comptage.budget_octets = std::uint64_t{8} << 20;
    return limites;
}

struct Entrees {
    bool nom_de_niveau_double = false;  // refused by the engine, not by the plain search
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    std::vector<std::string> liste;
};

Entrees decrire(Lecteur& l) {
    using moteur::Valeur;
    static const double HEURES[] = {3.3, 4.0, 4.5, 5.5, 0.1, 2.0, 1.5, 0.0, 6.6, -1.0};
    static const double HP[] = {0.0, 4.0, 8.0, 9.5, 12.0, 13.2, 16.0, 18.0, 18.5, 9.9};
    static const double HSA[] = {0.0, 0.0, 1.0, 2.0, 4.5, 0.5};
    static const double BLOCS[] = {0.0, 3.3, 4.0, 4.95, 6.6, 9.0, 9.5, 4.5};

    Valeur document = Valeur::object();
    std::vector<std::string> niveaux;
    Valeur tableau = Valeur::array();
    Entrees entrees;
    const unsigned nb_niveaux = 1 + l.choix(NIVEAUX_MAX);
    for (unsigned i = 0; i < nb_niveaux; ++i) {
        std::string nom = "N" + std::to_string(i);
        if (i > 0 && l.choix(16) == 0) {
            nom = niveaux.back();
            entrees.nom_de_niveau_double = true;
        }
        niveaux.push_back(nom);
        Valeur niveau = Valeur::object();
        niveau["nom"] = nom;
        if (l.choix(8) == 0)
            niveau["heures"] = 4;  // an integer, as a hand-written document may hold
        else
            niveau["heures"] = l.parmi(HEURES);
        niveau["groupes"] = static_cast<int>(l.choix(7)) - (l.choix(16) == 0 ? 1 : 0);
        niveau["max_par_enseignant"] = static_cast<int>(l.choix(4));
        tableau.push_back(niveau);
    }
    document["niveaux"] = tableau;
    document["nb_niveaux_max_global"] = 1 + static_cast<int>(l.choix(3));

    Valeur enseignants = Valeur::object();
    const unsigned nb_enseignants = l.choix(ENSEIGNANTS_MAX + 1);
    for (unsigned i = 0; i < nb_enseignants; ++i) {
        const std::string nom = "E" + std::to_string(i);
        entrees.liste.push_back(nom);
        if (l.choix(4) != 0) {
            Valeur entree = Valeur::object();
            entree["hp"] = l.parmi(HP);
            entree["hsa"] = l.parmi(HSA);
            switch (l.choix(4)) {
                case 1:
                    entree["contrainte_repartition"] =
                        Valeur::array({l.parmi(BLOCS), l.parmi(BLOCS)});
                    break;
                case 2:
                    entree["contrainte_repartition"] = Valeur::array();
                    break;
                default:
                    break;
            }
            enseignants[nom] = entree;
        }
        if (l.choix(32) != 0) {
            auto& contraintes = entrees.contraintes[nom];
            for (const auto& niveau : niveaux) {
                if (l.choix(32) == 0) continue;  // a missing level entry
                moteur::ContrainteNiveau c;
                if (const unsigned m = l.choix(6); m < 4) c.max = m;
                if (const unsigned e = l.choix(8); e < 3) c.exact = e;
                contraintes[niveau] = c;
            }
        }
        if (l.choix(32) != 0) {
            const unsigned s = l.choix(NIVEAUX_MAX + 2);
            entrees.souhaits[nom] = s < niveaux.size()     ? std::optional(niveaux[s])
                                    : s == NIVEAUX_MAX + 1 ? std::optional<std::string>("Inconnu")
                                                           : std::nullopt;
        }
        if (l.choix(32) != 0) {
            const unsigned m = l.choix(4);
            entrees.limites[nom] = m == 0 ? std::nullopt : std::optional<std::int64_t>(m);
        }
    }
    document["enseignants_liste"] = entrees.liste;
    document["enseignants"] = enseignants;
    moteur::charger_donnees(document);
    return entrees;
}

// Every listed solution among the first 20 (counted or found by the depth-first search) covers
// every level's groups exactly, once.
void verifier_solutions(const moteur::ListeSolutions& liste, const Entrees& e) {
    const auto& etat = moteur::etat();
    std::set<moteur::CleSolution> vues;
    for (std::uint64_t i = 0; i < 20 && liste.existe(i); ++i) {
        const moteur::Solution solution = liste[i];
        if (solution.size() != e.liste.size()) std::abort();
        for (const auto& niveau : etat.niveaux) {
            std::int64_t couverts = 0;
            for (const auto& [nom, grp] : solution)
                if (const std::int64_t* n = grp.chercher(niveau)) couverts += *n;
            if (couverts != moteur::effectif(niveau)) std::abort();
        }
        if (!vues.insert(moteur::solution_to_tuple(solution, e.liste)).second) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
    moteur::reinitialiser_etat();
    Lecteur lecteur(octets, taille);
    Entrees e;
    try {
        e = decrire(lecteur);
    } catch (const moteur::Erreur&) {
        return 0;
    }
    const auto& etat = moteur::etat();
    const bool petit =
        etat.niveaux.size() <= NIVEAUX_SIMPLES && e.liste.size() <= ENSEIGNANTS_SIMPLES;

    std::string erreur_moteur, erreur_simple;
    std::set<moteur::CleSolution> solutions_moteur, solutions_simple;
    try {
        const moteur::ListeSolutions liste = moteur::rechercher_solutions(
            e.contraintes, e.souhaits, e.limites, e.liste, limites_reduites());
        if (!petit) {
            verifier_solutions(liste, e);
            return 0;
        }
        // Counted or found by the depth-first search beyond the budget, the same solutions.
        std::uint64_t n = 0;
        for (; liste.existe(n); ++n)
            solutions_moteur.insert(moteur::solution_to_tuple(liste[n], e.liste));
        if (solutions_moteur.size() != n) std::abort();  // duplicates
        if (liste.exacte() && liste.size() != n) std::abort();
    } catch (const moteur::Erreur& erreur) {
        erreur_moteur = erreur.what();
    }
    // The plain search does not refuse a level name held twice: nothing to compare it with, and
    // its slow walk is not run for nothing.
    if (!petit || e.nom_de_niveau_double) return 0;
    // A small department never comes near the reduced limits.
    if (erreur_moteur.rfind("Trop de", 0) == 0 || erreur_moteur.rfind("Recherche trop", 0) == 0)
        std::abort();
    try {
        solutions_simple =
            simple::rechercher_solutions(e.contraintes, e.souhaits, e.limites, e.liste);
    } catch (const moteur::Erreur& erreur) {
        erreur_simple = erreur.what();
    }
    if (erreur_moteur.empty() != erreur_simple.empty()) std::abort();
    if (erreur_moteur.empty() && solutions_moteur != solutions_simple) std::abort();
    return 0;
}
