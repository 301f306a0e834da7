#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QString>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/types.h"

// Texts that the windows build from engine values, and conversions between Qt's strings and
// the core's UTF-8 strings and paths.
namespace textes {

inline QString depuis_utf8(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}
inline std::string vers_utf8(const QString& texte) { return texte.toStdString(); }

inline std::filesystem::path chemin_depuis(const QString& texte) {
    return std::filesystem::path(texte.toStdString());
}
inline QString depuis_chemin(const std::filesystem::path& chemin) {
    return depuis_utf8(chemin.string());
}

// The folder of the current document, where the file dialogs open; empty without one.
inline QString dossier_de(const std::optional<std::filesystem::path>& document) {
    return document ? depuis_chemin(document->parent_path()) : QString();
}

// "{etablissement} - {matiere} - v2.1" and its variants; "Horalis" when both are empty.
QString titre_principal(const std::string& etablissement, const std::string& matiere);

// A count in a sentence the windows have always written with every digit ("26772 solution(s)
// trouvée(s)"): so up to nombres::CHIFFRES_LISIBLES digits, rounded beyond ("2,27 × 10⁶⁸"), so
// that it never runs out of its label.
std::string compte_court(const moteur::Nombre& nombre);

// "18.0h + 2.0h" or "18.0h".
std::string horaire_court(std::pair<double, double> horaire);

// "9.0+9.0h", or "-" without a split. Raises moteur::Erreur when the split is not a pair.
std::string repartition_courte(const moteur::FicheEnseignant& fiche);

// "26772 solution(s) trouvée(s)" (the count as compte_court gives it), or beyond the exact count
// its estimate: "nombre exact hors de portée — environ 10²⁴ solutions (estimation)".
QString solutions_trouvees(const moteur::ListeSolutions& solutions);

// The seven lines of an About box, starting with `premiere_ligne`.
std::string a_propos(const std::string& premiere_ligne);

}  // namespace textes
