/*
 * Draws small random departments for the search tests, each built around a "natural" assignment so
 * that hours, groups and inputs often fit together, with deliberate exceptions. That assignment is
 * drawn first, then the document, then the search's inputs. Another function loads such a
 * department into the engine's global state and runs both the simple search and the engine's on
 * it, keeping only those with solutions. All randomness comes from the caller's generator, so
 * adding, removing or moving one draw changes everything drawn after it.
 */
#include "instances_aleatoires.h"

#include <algorithm>

#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "recherche_simple.h"

namespace {

using moteur::Valeur;

// Keeps a reference to the caller's generator, not a copy: the generator must outlive it, and
// direct draws from it continue the same sequence.
class Tirage {
  public:
    explicit Tirage(std::mt19937_64& alea) : alea_(alea) {}
    // An index drawn with the given weights.
    std::size_t parmi(std::initializer_list<int> poids) {
        // The weights must have a positive sum, or the modulo divides by zero. With {3, 25, 40,
        // 32} and t = 30, 3 then 25 are taken off, leaving 2, which is under 40: index 2. A weight
        // of 0 is never drawn.
        int total = 0;
        for (int p : poids) total += p;
        int t = static_cast<int>(alea_() % static_cast<unsigned>(total));
        std::size_t i = 0;
        for (int p : poids) {
            if (t < p) return i;
            t -= p;
            ++i;
        }
        // Not reached with non-negative weights, since t starts below their sum.
        return 0;
    }
    bool chance(int pourcent) { return static_cast<int>(alea_() % 100) < pourcent; }
    // Both bounds can be drawn, and b must not be below a: entre(0, 2) gives 0, 1 or 2.
    int entre(int a, int b) {
        return a + static_cast<int>(alea_() % static_cast<unsigned>(b - a + 1));
    }
    template <typename T>
    const T& un(const std::vector<T>& v) {
        // The vector must not be empty. The reference points into it, so callers copy the value or
        // keep the vector alive.
        return v[alea_() % v.size()];
    }
    std::mt19937_64& moteur() { return alea_; }

  private:
    std::mt19937_64& alea_;
};

}  // namespace

