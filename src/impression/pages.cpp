/*
 * Measures and paints what goes on a printed page: heading lines, and tables whose column widths
 * come from the text in their cells. Every length goes through Mesures, which turns points into
 * the units of the device in use, so the same painting works at any resolution. The page layout
 * has to be set, by orienter for instance, before peindre_sur begins its painter, because the zone
 * handed to the painting is read from the device then. Within that zone, Lignes moves downwards
 * and its y() can give peindre_tableau its top. en_pdf runs both steps on a PDF writer in memory,
 * and ecrire_pdf stores the resulting bytes.
 */
#include "impression/pages.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "document/ecriture_atomique.h"
#include "impression/polices.h"
#include "moteur/erreur.h"

namespace impression {

namespace {

constexpr double MARGE_MM = 15.0;
constexpr int TAILLE_TABLEAU = 11;

const QColor GRIS_TEXTE(0x5f, 0x63, 0x68);
const QColor GRIS_TRAIT(0x9a, 0xa0, 0xa6);
const QColor FOND_ENTETE(0xe8, 0xea, 0xed);
const QColor FOND_ALTERNE(0xf8, 0xf9, 0xfa);
const QColor FOND_SOMMES(0xf1, 0xf3, 0xf4);
const QColor FOND_SURLIGNE(0xff, 0xe8, 0x80);

// The emoji of the window's marks have no outline in the colour emoji font, so a PDF would
// show nothing: the page prints a coloured text mark of the same meaning instead, which stays
// readable in black and white and in the PDF's text.
struct MarqueImprimee {
    QString texte;
    QColor couleur;
};

// There is no default case, so a compiler that checks enum switches can point out a new mark
// without a case here; such a mark would print as the question mark.
MarqueImprimee marque_imprimee(rapports::Marque marque) {
    switch (marque) {
        case rapports::Marque::respecte:
            return {QStringLiteral("✔"), QColor(0x18, 0x80, 0x38)};
        case rapports::Marque::hors_service:
            return {QStringLiteral("✘"), QColor(0xc5, 0x22, 0x1f)};
        case rapports::Marque::sans_fiche:
            break;
    }
    return {QStringLiteral("?"), QColor(0xb0, 0x60, 0x00)};
}

// The font of the marks: one whose check mark and cross have outlines.
QFont police_marques() {
    QFont font(QStringLiteral("DejaVu Sans"), TAILLE_TABLEAU);
    font.setBold(true);
    return font;
}

// The fonts and sizes of the table, and the width its columns need.
struct Gabarit {
    // Only a reference to the measures is kept, so they must outlive this object.
    explicit Gabarit(const Mesures& mesures) : m(mesures) {}

    const Mesures& m;
    QFont texte = polices::police(TAILLE_TABLEAU);
    QFont gras = polices::police(TAILLE_TABLEAU, true);
    QFont marques = police_marques();

    double marge_cellule() const { return m.pt(8); }
    // All rows have this one height, whatever they contain; text is never wrapped onto a second
    // line.
    double hauteur_ligne() const { return m.hauteur(texte) * 1.7; }

    // The space before the mark is measured in the cell's own font and the mark in the marks'
    // font, as peindre_grille draws them; a change on one side must be made on the other. The
    // margins add 8 points on each side, so 16 in all.
    double largeur_cellule(const Cellule& cellule, const QFont& font) const {
        double largeur = m.largeur(font, cellule.texte);
        if (cellule.marque)
            largeur += m.largeur(font, QStringLiteral(" ")) +
                       m.largeur(marques, marque_imprimee(*cellule.marque).texte);
        return largeur + 2 * marge_cellule();
    }

    // The font of a cell: bold in the headings, in the first column of the sums and where
    // highlighted.
    const QFont& font(const Cellule& cellule, bool entete, bool premiere_des_sommes) const {
        return entete || premiere_des_sommes || cellule.surlignee ? gras : texte;
    }

