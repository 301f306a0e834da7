#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QString>

#include "export/detail_solution.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QRectF;

// What the printed pages share: the page layout, the heading lines and the table, painted the
// same way on every page the program prints.
namespace impression {

QString qt(const std::string& texte);

// One cell. The Total column carries a mark after its text; a cell may span several columns
// and be highlighted (a value that differs between distributions side by side).
struct Cellule {
    QString texte;
    std::optional<rapports::Marque> marque;
    int colonnes = 1;
    bool surlignee = false;
};

// A table: heading rows (bold, shaded), a row per teacher, then the rows of sums. `planchers`:
// the least width of each column, in points, so that a short table still reads comfortably.
struct Tableau {
    std::vector<std::vector<Cellule>> entetes;
    std::vector<std::vector<Cellule>> lignes;
    std::vector<std::vector<Cellule>> sommes;
    std::vector<double> planchers;
};

// Lengths on one device: points and text widths in the device's units.
class Mesures {
  public:
    explicit Mesures(const QPaintDevice& appareil);

    double pt(double points) const { return points * par_point_; }
    double largeur(const QFont& font, const QString& texte) const;
    double hauteur(const QFont& font) const;

  private:
    const QPaintDevice* appareil_;
    double par_point_;
};

// A4 with 15 mm margins.
QPageLayout mise_en_page(QPageLayout::Orientation orientation);

// Portrait unless the widest of the tables does not fit across it.
void orienter(QPagedPaintDevice& appareil, const std::vector<Tableau>& tableaux);

// "Collège Est - Maths", the parts that are set.
QString titre(const std::string& etablissement, const std::string& matiere);

// Heading lines painted down the page from the top of `zone`.
class Lignes {
  public:
    Lignes(QPainter& p, const Mesures& m, const QRectF& zone);
    // One line of `taille` points, then `apres` points of space.
    void ajouter(const QString& texte, int taille, bool gras, bool italique, bool grise,
                 double apres);
    double y() const { return y_; }

  private:
    QPainter& p_;
    const Mesures& m_;
    const QRectF& zone_;
    double y_;
};

// Paints the table from `y` down, across the zone's width: one too wide or too long for what
// is left is scaled down to fit, so that it stays on its page.
void peindre_tableau(QPainter& p, const Mesures& m, const QRectF& zone, double y,
                     const Tableau& tableau);

// Paints on the device with a painter begun and ended here, over the page's printable zone.
// Raises moteur::Erreur when the device cannot be painted on, and lets the painting's own
// errors through once the painter is ended.
void peindre_sur(QPagedPaintDevice& appareil,
                 const std::function<void(QPainter&, const Mesures&, const QRectF&)>& dessin);

// A PDF document in memory, titled "{nature} - {titre}" ("{nature}" alone without a title):
// `preparer` sets the page layout, `peindre` paints the pages.
QByteArray en_pdf(const QString& nature, const QString& titre,
                  const std::function<void(QPagedPaintDevice&)>& preparer,
                  const std::function<void(QPagedPaintDevice&)>& peindre);

// Writes PDF bytes with the atomic writer. Raises moteur::Erreur.
void ecrire_pdf(const std::filesystem::path& chemin, const QByteArray& octets);

}  // namespace impression
