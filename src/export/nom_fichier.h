#pragma once

#include <string>

#include "export/horloge.h"

namespace rapports {

// The file name proposed for an export: "{matiere filtered}_{%Y%m%d-%H%M}.{extension}", or
// "repartition_{%Y%m%d-%H%M}.{extension}" when `matiere` is empty. The subject keeps only
// Unicode letters, numeric characters (digits, ², ½…), spaces, "-" and "_"; every other
// character, a combining accent or a byte that is not valid UTF-8 included, is dropped.
// `extension` has no dot ("txt", "csv"). A bare name, without folder.
std::string get_nom_fichier_defaut(const std::string& extension, const std::string& matiere = "",
                                   const Horloge& horloge = horloge_systeme());

// The name proposed for a PDF of one thing (`objet`: "solution 3", "Proposition A"): the
// default name with the thing filtered as the subject is, before the extension:
// "Maths_20261215-1030_solution 3.pdf".
std::string nom_fichier_pdf(const std::string& objet, const std::string& matiere = "",
                            const Horloge& horloge = horloge_systeme());

// The subject as it appears in a default file name.
std::string filtrer_matiere(const std::string& matiere);

}  // namespace rapports
