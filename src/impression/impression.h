#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QByteArray>

#include "export/detail_solution.h"
#include "export/horloge.h"
#include "moteur/liste_solutions.h"

class QPagedPaintDevice;

// The printed distribution: one page per solution with the school, the subject, the solution's
// number, the date, the detail of the results window and the groups against those to cover.
// The same pages go to a printer or to a PDF file.
namespace impression {

// What the pages show.
struct Repartitions {
    std::string etablissement;
    std::string matiere;
    std::string date;     // printed under the title, see date_impression
    std::string mention;  // one more line under the title; none when empty
    moteur::ListeSolutions solutions;
    std::uint64_t premier = 0;  // position of the first solution printed
    std::uint64_t nombre = 1;   // solutions printed, one per page; fewer when the list ends
    std::vector<std::string> enseignants;
    std::vector<std::string> niveaux;
    rapports::Horaires horaires;
};

// "14/12/2026 10:30", read from the clock.
std::string date_impression(const rapports::Horloge& horloge = rapports::horloge_systeme());

// A4 with 15 mm margins, in portrait unless the table is too wide for it. Called before the
// pages are painted; a print dialog may change it afterwards.
void mettre_en_page(QPagedPaintDevice& appareil, const Repartitions& repartitions);

// Paints the pages on the device (a printer or a PDF writer). Raises moteur::Erreur when the
// device cannot be painted on or there is nothing to print.
void peindre(QPagedPaintDevice& appareil, const Repartitions& repartitions);

// The pages as a PDF document, in memory.
QByteArray pdf(const Repartitions& repartitions);

// Writes the PDF to `chemin` with the atomic writer: a failure leaves no partial file and an
// earlier file at that path intact. Raises moteur::Erreur.
void sauvegarder_pdf(const std::filesystem::path& chemin, const Repartitions& repartitions);

}  // namespace impression
