/*
 * Checks hours typed in the grid and words the outcome for display. Each row goes through
 * verifier_heures_enseignant, and resume_heures joins the row results into one status text;
 * ligne_totaux words the overall totals with a colour. The two bloc2 functions derive or check the
 * second part of a split service. All inputs come as parameters, so the engine state is not
 * consulted.
 */
#include "moteur/departement/controles_heures.h"

#include <cmath>

#include "moteur/nombres.h"

namespace moteur {

namespace {

constexpr std::string_view MARQUE = "\u26A0\uFE0F";  // ⚠️

}  // namespace

ResultatHeures verifier_heures_enseignant(const TextesLigne& ligne, const HeuresParGroupe& heures) {
    double total_heures = 0.0;
    for (const auto& [niveau, heures_groupe] : heures) {
        const auto* champs = ligne.niveaux.chercher(niveau);
        if (!champs) continue;
        // Text that is not a whole number adds nothing and raises no error, unlike unreadable HP
        // or HSA below.
        if (auto max = nombres::lire_entier(champs->first))
            total_heures += static_cast<double>(*max) * heures_groupe;
    }
    const auto hp = nombres::lire_decimal(ligne.hp);
    const auto hsa = nombres::lire_decimal(ligne.hsa);
    // Marked compatible with a total of 0, so that resume_heures leaves the row out instead of
    // showing it as exceeded.
    if (!hp || !hsa) return {true, 0.0, 0.0, "Erreur de saisie"};
    const double max_possible = *hp + *hsa;
    if (total_heures == 0.0) return {true, 0.0, max_possible, "Non saisi"};
    // Only the upper bound is tested: with HP 18 and HSA 2, 12 hours is "OK", while 21 is refused
    // with an excess of 1.
    if (total_heures <= max_possible) return {true, total_heures, max_possible, "OK"};
    return {false, total_heures, max_possible,
            "Dépassement de " + nombres::une_decimale(total_heures - max_possible) + "h"};
}

ResultatsHeures verifier_heures(const LignesSaisie& lignes, const HeuresParGroupe& heures) {
    ResultatsHeures resultats;
    for (const auto& [nom, ligne] : lignes)
        resultats[nom] = verifier_heures_enseignant(ligne, heures);
    return resultats;
}

std::string resume_heures(const ResultatsHeures& resultats) {
    std::string resume;
    for (const auto& [nom, resultat] : resultats) {
        const std::string heures =
            nombres::une_decimale(resultat.total) + "/" + nombres::une_decimale(resultat.max) + "h";
        std::string partie;
        if (resultat.compatible && resultat.total > 0)
            partie = nom + ": ✅ " + heures;
        else if (!resultat.compatible)
            partie = nom + ": ❌ " + heures + " (" + resultat.message + ")";
        else
            continue;
        if (!resume.empty()) resume += " | ";
        resume += partie;
    }
    // "Prêt" also appears when rows exist but each was skipped, being blank or unreadable.
    return resume.empty() ? "Prêt" : resume;
}

LigneTotaux ligne_totaux(const TotauxHeures& totaux) {
    using nombres::une_decimale;
    // Hours counted on the levels do not matter here: with HP and maximum both 0, the line stays
    // neutral, without a colour.
    if (totaux.hp == 0.0 && totaux.max() == 0.0) return {"Total heures : en attente", ""};
    const std::string corps = "Total heures : " + une_decimale(totaux.niveaux) +
                              "h (HP: " + une_decimale(totaux.hp) +
                              "h, max: " + une_decimale(totaux.max()) + "h)";
    // Both bounds belong to the green case: with HP 180 and a maximum of 190, 175 lacks 5, 195
    // exceeds by 5, and 180 and 190 are fine.
    if (totaux.niveaux < totaux.hp)
        return {"⚠️ " + corps + " → Manque " + une_decimale(totaux.hp - totaux.niveaux) + "h",
                "orange"};
    if (totaux.niveaux > totaux.max())
        return {
            "❌ " + corps + " → Dépassement de " + une_decimale(totaux.niveaux - totaux.max()) + "h",
            "red"};
    return {"✅ " + corps, "green"};
}

std::optional<std::string> bloc2_calcule(std::string_view hp, std::string_view bloc1) {
    const auto heures = nombres::lire_decimal(hp);
    const auto premier = nombres::lire_decimal(bloc1);
    if (!heures || !premier) return std::nullopt;
    const double second = *heures - *premier;
    // Empty text means that no hours remain, as opposed to nullopt for unreadable input: HP 18
    // with a first part of 10 gives 8, and with 18 gives empty text.
    return second > 0 ? nombres::une_decimale(second) : std::string();
}

std::optional<std::string> bloc2_marque(std::string_view hp, std::string_view bloc1,
                                        std::string_view bloc2) {
    const auto heures = nombres::lire_decimal(hp);
    const auto premier = nombres::lire_decimal(bloc1);
    const auto second = nombres::lire_decimal(bloc2);
    if (!heures || !premier || !second) return std::nullopt;
    // The tolerance absorbs rounding in typed decimals. For HP 18, parts of 9.5 and 8.5 return
    // nothing, while 10 and 7 return the 7 followed by the mark.
    if (std::abs(*premier + *second - *heures) <= 0.01) return std::nullopt;
    return nombres::une_decimale(*second) + " " + std::string(MARQUE);
}

}  // namespace moteur
