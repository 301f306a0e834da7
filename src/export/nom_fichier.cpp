/*
 * Builds proposed file names from a subject, a moment and an extension. The free text goes through
 * filtrer_matiere, which walks the UTF-8 bytes one code point at a time, and nom_fichier_pdf
 * inserts its own part into the finished default name.
 */
#include "export/nom_fichier.h"

#include <utf8proc.h>

namespace rapports {

namespace {

// Works on one code point, by Unicode category. An "é" held as a single code point is a letter and
// stays; written as "e" plus a combining accent, it keeps only the "e". Dots, slashes and colons
// fall to the default case.
bool garde_dans_nom(utf8proc_int32_t point) {
    if (point == ' ' || point == '-' || point == '_') return true;
    switch (utf8proc_category(point)) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string filtrer_matiere(const std::string& matiere) {
    std::string garde;
    const auto* octets = reinterpret_cast<const utf8proc_uint8_t*>(matiere.data());
    const auto taille = static_cast<utf8proc_ssize_t>(matiere.size());
    utf8proc_ssize_t position = 0;
    while (position < taille) {
        utf8proc_int32_t point = 0;
        const utf8proc_ssize_t lus = utf8proc_iterate(octets + position, taille - position, &point);
        // Errors come back as negative values. Moving on by one byte guarantees that the loop
        // ends.
        if (lus <= 0) {
            ++position;  // not valid UTF-8 here: drop this byte and read on
            continue;
        }
        // The original bytes are copied, `lus` of them, so the character needs no encoding again.
        if (garde_dans_nom(point))
            garde.append(matiere, static_cast<std::size_t>(position),
                         static_cast<std::size_t>(lus));
        position += lus;
    }
    return garde;
}

std::string get_nom_fichier_defaut(const std::string& extension, const std::string& matiere,
                                   const Horloge& horloge) {
    const std::string date = formater_moment(horloge(), "%Y%m%d-%H%M");
    // The test is on the subject as given: a subject made only of dropped characters still
    // gives "_{date}", never "repartition_".
    const std::string debut = matiere.empty() ? "repartition" : filtrer_matiere(matiere);
    return debut + "_" + date + "." + extension;
}

std::string nom_fichier_pdf(const std::string& objet, const std::string& matiere,
                            const Horloge& horloge) {
    const std::string nom = get_nom_fichier_defaut("pdf", matiere, horloge);
    const std::string filtre = filtrer_matiere(objet);
    // Without this, a thing made only of dropped characters would leave a trailing "_".
    if (filtre.empty()) return nom;
    // 4 is the length of ".pdf", the ending that the "pdf" passed above produces; the two must
    // change together.
    return nom.substr(0, nom.size() - 4) + "_" + filtre + ".pdf";
}

}  // namespace rapports
