// The single changes: each tried alone on the search's data, those that touch a cause first; the
// hours values searched among the teacher's sums of group hours.
#include "moteur/explication/explication_recherche.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace moteur {

namespace {

constexpr double INFINI = std::numeric_limits<double>::infinity();

}  // namespace

// The HSA values at which one more sum of hours comes within HP plus HSA, ascending as long as
// `sommes` is. With HP 18, HSA 0 and sums 15, 18, 19.5 and 21, the result is 1.5 and 3.
std::vector<double> valeurs_hsa(const std::vector<double>& sommes, double hp, double hsa) {
    std::vector<double> valeurs;
    for (double s : sommes) {
        if (!(s > hp + hsa)) continue;
        // The subtraction may round so that `hp + v` lands just under `s`, which would leave that
        // sum out of reach; the loop moves up one representable number at a time until it is
        // reached.
        double v = s - hp;
        while (hp + v < s) v = std::nextafter(v, INFINI);
        // Two nearly equal sums can round to the same value; keeping only strictly larger ones
        // avoids trying it twice.
        if (valeurs.empty() || v > valeurs.back()) valeurs.push_back(v);
    }
    return valeurs;
}

// Both directions give the values nearest to the current HP first. With HP 18, HSA 1 and sums 15,
// 17, 19 and 20, going up gives 19 (19 + 1 reaches 20) and going down gives 17, then 15.
std::vector<double> valeurs_hp(const std::vector<double>& sommes, double hp, double hsa,
                               bool au_dessus) {
    std::vector<double> valeurs;
    if (au_dessus) {
        for (double s : sommes) {
            if (!(s > hp + hsa)) continue;
            double v = s - hsa;
            while (v + hsa < s) v = std::nextafter(v, INFINI);
            if (v > hp && (valeurs.empty() || v > valeurs.back())) valeurs.push_back(v);
        }
    } else {
        // Walked backwards because the sums ascend and the nearest one below HP must come first.
        for (auto s = sommes.rbegin(); s != sommes.rend(); ++s)
            if (*s < hp && *s >= 0.0) valeurs.push_back(*s);
    }
    return valeurs;
}

std::vector<Assouplissement> meilleurs(std::vector<Assouplissement> trouves, std::size_t nombre) {
    // Stable, so equal counts keep the order the caller gave: counts of 5, 12 and 5 cut to two
    // leave the 12 and the first 5.
    std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) {
        return a.nombre_solutions > b.nombre_solutions;
    });
    if (trouves.size() > nombre) trouves.resize(nombre);
    return trouves;
}

Cibles::Cibles(const ComptageExplication& comptage, const std::vector<Cause>& causes)
    : enseignants_(comptage.taille()), niveaux_(comptage.entree().niveaux.taille()) {
    const auto& noms_niveaux = comptage.entree().niveaux.noms;
    for (const auto& cause : causes) {
        // A cause naming neither a teacher nor a level cannot be narrowed down, so it targets
        // every change.
        if (!cause.enseignant && !cause.niveau) toutes_ = true;
        // An absent name equals no teacher's name, so a cause about a level alone marks nobody
        // here; one that names both marks both.
        for (std::size_t i = 0; i < enseignants_.size(); ++i)
            if (cause.enseignant == comptage.enseignant(i).parametres.nom) enseignants_[i] = true;
        for (std::size_t n = 0; n < niveaux_.size(); ++n)
            if (cause.niveau == noms_niveaux[n]) niveaux_[n] = true;
    }
}

// The sums are kept only for the teacher as `comptage_` stores it, recognised by its address. A
// changed copy may have other limits or pins, so its sums are worked out afresh. An empty result
// is remembered too.
std::vector<double> RechercheChangements::sommes(std::size_t i, const EnseignantExplique& e) {
    if (&e != &comptage_.enseignant(i)) return comptage_.sommes_heures(e);
    if (sommes_.empty()) sommes_.resize(comptage_.taille());
    if (!sommes_[i]) sommes_[i] = comptage_.sommes_heures(e);
    return *sommes_[i];
}

// `e` may already carry another change, and `autres` are the other teachers replaced at the same
// time. `nombre` is written only when a value is found.
std::optional<Changement> RechercheChangements::plus_petite_hsa(
    std::size_t i, const EnseignantExplique& e, const std::vector<Remplacement>& autres,
    Nombre& nombre) {
    if (!e.parametres.service) return std::nullopt;
    const auto [hp, hsa] = *e.parametres.service;
    // Values breaking the global hours rule go first, so that the last one left is the largest
    // that may be tried.
    std::vector<double> valeurs = valeurs_hsa(sommes(i, e), hp, hsa);
    // A structured binding is captured by copy: clang 14 cannot capture it.
    std::erase_if(valeurs, [&, hp = hp](double v) { return !regle(i, std::pair{hp, v}, autres); });
    if (valeurs.empty()) return std::nullopt;
    Changement c{.type = TypeAssouplissement::hsa, .enseignant = i};
    const auto compter_avec = [&](double v) {
        EnseignantExplique q = e;
        c.heures = v;
        appliquer(q, c);
        return compter(i, q, autres);
    };
    // The count grows with the HSA: if the largest gives nothing, none does; else the least
    // that gives solutions by halving.
    if (compter_avec(valeurs.back()) == 0) return std::nullopt;
    // `valeurs[haut]` is known to give solutions throughout, and everything before `bas` is known
    // to give none. With four values that work from index 2 on, index 1 fails and moves `bas` to
    // 2, then index 2 works and moves `haut` to 2.
    std::size_t bas = 0, haut = valeurs.size() - 1;
    while (bas < haut) {
        const std::size_t milieu = (bas + haut) / 2;
        if (compter_avec(valeurs[milieu]) > 0)
            haut = milieu;
        else
            bas = milieu + 1;
    }
    // The last value tried may not be the one kept; this call sets `c.heures` back to the kept
    // value as well as giving its count.
    nombre = compter_avec(valeurs[haut]);
    return c;
}

