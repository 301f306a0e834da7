/*
 * Adds up the hours that levels need and teachers offer, then tests whether the two can match.
 * totaux_heures combines both sums into the TotauxHeures that the rule and the refusal message
 * read, so both work on the same figures. Unusable values are skipped or counted as 0 and do not
 * raise an error.
 */
#include "moteur/departement/saisie.h"

#include <cmath>

#include "moteur/nombres.h"

namespace moteur {

namespace {

// Tests the kind before converting, so a number stored as text also gives 0.
double nombre_ou_zero(const Valeur& objet, const char* cle) {
    if (!objet.is_object()) return 0.0;
    auto it = objet.find(cle);
    if (it == objet.end() || !it->is_number()) return 0.0;
    return it->get<double>();
}

}  // namespace

double total_heures_niveaux(const std::vector<FicheNiveau>& niveaux) {
    double total = 0.0;
    for (const auto& niveau : niveaux)
        total += nombre_ou_zero(niveau.objet, "heures") * nombre_ou_zero(niveau.objet, "groupes");
    return total;
}

std::pair<double, double> totaux_hp_hsa(const LignesSaisie& lignes) {
    double hp = 0.0, hsa = 0.0;
    for (const auto& [nom, ligne] : lignes) {
        double valeur = 0.0;
        if (!nombres::sans_espaces(ligne.hp).empty()) {
            auto lu = nombres::lire_decimal(ligne.hp);
            if (!lu) continue;
            valeur = *lu;
        }
        hp += valeur;
        valeur = 0.0;
        if (!nombres::sans_espaces(ligne.hsa).empty()) {
            auto lu = nombres::lire_decimal(ligne.hsa);
            // The HP of this row is already added and stays: "18" with an unreadable HSA
            // contributes 18 and 0.
            if (!lu) continue;
            valeur = *lu;
        }
        hsa += valeur;
    }
    return {hp, hsa};
}

TotauxHeures totaux_heures(const std::vector<FicheNiveau>& niveaux, const LignesSaisie& lignes) {
    const auto [hp, hsa] = totaux_hp_hsa(lignes);
    return {total_heures_niveaux(niveaux), hp, hsa};
}

bool compatibilite_globale(const TotauxHeures& totaux) {
    // Needed because 0 <= 0 <= 0 would otherwise accept empty inputs. With HP 90 and HSA 12,
    // levels totalling 100 pass, since 90 <= 100 <= 102.
    if (totaux.hp == 0.0 && totaux.max() == 0.0) return false;
    return totaux.hp <= totaux.niveaux && totaux.niveaux <= totaux.max();
}

std::string message_refus_recherche(const TotauxHeures& totaux) {
    using nombres::une_decimale;
    return "Impossible de lancer la recherche : le total des heures des niveaux n'est pas "
           "compatible avec le total HP+HSA des enseignants.\n\n"
           "Total niveaux : " +
           une_decimale(totaux.niveaux) + "h\n" + "Total HP : " + une_decimale(totaux.hp) + "h\n" +
           "Total HSA : " + une_decimale(totaux.hsa) + "h\n" +
           "Total max : " + une_decimale(totaux.max()) + "h";
}

}  // namespace moteur