InstanceAleatoire instance_aleatoire(std::mt19937_64& alea) {
    Tirage t(alea);
    InstanceAleatoire inst;
    // A quarter of the departments are loosely constrained, with many solutions.
    const bool souple = t.chance(25);

    // Levels.
    std::vector<std::string> noms_niveaux{"6e", "5e", "4e", "3e"};
    std::shuffle(noms_niveaux.begin(), noms_niveaux.end(), t.moteur());
    // The index drawn is itself the number of levels kept, 0 to 3, so the code below must cope
    // with no level at all.
    noms_niveaux.resize(t.parmi({3, 25, 40, 32}));
    const std::vector<double> heures_possibles{3.3, 4.0, 4.5, 5.5, 4.0, 1.1, 0.1, 2.2};
    std::vector<double> heures;
    std::vector<int> maxima;
    for (std::size_t n = 0; n < noms_niveaux.size(); ++n) {
        heures.push_back(souple ? std::vector<double>{4.0, 4.5, 4.0}[t.entre(0, 2)]
                                : t.un(heures_possibles));
        maxima.push_back(t.chance(1) ? -1 : static_cast<int>(t.parmi({5, 15, 35, 45})));
    }
    const int limite_globale = 1 + static_cast<int>(t.parmi({10, 30, 60}));

    // Teachers, each with a "natural" assignment from which the groups and hours come.
    std::vector<std::string> noms{"A", "B", "b", "Élodie", "Zoé", "Martin"};
    std::shuffle(noms.begin(), noms.end(), t.moteur());
    // From 0 to 4 teachers out of the six names.
    noms.resize(t.parmi({3, 20, 35, 30, 12}));
    std::vector<std::int64_t> groupes(noms_niveaux.size(), 0);
    Valeur entrees = Valeur::object();
    std::vector<std::string> liste_moteur;
    std::vector<std::vector<int>> naturels;
    for (const auto& nom : noms) {
        // Teachers without record take 4 or 5 groups: their natural share tries to.
        const std::size_t genre = t.parmi({78, 5, 10, 7});
        // -1 means no target: each level is then drawn freely, up to 2 groups.
        const int vise = genre >= 2 ? t.entre(4, 5) : -1;
        std::vector<int> naturel(noms_niveaux.size(), 0);
        int niveaux_pris = 0, pris = 0;
        for (std::size_t n = 0; n < noms_niveaux.size(); ++n) {
            if (niveaux_pris >= limite_globale) break;
            // The outer max brings a level maximum of -1 back to 0, so that no natural share is
            // negative.
            const int plafond = std::max(0, std::min(maxima[n], vise >= 0 ? 3 : 2));
            // With a target of 5 and maxima of 3, the levels get 3, then 2, then 0; pris never
            // exceeds vise, so the difference stays at 0 or more.
            naturel[n] = vise >= 0 ? std::min(plafond, vise - pris) : t.entre(0, plafond);
            niveaux_pris += naturel[n] > 0;
            pris += naturel[n];
        }
        // Teachers alike make several solutions.
        if (vise < 0 && !naturels.empty() && t.chance(35)) naturel = t.un(naturels);
        for (std::size_t n = 0; n < naturel.size(); ++n) groupes[n] += naturel[n];
        // Stored before the "continue" lines below, so that naturels keeps the same indices as
        // noms, on which the inputs rely. The groups too are already counted for the teachers
        // skipped there.
        naturels.push_back(naturel);
        double total = 0.0;
        for (std::size_t n = 0; n < naturel.size(); ++n) total += heures[n] * naturel[n];
        if (genre == 3) continue;  // only in the search's own list: not in the engine at all
        liste_moteur.push_back(nom);
        if (genre == 2) continue;  // listed without entry
        Valeur entree = Valeur::object();
        if (genre == 0) {
            const double hsa = souple ? std::vector<double>{2, 4.5}[t.entre(0, 1)]
                                      : std::vector<double>{0, 0, 0, 1, 2, 4.5}[t.entre(0, 5)];
            // The natural total is hp plus none, half or all of hsa: for 12 hours and an hsa of 2,
            // hp is 12, 11 or 10.
            entree["hp"] =
                hsa == 0 ? total : total - std::vector<double>{0, hsa / 2, hsa}[t.entre(0, 2)];
            entree["hsa"] = hsa;
        } else {
            // These hours ignore the natural share, so the two may not agree.
            entree["hp"] = std::vector<double>{0, 8, 9, 13.5, 18}[t.entre(0, 4)];
            entree["hsa"] = std::vector<double>{0, 2}[t.entre(0, 1)];
        }
        if (t.chance(souple ? 5 : 20)) {
            // Blocks cut from the natural groups, sometimes shifted or oddly shaped.
            std::vector<double> liste_groupes;
            for (std::size_t n = 0; n < naturel.size(); ++n)
                for (int k = 0; k < naturel[n]; ++k) liste_groupes.push_back(heures[n]);
            std::shuffle(liste_groupes.begin(), liste_groupes.end(), t.moteur());
            // One time in six there is no block, and the constraint is an empty list.
            const std::size_t nb_blocs = std::vector<std::size_t>{2, 2, 2, 2, 2, 0}[t.entre(0, 5)];
            std::vector<double> blocs(nb_blocs, 0.0);
            if (nb_blocs > 0) {
                // A group goes whole into one block, so the blocks add up to the natural total
                // until the shift below, which is zero half the time.
                for (double g : liste_groupes) blocs[alea() % nb_blocs] += g;
                blocs[alea() % nb_blocs] +=
                    std::vector<double>{0, 0, 0, -1, -0.5, 1}[t.entre(0, 5)];
            }
            entree["contrainte_repartition"] = blocs;
        }
        entrees[nom] = entree;
    }

    // Groups to cover: the natural distribution, now and then off by one.
    Valeur niveaux = Valeur::array();
    for (std::size_t n = 0; n < noms_niveaux.size(); ++n) {
        std::int64_t g = groupes[n];
        // A level with no group may fall to -1 here; it is written as 0 below.
        if (t.chance(10)) g += t.chance(50) ? 1 : -1;
        niveaux.push_back({{"nom", noms_niveaux[n]},
                           {"heures", heures[n]},
                           {"groupes", std::max<std::int64_t>(g, 0)},
                           {"max_par_enseignant", maxima[n]}});
    }
    inst.document = {{"niveaux", niveaux},
                     {"nb_niveaux_max_global", limite_globale},
                     {"enseignants_liste", liste_moteur},
                     {"enseignants", entrees}};

    // The search's list: the engine's, or all the teachers drawn (some unknown to the engine),
    // shuffled.
    std::vector<std::string> liste = noms;
    // The lists differ when some teacher is unknown to the engine; the list must then be given, or
    // the search would not include that teacher. Left unset, it stands for the engine's own.
    if (liste != liste_moteur || t.chance(30)) {
        std::shuffle(liste.begin(), liste.end(), t.moteur());
        inst.liste = liste;
    }

    // Inputs, mostly compatible with the natural share.
    for (const auto& nom : liste) {
        // Looked up by position in noms, because liste may have been shuffled.
        const auto& naturel = naturels[std::find(noms.begin(), noms.end(), nom) - noms.begin()];
        auto& c = inst.contraintes[nom];
        int niveaux_pris = 0;
        std::vector<std::string> pris;
        for (std::size_t n = 0; n < noms_niveaux.size(); ++n) {
            moteur::ContrainteNiveau contrainte;
            const int nat = naturel[n];
            niveaux_pris += nat > 0;
            if (nat > 0) pris.push_back(noms_niveaux[n]);
            switch (souple ? t.parmi({90, 5, 5, 0}) : t.parmi({60, 10, 20, 10})) {
                case 1:
                    // A natural 2 gives a maximum of 2 four times in five, otherwise 0, which
                    // rules the natural share out.
                    contrainte.max = nat == 0 || t.chance(20) ? 0 : nat;
                    break;
                case 2:
                    contrainte.max = t.entre(std::max(nat, 1), 3);
                    break;
                case 3:
                    contrainte.max = t.entre(1, 3);
                    break;
                default:
                    break;
            }
            switch (souple ? 0 : t.parmi({82, 8, 5, 5})) {
                case 1:
                    contrainte.exact = nat;
                    break;
                case 2:
                    // Needs the maximum chosen just above; without one, exact stays empty too.
                    contrainte.exact = contrainte.max;
                    break;
                case 3:
                    contrainte.exact = t.entre(0, 2);
                    break;
                default:
                    break;
            }
            c[noms_niveaux[n]] = contrainte;
        }
        // An empty value is stored so that the key exists; a missing key is a separate case, made
        // at the end.
        inst.souhaits[nom] = std::nullopt;
        if (t.chance(souple ? 10 : 35) && !noms_niveaux.empty()) {
            if (!pris.empty() && t.chance(80))
                inst.souhaits[nom] = t.un(pris);
            else
                inst.souhaits[nom] = t.chance(80) ? t.un(noms_niveaux) : std::string("2nde");
        }
        inst.limites[nom] = std::nullopt;
        if (t.chance(75))
            inst.limites[nom] =
                t.chance(85) ? t.entre(std::max(niveaux_pris, 1), 3) : t.entre(1, 3);
    }
    // Now and then one teacher loses an entry, or one level of the constraints, so that the
    // searches also meet incomplete inputs.
    if (t.chance(8) && !liste.empty()) {
        const std::string& nom = t.un(liste);
        switch (t.parmi({1, 1, 1, 1})) {
            case 0:
                inst.contraintes.erase(nom);
                break;
            case 1:
                if (!noms_niveaux.empty()) inst.contraintes[nom].erase(t.un(noms_niveaux));
                break;
            case 2:
                inst.souhaits.erase(nom);
                break;
            default:
                inst.limites.erase(nom);
                break;
        }
    }
    return inst;
}

