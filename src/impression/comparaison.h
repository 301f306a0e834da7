#pragma once

#include <filesystem>
#include <string>

#include <QByteArray>

#include "export/comparaison.h"

class QPagedPaintDevice;

// Distributions side by side on one page: a column group per distribution, the cells that
// differ highlighted, each teacher's hours and number of levels, and a last row per sort
// criterion. The same page goes to a printer or to a PDF file.
namespace impression {

struct PageComparaison {
    std::string etablissement;
    std::string matiere;
    std::string date;  // printed under the title, see date_impression
    rapports::Comparaison comparaison;
};

// A4 with 15 mm margins, in portrait unless the table is too wide for it.
void mettre_en_page(QPagedPaintDevice& appareil, const PageComparaison& page);

// Paints the page; one table too large for it is made smaller, never spread over two pages.
// Raises moteur::Erreur when the device cannot be painted on.
void peindre(QPagedPaintDevice& appareil, const PageComparaison& page);

// The page as a PDF document, in memory.
QByteArray pdf(const PageComparaison& page);

// Writes the PDF to `chemin` with the atomic writer. Raises moteur::Erreur.
void sauvegarder_pdf(const std::filesystem::path& chemin, const PageComparaison& page);

}  // namespace impression