// Tries the values one by one from the nearest and stops at the first that gives solutions. Unlike
// the HSA search, it does not rely on the count growing with the value. `nombre` is overwritten by
// each trial, so it means something only when a change is returned.
std::optional<Changement> RechercheChangements::hp_le_plus_proche(
    std::size_t i, const EnseignantExplique& e, bool au_dessus,
    const std::vector<Remplacement>& autres, Nombre& nombre) {
    if (!e.parametres.service) return std::nullopt;
    const auto [hp, hsa] = *e.parametres.service;
    for (double v : valeurs_hp(sommes(i, e), hp, hsa, au_dessus)) {
        if (!regle(i, std::pair{v, hsa}, autres)) continue;
        Changement c{.type = TypeAssouplissement::hp, .enseignant = i, .heures = v};
        EnseignantExplique q = e;
        appliquer(q, c);
        nombre = compter(i, q, autres);
        if (nombre > 0) return c;
    }
    return std::nullopt;
}

Assouplissement RechercheChangements::lisible(const EssaiChangements& essai) const {
    // Each change is worded from the teacher before any change, even in a pair on the same
    // teacher.
    const auto de = [&](const Changement& c) {
        return assouplissement(entree_, comptage_.enseignant(c.enseignant), c);
    };
    Assouplissement a;
    if (essai.changements.size() == 1) {
        a = de(essai.changements[0]);
    } else {
        // Expects exactly two changes here: the message joins the first two.
        a.type = TypeAssouplissement::paire;
        for (const auto& c : essai.changements) a.changements.push_back(de(c));
        a.message = a.changements[0].message + " et " + a.changements[1].message;
    }
    a.nombre_solutions = essai.nombre;
    return a;
}

std::vector<Assouplissement> RechercheChangements::simples() {
    // A single change touches one teacher: with two teachers left without assignments, none
    // can help.
    const std::size_t vides = comptage_.nb_vides();
    if (vides > 1) return {};
    // Listed in this order on equal counts (`rang`), tried with those that touch a cause first.
    std::vector<Changement> a_essayer;
    // When one teacher has no assignments, changing another leaves it empty and the count at 0, so
    // only its own changes are tried.
    for (std::size_t i = 0; i < comptage_.taille(); ++i)
        if (vides == 0 || comptage_.candidats(i)->vide())
            for (const Changement& c : changements_a_essayer(entree_, i, comptage_.enseignant(i)))
                a_essayer.push_back(c);
    // Indices are reordered, not the changes, so that `k` still gives the place in the list.
    // Trying the targeted changes first matters when the time runs out.
    std::vector<std::size_t> ordre(a_essayer.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::stable_partition(ordre.begin(), ordre.end(),
                          [&](std::size_t k) { return cibles_.touche(a_essayer[k]); });

    std::vector<std::pair<std::size_t, Assouplissement>> trouves;
    // Ranks go by two because an HP change can give two results: for `k` = 3, the value above gets
    // 6 and the one below 7, ahead of 8 for the next change.
    const auto garder = [&](std::size_t rang, const Changement& c, const Nombre& nombre) {
        if (nombre > 0) trouves.emplace_back(rang, lisible({{c}, nombre}));
    };
    for (const std::size_t k : ordre) {
        const Changement& c = a_essayer[k];
        const std::size_t i = c.enseignant;
        const EnseignantExplique& e = comptage_.enseignant(i);
        Nombre nombre = 0;
        if (c.type == TypeAssouplissement::hsa) {
            if (const auto trouve = plus_petite_hsa(i, e, {}, nombre))
                garder(2 * k, *trouve, nombre);
            continue;
        }
        if (c.type == TypeAssouplissement::hp) {
            for (const bool au_dessus : {true, false})
                if (const auto trouve = hp_le_plus_proche(i, e, au_dessus, {}, nombre))
                    garder(2 * k + (au_dessus ? 0 : 1), *trouve, nombre);
            continue;
        }
        EnseignantExplique q = e;
        appliquer(q, c);
        nombre = compter(i, q);
        // A fixed count removed is left out when unticking "Fixe" gives as much.
        if (c.type == TypeAssouplissement::max && !c.entier && compte_fixe(e, c.niveau)) {
            EnseignantExplique decoche = e;
            appliquer(decoche,
                      {.type = TypeAssouplissement::fixe, .enseignant = i, .niveau = c.niveau});
            if (compter(i, decoche) == nombre) continue;
        }
        garder(2 * k, c, nombre);
    }
    // Puts the results back in listing order after the cause-first trials; `meilleurs` relies on
    // it to settle equal counts.
    std::sort(trouves.begin(), trouves.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Assouplissement> liste;
    for (auto& [rang, a] : trouves) liste.push_back(std::move(a));
    return meilleurs(std::move(liste), NB_ASSOUPLISSEMENTS_MAX);
}

}  // namespace moteur
