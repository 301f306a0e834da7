#include "impression/impression.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "document/ecriture_atomique.h"
#include "impression/polices.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace impression {

namespace {

constexpr double MARGE_MM = 15.0;
constexpr int TAILLE_TABLEAU = 11;

QString qt(const std::string& texte) { return QString::fromStdString(texte); }

// The number of solutions as the page prints it ("sur 36").
std::string texte_nombre_solutions(const moteur::ListeSolutions& solutions) {
    return nombres::entier(solutions.size());
}

// The emoji of the window's marks have no outline in the colour emoji font, so a PDF would
// show nothing: the page prints a coloured text mark of the same meaning instead, which stays
// readable in black and white and in the PDF's text.
struct MarqueImprimee {
    QString texte;
    QColor couleur;
};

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

// One cell of the table; the Total column carries a mark after its text.
struct Cellule {
    QString texte;
    std::optional<rapports::Marque> marque;
};

// One page's table: the heading, a row per teacher, then the "Effectifs" and "Attendu" rows.
struct Tableau {
    std::vector<Cellule> entetes;
    std::vector<std::vector<Cellule>> lignes;
    std::vector<std::vector<Cellule>> sommes;
};

Tableau tableau_de(const moteur::Solution& solution, const Repartitions& r) {
    const auto detail = rapports::detail_solution(solution, r.enseignants, r.niveaux, r.horaires);
    Tableau tableau;
    tableau.entetes.push_back({QStringLiteral("Enseignant"), {}});
    for (const auto& niveau : r.niveaux) tableau.entetes.push_back({qt(niveau), {}});
    tableau.entetes.push_back({QStringLiteral("Total"), {}});
    tableau.entetes.push_back({QStringLiteral("NbNiv"), {}});
    for (const auto& teneur : detail.lignes) {
        std::vector<Cellule> ligne{{qt(teneur.nom), {}}};
        for (const std::int64_t groupes : teneur.groupes)
            ligne.push_back({qt(nombres::entier(groupes)), {}});
        ligne.push_back({qt(rapports::texte_heures(teneur)),
                         teneur.heures ? std::optional(teneur.marque) : std::nullopt});
        ligne.push_back({qt(nombres::entier(teneur.nb_niveaux)), {}});
        tableau.lignes.push_back(std::move(ligne));
    }
    std::vector<Cellule> effectifs{{QStringLiteral("Effectifs"), {}}};
    for (const std::int64_t groupes : detail.effectifs)
        effectifs.push_back({qt(nombres::entier(groupes)), {}});
    std::vector<Cellule> attendus{{QStringLiteral("Attendu"), {}}};
    for (const auto& groupes : detail.attendus)
        attendus.push_back({groupes ? qt(nombres::entier(*groupes)) : QStringLiteral("?"), {}});
    for (auto* ligne : {&effectifs, &attendus}) {
        ligne->resize(tableau.entetes.size());
        tableau.sommes.push_back(std::move(*ligne));
    }
    return tableau;
}

// The tables of the pages printed, in order.
std::vector<Tableau> tableaux(const Repartitions& r) {
    // Only the first pages of a list of any size are printed: the end is within 64 bits.
    const moteur::Nombre taille = r.solutions.size();
    const std::uint64_t voulu = r.premier + r.nombre;
    const std::uint64_t fin = r.premier < taille ? (voulu < taille ? voulu : taille.get_ui()) : 0;
    std::vector<Tableau> pages;
    for (std::uint64_t i = r.premier; i < fin; ++i) pages.push_back(tableau_de(r.solutions[i], r));
    return pages;
}

// Lengths on one device: points and text widths in the device's units.
class Mesures {
  public:
    explicit Mesures(const QPaintDevice& appareil)
        : appareil_(&appareil), par_point_(appareil.logicalDpiY() / 72.0) {}

    double pt(double points) const { return points * par_point_; }
    double largeur(const QFont& font, const QString& texte) const {
        return QFontMetricsF(font, appareil_).horizontalAdvance(texte);
    }
    double hauteur(const QFont& font) const { return QFontMetricsF(font, appareil_).height(); }

  private:
    const QPaintDevice* appareil_;
    double par_point_;
};

// The fonts and sizes of the table, and the width its columns need.
struct Gabarit {
    explicit Gabarit(const Mesures& mesures) : m(mesures) {}

    const Mesures& m;
    QFont texte = polices::police(TAILLE_TABLEAU);
    QFont gras = polices::police(TAILLE_TABLEAU, true);
    QFont marques = police_marques();

    double marge_cellule() const { return m.pt(8); }
    double hauteur_ligne() const { return m.hauteur(texte) * 1.7; }

