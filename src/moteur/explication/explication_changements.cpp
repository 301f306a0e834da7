/*
 * Changes of one teacher's constraints are listed, applied, checked against each other and put
 * into French here. A change starts as a small record made from the constraints in force; applying
 * it edits a teacher in place, and describing it turns it into the public form with its message.
 * The message quotes the old values, so it needs the teacher as it was before the change was
 * applied. Changes of hours are listed without a value, which must be set before they are applied
 * or described. One table gives each kind its JSON name and what it holds.
 */
#include "moteur/explication/explication_changements.h"

#include <algorithm>
#include <cstdint>

#include "moteur/nombres.h"

namespace moteur {

namespace {

using Valeur = GenreAssouplissement::Valeur;

// One entry per kind, in the order of TypeAssouplissement.
constexpr GenreAssouplissement GENRES[] = {
    {TypeAssouplissement::max, "max", true, Valeur::entier},
    {TypeAssouplissement::fixe, "fixe", true, Valeur::aucune},
    {TypeAssouplissement::hsa, "hsa", false, Valeur::heures},
    {TypeAssouplissement::hp, "hp", false, Valeur::heures},
    {TypeAssouplissement::nb_niveaux_max, "nb_niveaux_max", false, Valeur::entier},
    {TypeAssouplissement::niveau_souhait, "niveau_souhait", false, Valeur::aucune},
    {TypeAssouplissement::blocs, "blocs", false, Valeur::aucune},
    {TypeAssouplissement::fixation, "fixation", true, Valeur::entier},
    {TypeAssouplissement::paire, "paire", false, Valeur::aucune},
};

// Both kinds write to the same service pair, which is why en_conflit treats them as one.
bool heures(TypeAssouplissement type) {
    return type == TypeAssouplissement::hsa || type == TypeAssouplissement::hp;
}

// The old maximum, level limit, wish and blocks are read without a test. This holds when the
// change was listed for this same teacher, since a change is listed only if the constraint it
// touches is set.
std::string message(const EntreeExplication& entree, const EnseignantExplique& avant,
                    const Changement& c) {
    const ParametresEnseignant& p = avant.parametres;
    const std::string& e = p.nom;
    const std::string niveau = genre(c.type).niveau ? entree.niveaux.noms[c.niveau] : "";
    switch (c.type) {
        case TypeAssouplissement::max: {
            const std::int64_t m = *p.contraintes[c.niveau].max;
            // When the count is fixed, the change moves the count along with the maximum, so the
            // text speaks of fixing or freeing a number instead of accepting more groups.
            const bool fixe = compte_fixe(avant, c.niveau);
            if (c.entier)
                return fixe ? "fixer " + texte_groupes(*c.entier) + " de " + niveau + " pour " + e +
                                  " au lieu de " + nombres::entier(m)
                            : "accepter " + texte_groupes(*c.entier) + " de " + niveau + " pour " +
                                  e;
            // A maximum of 0 forbids the level, so removing it reads as allowing the level, not as
            // lifting a limit of 0 groups. Raising it to 1 has already been handled above.
            if (m == 0) return "autoriser la " + niveau + " pour " + e;
            return fixe ? "laisser libre le nombre de groupes de " + niveau + " de " + e +
                              " (fixé à " + nombres::entier(m) + ")"
                        : "lever la limite de " + texte_groupes(m) + " de " + niveau + " pour " + e;
        }
        case TypeAssouplissement::fixe:
            return "décocher « Fixe » pour " + e + " en " + niveau;
        case TypeAssouplissement::hsa:
            return "porter les HSA de " + e + " à " + nombres::heures_courtes(c.heures) + " h";
        case TypeAssouplissement::hp:
            return "passer le service de " + e + " à " + nombres::heures_courtes(c.heures) + " h";
        case TypeAssouplissement::nb_niveaux_max:
            return "autoriser " + nombres::entier(*c.entier) + " niveaux à " + e + " au lieu de " +
                   nombres::entier(*p.nb_niveaux_max);
        case TypeAssouplissement::niveau_souhait:
            return "retirer le niveau souhaité de " + e + " (" + *p.souhait + ")";
        case TypeAssouplissement::blocs: {
            std::vector<std::string> termes;
            for (double b : *p.blocs) termes.push_back(texte_heures(b));
            return "retirer la répartition en blocs de " + e + " (" + enumeration(termes) + ")";
        }
        case TypeAssouplissement::fixation:
            return "ne plus fixer " + texte_groupes(*c.entier) + " de " + niveau + " pour " + e;
        case TypeAssouplissement::paire:
            break;
    }
    return "";
}

}  // namespace

const GenreAssouplissement& genre(TypeAssouplissement type) {
    // The value of the enumerator is the index, so a new or moved kind needs its row at the same
    // place in GENRES.
    return GENRES[static_cast<std::size_t>(type)];
}

const char* nom_type(TypeAssouplissement type) { return genre(type).nom; }

std::string enumeration(const std::vector<std::string>& termes) {
    std::string texte;
    for (std::size_t i = 0; i < termes.size(); ++i) {
        // The last term is joined by " et ", the earlier ones by a comma: three terms read "a, b
        // et c", a single one stands alone, and none gives an empty text.
        if (i > 0) texte += i + 1 == termes.size() ? " et " : ", ";
        texte += termes[i];
    }
    return texte;
}

std::string texte_heures(double heures) { return nombres::decimal(heures) + " h"; }

std::string texte_groupes(std::int64_t nombre) {
    // French keeps the singular for 0 as well as for 1.
    return nombres::entier(nombre) + (nombre > 1 ? " groupes" : " groupe");
}

bool compte_fixe(const EnseignantExplique& enseignant, std::size_t niveau) {
    const ContrainteNiveau& c = enseignant.parametres.contraintes[niveau];
    // An exact number counts as fixed only if the maximum equals it: exact 2 with maximum 2 does,
    // exact 2 with maximum 3 or with none does not.
    return c.exact && c.exact == c.max;
}

// Lists the changes that make sense for this teacher. The order in which they are added is the
// order promised for ties in the results, so moving a block changes what the user sees.
std::vector<Changement> changements_a_essayer(const EntreeExplication& entree, std::size_t i,
                                              const EnseignantExplique& enseignant) {
    using T = TypeAssouplissement;
    const ParametresEnseignant& p = enseignant.parametres;
    std::vector<Changement> changements;
    for (std::size_t n = 0; n < p.contraintes.size(); ++n) {
        const auto& plafond = p.contraintes[n].max;
        // Without a maximum there is nothing to raise or remove, and adding one to the largest
        // integer would overflow.
        if (!plafond || *plafond == INT64_MAX) continue;
        // Each maximum gives two changes: a maximum of 2 is first raised to 3, then removed, which
        // the missing number stands for.
        changements.push_back(
            {.type = T::max, .enseignant = i, .niveau = n, .entier = *plafond + 1});
        changements.push_back({.type = T::max, .enseignant = i, .niveau = n});
    }
    // A second pass over the levels, so that every change of a maximum comes before the first
    // "fixe".
    for (std::size_t n = 0; n < p.contraintes.size(); ++n)
        if (p.contraintes[n].exact)
            changements.push_back({.type = T::fixe, .enseignant = i, .niveau = n});
    // Only the kind is recorded, as the hours to try are not known at this point.
    if (p.service) {
        changements.push_back({.type = T::hsa, .enseignant = i});
        changements.push_back({.type = T::hp, .enseignant = i});
    }
    // With a global maximum of 3, a limit of 2 gives one change, to 3, and a limit of 3 gives
    // none.
    if (p.nb_niveaux_max && *p.nb_niveaux_max < entree.limite_globale)
        changements.push_back(
            {.type = T::nb_niveaux_max, .enseignant = i, .entier = *p.nb_niveaux_max + 1});
    if (p.souhait) changements.push_back({.type = T::niveau_souhait, .enseignant = i});
    if (p.blocs && !p.blocs->empty()) changements.push_back({.type = T::blocs, .enseignant = i});
    // One change per pin, with its number of groups, because two pins may name the same level with
    // different numbers.
    for (const auto& [n, groupes] : enseignant.fixations)
        changements.push_back(
            {.type = T::fixation, .enseignant = i, .niveau = n, .entier = groupes});
    return changements;
}

// Edits the teacher it is given, so a caller that still needs the old constraints must pass a
// copy. Two changes of one teacher are combined by applying one after the other.
void appliquer(EnseignantExplique& enseignant, const Changement& c) {
    ParametresEnseignant& p = enseignant.parametres;
    switch (c.type) {
        case TypeAssouplissement::max: {
            // A fixed count follows its maximum.
            ContrainteNiveau& contrainte = p.contraintes[c.niveau];
            // The test must come before the maximum is overwritten. Going from 2 to 3 with a fixed
            // count of 2, a later test would compare 2 with 3, find no fixed count and leave the
            // exact number at 2. Without a new number, both are cleared.
            if (compte_fixe(enseignant, c.niveau)) contrainte.exact = c.entier;
            contrainte.max = c.entier;
            break;
        }
        case TypeAssouplissement::fixe:
            p.contraintes[c.niveau].exact.reset();
            break;
        case TypeAssouplissement::hsa:
            // The service holds the HP first and the HSA second; each of these two changes
            // replaces one and keeps the other. The service must be set.
            p.service->second = c.heures;
            break;
        case TypeAssouplissement::hp:
            p.service->first = c.heures;
            break;
        case TypeAssouplissement::nb_niveaux_max:
            p.nb_niveaux_max = c.entier;
            break;
        case TypeAssouplissement::niveau_souhait:
            p.souhait.reset();
            break;
        case TypeAssouplissement::blocs:
            p.blocs.reset();
            break;
        case TypeAssouplissement::fixation: {
            auto& fixations = enseignant.fixations;
            // The pin is found by level and number together, and one match at most is erased: a
            // duplicate of the same pin stays, and no match leaves the list as it is.
            const auto f = std::find(fixations.begin(), fixations.end(),
                                     std::pair<std::size_t, std::int64_t>{c.niveau, *c.entier});
            if (f != fixations.end()) fixations.erase(f);
            break;
        }
        case TypeAssouplissement::paire:
            break;
    }
}

// Tells whether two changes should not be combined. The teachers are not compared, so the answer
// is meant for two changes of the same teacher.
bool en_conflit(const Changement& a, const Changement& b) {
    if (heures(a.type) && heures(b.type)) return true;
    const auto de_niveau = [](const Changement& c) {
        return c.type == TypeAssouplissement::max || c.type == TypeAssouplissement::fixe;
    };
    // Both write to the constraint of a level, so they clash only on the same one: raising the
    // maximum of a level and unticking "Fixe" there do, the same two on different levels do not.
    if (de_niveau(a) && de_niveau(b)) return a.niveau == b.niveau;
    if (a.type != b.type) return false;
    // What is left is two changes of the same kind. The level limit, the wish and the blocks exist
    // once per teacher, so they clash; two pins clash only if they are the same pin.
    return a.type != TypeAssouplissement::fixation ||
           (a.niveau == b.niveau && a.entier == b.entier);
}

// Gives the public form of a change that has not been counted yet: the number of solutions keeps
// its default of 0 until a caller sets it.
Assouplissement assouplissement(const EntreeExplication& entree, const EnseignantExplique& avant,
                                const Changement& c) {
    Assouplissement a;
    a.type = c.type;
    a.enseignant = avant.parametres.nom;
    // The level's name is looked up only for kinds that use one, since the index means nothing for
    // the others.
    if (genre(c.type).niveau) a.niveau = entree.niveaux.noms[c.niveau];
    a.entier = c.entier;
    a.heures = c.heures;
    a.message = message(entree, avant, c);
    return a;
}

}  // namespace moteur