    // Natural widths: the widest cell of each column over every table, with the tables' floors.
    // A cell spanning several columns that needs more than they give widens them evenly.
    std::vector<double> largeurs(const std::vector<Tableau>& tableaux) const {
        std::vector<double> resultat;
        // Visits one table's cells in one of two modes: with `etendues` false only single-column
        // cells count, with true only spanning ones.
        const auto parcourir = [&](const Tableau& t, bool etendues) {
            const auto rangees = [&](const std::vector<std::vector<Cellule>>& rangs, bool entete,
                                     bool sommes) {
                for (const auto& rang : rangs) {
                    std::size_t c = 0;
                    for (const Cellule& cellule : rang) {
                        const auto n = static_cast<std::size_t>(cellule.colonnes);
                        // Rows may have different lengths: the result grows to the rightmost
                        // column that a cell reaches.
                        if (resultat.size() < c + n) resultat.resize(c + n, 0.0);
                        const double voulue =
                            largeur_cellule(cellule, font(cellule, entete, sommes && c == 0));
                        if (n == 1 && !etendues) {
                            resultat[c] = std::max(resultat[c], voulue);
                        } else if (n > 1 && etendues) {
                            double donnee = 0.0;
                            for (std::size_t i = c; i < c + n; ++i) donnee += resultat[i];
                            // The shortfall is split equally. A cell wanting 100 over columns of
                            // 30 and 40 lacks 30, so they become 45 and 55.
                            for (std::size_t i = c; voulue > donnee && i < c + n; ++i)
                                resultat[i] += (voulue - donnee) / static_cast<double>(n);
                        }
                        c += n;
                    }
                }
            };
            rangees(t.entetes, true, false);
            rangees(t.lignes, false, false);
            rangees(t.sommes, false, true);
        };
        for (const auto& t : tableaux) {
            resultat.resize(std::max(resultat.size(), t.planchers.size()), 0.0);
            // Floors are given in points and converted here, since the other widths are already in
            // device units.
            for (std::size_t c = 0; c < t.planchers.size(); ++c)
                resultat[c] = std::max(resultat[c], m.pt(t.planchers[c]));
            parcourir(t, false);
        }
        // Spanning cells wait until the single cells of all the tables have been counted; run
        // earlier, they would widen columns that a later table makes wide enough anyway.
        for (const auto& t : tableaux) parcourir(t, true);
        return resultat;
    }
};

double somme(const std::vector<double>& valeurs) {
    double total = 0.0;
    for (const double v : valeurs) total += v;
    return total;
}

// Paints a table at the painter's origin with the given column widths; returns its height.
double peindre_grille(QPainter& p, const Gabarit& g, const Tableau& t,
                      const std::vector<double>& largeurs) {
    // `largeurs` must cover the columns of every row, since it is indexed without a check; widths
    // computed by Gabarit::largeurs from the same table do.
    const double h = g.hauteur_ligne();
    const double largeur_totale = somme(largeurs);
    const QPen trait(GRIS_TRAIT, g.m.pt(0.5));
    double y = 0.0;
    // The rules between the cells of each row, drawn once the backgrounds are painted.
    std::vector<QLineF> separations;
    // Paints one row at the current `y`, then moves `y` down, so the calls must follow the order
    // of the rows on the page.
    const auto rangee = [&](const std::vector<Cellule>& cellules, bool entete, bool sommes,
                            const std::optional<QColor>& fond) {
        if (fond) p.fillRect(QRectF(0, y, largeur_totale, h), *fond);
        double x = 0.0;
        std::size_t c = 0;
        for (const Cellule& cellule : cellules) {
            double largeur = 0.0;
            for (int i = 0; i < cellule.colonnes; ++i) largeur += largeurs[c + i];
            // Painted after the row's background and before the text: the highlight covers the
            // shading and stays under the words.
            if (cellule.surlignee) p.fillRect(QRectF(x, y, largeur, h), FOND_SURLIGNE);
            const QFont& f = g.font(cellule, entete, sommes && c == 0);
            const QRectF boite(x + g.marge_cellule(), y, largeur - 2 * g.marge_cellule(), h);
            p.setPen(Qt::black);
            p.setFont(f);
            if (c == 0) {
                p.drawText(boite, Qt::AlignLeft | Qt::AlignVCenter, cellule.texte);
            } else if (!cellule.marque) {
                p.drawText(boite, Qt::AlignCenter, cellule.texte);
            } else {
                // The text and its mark, centred together.
                const auto marque = marque_imprimee(*cellule.marque);
                const QString texte = cellule.texte + QStringLiteral(" ");
                const double l_texte = g.m.largeur(f, texte);
                const double l_marque = g.m.largeur(g.marques, marque.texte);
                // With the box centred on 100, a text 30 wide and a mark 10 wide, the text starts
                // at 80 and the mark at 110, ending at 120.
                const double debut = boite.center().x() - (l_texte + l_marque) / 2;
                p.drawText(QRectF(debut, y, l_texte, h), Qt::AlignLeft | Qt::AlignVCenter, texte);
                p.setPen(marque.couleur);
                p.setFont(g.marques);
                p.drawText(QRectF(debut + l_texte, y, l_marque, h),
                           Qt::AlignLeft | Qt::AlignVCenter, marque.texte);
            }
            x += largeur;
            c += static_cast<std::size_t>(cellule.colonnes);
            // The right edge of the last column gets no rule here, because the frame draws it.
            if (c < largeurs.size()) separations.emplace_back(x, y, x, y + h);
        }
        y += h;
    };
    const auto filet = [&](double hauteur, const QPen& pen) {
        p.setPen(pen);
        p.drawLine(QPointF(0, hauteur), QPointF(largeur_totale, hauteur));
    };

    for (const auto& ligne : t.entetes) rangee(ligne, true, false, FOND_ENTETE);
    const double fin_entetes = y;
    for (std::size_t i = 0; i < t.lignes.size(); ++i)
        rangee(t.lignes[i], false, false, i % 2 == 1 ? std::optional(FOND_ALTERNE) : std::nullopt);
    const double debut_sommes = y;
    for (const auto& ligne : t.sommes) rangee(ligne, false, true, FOND_SOMMES);

    // Grid, over the backgrounds: a rule between rows and between cells, a strong rule under
    // the headings, a double rule above the sums, a frame.
    for (double ligne = h; ligne < y - h / 2; ligne += h)
        if (std::abs(ligne - fin_entetes) > h / 2 && std::abs(ligne - debut_sommes) > h / 2)
            filet(ligne, trait);
    p.setPen(trait);
    for (const QLineF& separation : separations) p.drawLine(separation);
    const QPen fort(GRIS_TEXTE, g.m.pt(1));
    filet(fin_entetes, fort);
    filet(debut_sommes - g.m.pt(1.5), trait);
    filet(debut_sommes, fort);
    p.setPen(fort);
    // Without this, drawRect would fill the frame with whatever brush the painter holds and hide
    // the table.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, largeur_totale, y));
    return y;
}

}  // namespace

QString qt(const std::string& texte) { return QString::fromStdString(texte); }

// A point is 1/72 inch: at 1200 dots per inch, one point is about 16.7 units. The resolution is
// read once and the device kept by address, so the device must outlive this object and keep its
// resolution.
Mesures::Mesures(const QPaintDevice& appareil)
    : appareil_(&appareil), par_point_(appareil.logicalDpiY() / 72.0) {}

double Mesures::largeur(const QFont& font, const QString& texte) const {
    // Passing the device makes Qt measure at its resolution instead of the screen's.
    return QFontMetricsF(font, appareil_).horizontalAdvance(texte);
}

double Mesures::hauteur(const QFont& font) const { return QFontMetricsF(font, appareil_).height(); }

QPageLayout mise_en_page(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(MARGE_MM, MARGE_MM, MARGE_MM, MARGE_MM), QPageLayout::Millimeter);
}