    double largeur_cellule(const Cellule& cellule, const QFont& font) const {
        double largeur = m.largeur(font, cellule.texte);
        if (cellule.marque)
            largeur += m.largeur(font, QStringLiteral(" ")) +
                       m.largeur(marques, marque_imprimee(*cellule.marque).texte);
        return largeur + 2 * marge_cellule();
    }

    // Natural widths: the widest cell of each column over every page, with a floor per kind of
    // column so that a short table still reads comfortably.
    std::vector<double> largeurs(const std::vector<Tableau>& pages) const {
        std::vector<double> resultat;
        for (const auto& page : pages) {
            const std::size_t n = page.entetes.size();
            resultat.resize(n, 0.0);
            for (std::size_t c = 0; c < n; ++c) {
                const double plancher = c == 0 ? m.pt(110) : c == n - 2 ? m.pt(80) : m.pt(46);
                resultat[c] =
                    std::max({resultat[c], plancher, largeur_cellule(page.entetes[c], gras)});
                for (const auto& ligne : page.lignes)
                    resultat[c] = std::max(resultat[c], largeur_cellule(ligne[c], texte));
                for (const auto& ligne : page.sommes)
                    resultat[c] =
                        std::max(resultat[c], largeur_cellule(ligne[c], c == 0 ? gras : texte));
            }
        }
        return resultat;
    }
};

double somme(const std::vector<double>& valeurs) {
    double total = 0.0;
    for (const double v : valeurs) total += v;
    return total;
}

QPageLayout mise_en_page(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(MARGE_MM, MARGE_MM, MARGE_MM, MARGE_MM), QPageLayout::Millimeter);
}

const QColor GRIS_TEXTE(0x5f, 0x63, 0x68);
const QColor GRIS_TRAIT(0x9a, 0xa0, 0xa6);
const QColor FOND_ENTETE(0xe8, 0xea, 0xed);
const QColor FOND_ALTERNE(0xf8, 0xf9, 0xfa);
const QColor FOND_SOMMES(0xf1, 0xf3, 0xf4);

// Paints a table at the painter's origin with the given column widths; returns its height.
double peindre_tableau(QPainter& p, const Gabarit& g, const Tableau& t,
                       const std::vector<double>& largeurs) {
    const double h = g.hauteur_ligne();
    const double largeur_totale = somme(largeurs);
    double y = 0.0;
    const auto rangee = [&](const std::vector<Cellule>& cellules, const QFont& font,
                            const QFont& font_premiere, const std::optional<QColor>& fond) {
        if (fond) p.fillRect(QRectF(0, y, largeur_totale, h), *fond);
        double x = 0.0;
        for (std::size_t c = 0; c < cellules.size(); ++c) {
            const Cellule& cellule = cellules[c];
            const QFont& f = c == 0 ? font_premiere : font;
            const QRectF boite(x + g.marge_cellule(), y, largeurs[c] - 2 * g.marge_cellule(), h);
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
                const double debut = boite.center().x() - (l_texte + l_marque) / 2;
                p.drawText(QRectF(debut, y, l_texte, h), Qt::AlignLeft | Qt::AlignVCenter, texte);
                p.setPen(marque.couleur);
                p.setFont(g.marques);
                p.drawText(QRectF(debut + l_texte, y, l_marque, h),
                           Qt::AlignLeft | Qt::AlignVCenter, marque.texte);
            }
            x += largeurs[c];
        }
        y += h;
    };
    const QPen trait(GRIS_TRAIT, g.m.pt(0.5));
    const auto filet = [&](double hauteur, const QPen& pen) {
        p.setPen(pen);
        p.drawLine(QPointF(0, hauteur), QPointF(largeur_totale, hauteur));
    };

    rangee(t.entetes, g.gras, g.gras, FOND_ENTETE);
    for (std::size_t i = 0; i < t.lignes.size(); ++i)
        rangee(t.lignes[i], g.texte, g.texte,
               i % 2 == 1 ? std::optional(FOND_ALTERNE) : std::nullopt);
    const double debut_sommes = y;
    for (const auto& ligne : t.sommes) rangee(ligne, g.texte, g.gras, FOND_SOMMES);

    // Grid, over the backgrounds: a rule between rows and between columns, a strong rule under
    // the heading, a double rule above the sums, a frame.
    for (double ligne = 2 * h; ligne < y - h / 2; ligne += h)
        if (std::abs(ligne - debut_sommes) > h / 2) filet(ligne, trait);
    p.setPen(trait);
    double x = 0.0;
    for (std::size_t c = 0; c + 1 < largeurs.size(); ++c) {
        x += largeurs[c];
        p.drawLine(QPointF(x, 0), QPointF(x, y));
    }
    const QPen fort(GRIS_TEXTE, g.m.pt(1));
    filet(h, fort);
    filet(debut_sommes - g.m.pt(1.5), trait);
    filet(debut_sommes, fort);
    p.setPen(fort);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, largeur_totale, y));
    return y;
}