// A key without value shows as "-", whereas a missing key does not appear at all.
std::string InstanceAleatoire::description() const {
    std::string texte = document.dump() + "\nliste : ";
    if (liste)
        for (const auto& n : *liste) texte += n + " ";
    else
        texte += "(celle du moteur)";
    for (const auto& [nom, c] : contraintes) {
        texte += "\n" + nom + " :";
        for (const auto& [niveau, cn] : c)
            texte += " " + niveau + "(max " + (cn.max ? std::to_string(*cn.max) : "-") +
                     ", exact " + (cn.exact ? std::to_string(*cn.exact) : "-") + ")";
    }
    for (const auto& [nom, s] : souhaits) texte += "\nsouhait " + nom + " : " + s.value_or("-");
    for (const auto& [nom, l] : limites)
        texte += "\nlimite " + nom + " : " + (l ? std::to_string(*l) : "-");
    return texte;
}

std::optional<DepartementResolu> departement_resolu(std::mt19937_64& alea) {
    DepartementResolu d{instance_aleatoire(alea), {}, {}, {}};
    // Clears what an earlier department left; this one then stays loaded when the function
    // returns.
    moteur::reinitialiser_etat();
    moteur::charger_donnees(d.inst.document);
    d.liste = d.inst.liste.value_or(moteur::etat().enseignants);
    std::set<moteur::CleSolution> toutes;
    try {
        // An Erreur from either search discards the department. The generator has moved on, so
        // calling again draws another.
        toutes = simple::rechercher_solutions(d.inst.contraintes, d.inst.souhaits, d.inst.limites,
                                              d.inst.liste);
        d.resultat = moteur::rechercher_solutions(d.inst.contraintes, d.inst.souhaits,
                                                  d.inst.limites, d.inst.liste);
    } catch (const moteur::Erreur&) {
        return std::nullopt;
    }
    // Only the simple search decides whether there are solutions; resultat is returned without
    // being compared with it.
    if (toutes.empty() || d.liste.empty()) return std::nullopt;
    // Copied in the set's order, without duplicates.
    d.attendues.assign(toutes.begin(), toutes.end());
    return d;
}

// Works on its own copy. Each per-level list must grow together to keep the indices aligned: with
// two empty levels, counts of 1, 2 become 1, 2, 0, 0. Absent hours stay absent.
moteur::DonneesSolutions avec_niveaux_vides(moteur::DonneesSolutions donnees, int nombre) {
    for (int vide = 0; vide < nombre; ++vide) {
        donnees.niveaux.push_back("vide " + std::to_string(vide));
        donnees.effectifs.push_back(0);
        if (!donnees.heures.empty()) donnees.heures.push_back(0.0);
        for (auto& a_liste : donnees.affectations)
            for (auto& a : a_liste) a.push_back(0);
    }
    return donnees;
}