void orienter(QPagedPaintDevice& appareil, const std::vector<Tableau>& tableaux) {
    const Mesures mesures(appareil);
    // Each column takes its maximum over all the tables together, so the sum can exceed the width
    // of any single one: columns of 100 and 50 in one table and 50 and 100 in another count as
    // 200.
    const double largeur = somme(Gabarit(mesures).largeurs(tableaux));
    const double portrait =
        mise_en_page(QPageLayout::Portrait).paintRect(QPageLayout::Point).width();
    // The portrait width is 210 mm less two margins of 15, about 510 points. A table that fits
    // exactly stays in portrait.
    appareil.setPageLayout(mise_en_page(largeur > mesures.pt(portrait) ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait));
}

QString titre(const std::string& etablissement, const std::string& matiere) {
    QStringList parties;
    if (!etablissement.empty()) parties << qt(etablissement);
    if (!matiere.empty()) parties << qt(matiere);
    return parties.join(QStringLiteral(" - "));
}

// The painter, the measures and the zone are all held by reference: passing a temporary zone would
// leave a dangling reference after the constructor.
Lignes::Lignes(QPainter& p, const Mesures& m, const QRectF& zone)
    : p_(p), m_(m), zone_(zone), y_(zone.top()) {}

void Lignes::ajouter(const QString& texte, int taille, bool gras, bool italique, bool grise,
                     double apres) {
    const QFont font = polices::police(taille, gras, italique);
    p_.setFont(font);
    p_.setPen(grise ? GRIS_TEXTE : QColor(Qt::black));
    const double h = m_.hauteur(font);
    p_.drawText(QRectF(zone_.left(), y_, zone_.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                texte);
    y_ += h + m_.pt(apres);
}

void peindre_tableau(QPainter& p, const Mesures& m, const QRectF& zone, double y,
                     const Tableau& tableau) {
    const Gabarit g(m);
    std::vector<double> largeurs = g.largeurs({tableau});
    const double naturelle = somme(largeurs);
    const double hauteur =
        g.hauteur_ligne() *
        static_cast<double>(tableau.entetes.size() + tableau.lignes.size() + tableau.sommes.size());
    // One factor serves both directions, so the text keeps its proportions: a table 800 wide in a
    // zone of 500 is painted at 0.625, or less if its height demands it.
    double echelle = std::min(zone.width() / naturelle, (zone.bottom() - y) / hauteur);
    if (naturelle < zone.width()) {
        // A narrow table is widened through its columns, not by scaling, so its text keeps its
        // size: 400 in a zone of 500 multiplies each column by 1.25. Only the height can then
        // shrink it.
        for (double& l : largeurs) l *= zone.width() / naturelle;
        echelle = std::min(1.0, (zone.bottom() - y) / hauteur);
    }
    echelle = std::min(echelle, 1.0);
    p.save();
    // The move comes before the scaling, so that the table's corner is placed in unscaled page
    // units.
    p.translate(zone.left(), y);
    p.scale(echelle, echelle);
    peindre_grille(p, g, tableau, largeurs);
    p.restore();
}

void peindre_sur(QPagedPaintDevice& appareil,
                 const std::function<void(QPainter&, const Mesures&, const QRectF&)>& dessin) {
    QPainter p;
    if (!p.begin(&appareil))
        throw moteur::Erreur("l'imprimante ou le fichier de sortie n'est pas accessible");
    try {
        // The zone starts at 0,0 because a Qt paged device, outside full-page mode, puts the
        // painter's origin at the corner of the margins and reports the size inside them.
        dessin(p, Mesures(appareil), QRectF(0, 0, appareil.width(), appareil.height()));
    } catch (...) {
        // The result of end() is ignored here, so that the caller receives the painting's error
        // and not a second one about the device.
        p.end();
        throw;
    }
    if (!p.end()) throw moteur::Erreur("l'impression n'a pas pu être terminée");
}

QByteArray en_pdf(const QString& nature, const QString& titre,
                  const std::function<void(QPagedPaintDevice&)>& preparer,
                  const std::function<void(QPagedPaintDevice&)>& peindre) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so it is destroyed before the bytes are returned.
        QPdfWriter ecrivain(&tampon);
        ecrivain.setCreator(QStringLiteral("Horalis"));
        ecrivain.setTitle(titre.isEmpty() ? nature : nature + QStringLiteral(" - ") + titre);
        // Preparation comes first: the layout must be in place when the painter begins the first
        // page.
        preparer(ecrivain);
        peindre(ecrivain);
    }
    return octets;
}

void ecrire_pdf(const std::filesystem::path& chemin, const QByteArray& octets) {
    document::ecrire_atomiquement(
        chemin, [&](std::ostream& flux) { flux.write(octets.constData(), octets.size()); });
}

}  // namespace impression