// "Collège Est - Maths", the parts that are set.
QString titre(const Repartitions& r) {
    QStringList parties;
    if (!r.etablissement.empty()) parties << qt(r.etablissement);
    if (!r.matiere.empty()) parties << qt(r.matiere);
    return parties.join(QStringLiteral(" - "));
}

// One solution's page; without a table, the page that says the search found nothing.
void peindre_page(QPainter& p, const Mesures& m, const QRectF& zone, const Repartitions& r,
                  const Tableau* tableau, std::uint64_t position) {
    double y = zone.top();
    const auto ligne = [&](const QString& texte, const QFont& font, const QColor& couleur,
                           double apres) {
        p.setFont(font);
        p.setPen(couleur);
        const double h = m.hauteur(font);
        p.drawText(QRectF(zone.left(), y, zone.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   texte);
        y += h + m.pt(apres);
    };
    const QString en_tete = titre(r);
    if (!en_tete.isEmpty()) ligne(en_tete, polices::police(16, true), Qt::black, 4);
    ligne(tableau ? qt("Répartition n° " + nombres::entier(position + 1) + " sur " +
                       texte_nombre_solutions(r.solutions))
                  : QStringLiteral("Aucune solution trouvée"),
          polices::police(13, true), Qt::black, 4);
    ligne(qt("Date : " + r.date), polices::police(10), GRIS_TEXTE, 2);
    if (!r.mention.empty()) ligne(qt(r.mention), polices::police(10, false, true), GRIS_TEXTE, 2);
    if (!tableau) return;
    y += m.pt(12);

    // The table fills the width; one too wide or too long for the page is scaled down to fit,
    // so that every solution stays on its own page.
    const Gabarit g(m);
    std::vector<double> largeurs = g.largeurs({*tableau});
    const double naturelle = somme(largeurs);
    const double hauteur = g.hauteur_ligne() *
                           static_cast<double>(1 + tableau->lignes.size() + tableau->sommes.size());
    double echelle = std::min(zone.width() / naturelle, (zone.bottom() - y) / hauteur);
    if (naturelle < zone.width()) {
        for (double& l : largeurs) l *= zone.width() / naturelle;
        echelle = std::min(1.0, (zone.bottom() - y) / hauteur);
    }
    echelle = std::min(echelle, 1.0);
    p.save();
    p.translate(zone.left(), y);
    p.scale(echelle, echelle);
    peindre_tableau(p, g, *tableau, largeurs);
    p.restore();
}

}  // namespace

std::string date_impression(const rapports::Horloge& horloge) {
    return rapports::formater_moment(horloge(), "%d/%m/%Y %H:%M");
}

void mettre_en_page(QPagedPaintDevice& appareil, const Repartitions& repartitions) {
    const Mesures mesures(appareil);
    const double largeur = somme(Gabarit(mesures).largeurs(tableaux(repartitions)));
    const double portrait =
        mise_en_page(QPageLayout::Portrait).paintRect(QPageLayout::Point).width();
    appareil.setPageLayout(mise_en_page(largeur > mesures.pt(portrait) ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait));
}

void peindre(QPagedPaintDevice& appareil, const Repartitions& repartitions) {
    const auto pages = tableaux(repartitions);
    // A search that found nothing still gets its page; a selection past the end is a mistake.
    if (pages.empty() && !repartitions.solutions.empty())
        throw moteur::Erreur("aucune solution à imprimer");
    QPainter p;
    if (!p.begin(&appareil))
        throw moteur::Erreur("l'imprimante ou le fichier de sortie n'est pas accessible");
    const Mesures mesures(appareil);
    const QRectF zone(0, 0, appareil.width(), appareil.height());
    if (pages.empty()) peindre_page(p, mesures, zone, repartitions, nullptr, 0);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !appareil.newPage()) {
            p.end();
            throw moteur::Erreur("l'impression n'a pas pu passer à la page suivante");
        }
        peindre_page(p, mesures, zone, repartitions, &pages[i], repartitions.premier + i);
    }
    if (!p.end()) throw moteur::Erreur("l'impression n'a pas pu être terminée");
}

QByteArray pdf(const Repartitions& repartitions) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter ecrivain(&tampon);
        ecrivain.setCreator(QStringLiteral("Horalis"));
        const QString en_tete = titre(repartitions);
        ecrivain.setTitle(en_tete.isEmpty() ? QStringLiteral("Répartition")
                                            : QStringLiteral("Répartition - ") + en_tete);
        mettre_en_page(ecrivain, repartitions);
        peindre(ecrivain, repartitions);
    }
    return octets;
}

void sauvegarder_pdf(const std::filesystem::path& chemin, const Repartitions& repartitions) {
    const QByteArray octets = pdf(repartitions);
    document::ecrire_atomiquement(
        chemin, std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
}

}  // namespace impression
