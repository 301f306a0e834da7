/*
 * Turns a comparison into a table and lays it out on a single page for a printer or a PDF. The
 * table is built twice from the same data, once to choose the page orientation and once to paint,
 * so both steps see the same columns. The PDF functions pass these two steps on as callbacks, then
 * write the finished bytes.
 */
#include "impression/comparaison.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "export/mention_vue.h"
#include "impression/pages.h"
#include "moteur/nombres.h"

namespace impression {

namespace {

// "A et B", "A, B et C".
std::string enumeration(const std::vector<std::string>& noms) {
    std::string texte;
    // The first name is tested before the last, so a single name gets no " et "; no names give an
    // empty text.
    for (std::size_t i = 0; i < noms.size(); ++i)
        texte += (i == 0 ? "" : i + 1 == noms.size() ? " et " : ", ") + noms[i];
    return texte;
}

// Builds one column for the teacher, then a group of columns per distribution. With 2
// distributions and 4 levels a group has 6 columns and the table 1 + 2 × 6 = 13; planchers must
// receive exactly one value for each of them, in the same order.
Tableau tableau_de(const rapports::Comparaison& c) {
    const int groupe = static_cast<int>(c.niveaux.size()) + 2;  // levels, Total, NbNiv
    Tableau t;
    // The names over their groups, then the columns of each group.
    std::vector<Cellule> noms{{QString(), {}}}, colonnes{{QStringLiteral("Enseignant"), {}}};
    t.planchers.push_back(110);
    for (const auto& nom : c.noms) {
        // One cell spans the whole group, while the second heading row has a cell for each column.
        noms.push_back({qt(nom), {}, groupe});
        for (const auto& niveau : c.niveaux) colonnes.push_back({qt(niveau), {}});
        colonnes.push_back({QStringLiteral("Total"), {}});
        colonnes.push_back({QStringLiteral("NbNiv"), {}});
        t.planchers.insert(t.planchers.end(), c.niveaux.size(), 40);
        t.planchers.push_back(70);
        t.planchers.push_back(46);
    }
    t.entetes = {std::move(noms), std::move(colonnes)};
    for (const auto& ligne : c.lignes) {
        std::vector<Cellule> cellules{{qt(ligne.enseignant), {}}};
        for (const auto& l : ligne.par_candidat) {
            // The flags in differe run parallel to the groups of each distribution, so every
            // distribution is highlighted at the same levels.
            for (std::size_t n = 0; n < l.groupes.size(); ++n)
                cellules.push_back({qt(nombres::entier(l.groupes[n])), {}, 1, ligne.differe[n]});
            // The mark goes with known hours only; without them the cell carries its text alone.
            cellules.push_back({qt(rapports::texte_heures(l)),
                                l.heures ? std::optional(l.marque) : std::nullopt, 1,
                                ligne.heures_differentes});
            cellules.push_back(
                {qt(nombres::entier(l.nb_niveaux)), {}, 1, ligne.nb_niveaux_differents});
        }
        t.lignes.push_back(std::move(cellules));
    }
    for (const auto& critere : c.criteres) {
        std::vector<Cellule> cellules{{qt(rapports::libelle_tri(critere.tri)), {}}};
        // A criterion has one value per distribution, spread over its group, so the row still
        // covers all the columns.
        for (const std::int64_t valeur : critere.valeurs)
            cellules.push_back({qt(nombres::entier(valeur)), {}, groupe, critere.differe});
        t.sommes.push_back(std::move(cellules));
    }
    return t;
}

}  // namespace

void mettre_en_page(QPagedPaintDevice& appareil, const PageComparaison& page) {
    // Orientation is chosen from a list of tables, here a list of one.
    orienter(appareil, {tableau_de(page.comparaison)});
}

void peindre(QPagedPaintDevice& appareil, const PageComparaison& page) {
    const Tableau tableau = tableau_de(page.comparaison);
    peindre_sur(appareil, [&](QPainter& p, const Mesures& m, const QRectF& zone) {
        Lignes lignes(p, m, zone);
        const QString en_tete = titre(page.etablissement, page.matiere);
        // With neither school nor subject there is no title line, and the rest moves up.
        if (!en_tete.isEmpty()) lignes.ajouter(en_tete, 16, true, false, false, 4);
        lignes.ajouter(qt("Comparaison de " + enumeration(page.comparaison.noms)), 13, true, false,
                       false, 4);
        lignes.ajouter(qt("Date : " + page.date), 10, false, false, true, 2);
        lignes.ajouter(qt("Surligné : ce qui diffère d'une répartition à l'autre. Critères : "
                          "le plus petit est le meilleur."),
                       10, false, true, true, 2);
        // Comes after the last text line, because lignes.y() is where the text ended; the table
        // starts 12 points below it.
        peindre_tableau(p, m, zone, lignes.y() + m.pt(12), tableau);
    });
}

QByteArray pdf(const PageComparaison& page) {
    // Both callbacks hold the page by reference and are used during this call.
    return en_pdf(
        QStringLiteral("Comparaison"), titre(page.etablissement, page.matiere),
        [&](QPagedPaintDevice& appareil) { mettre_en_page(appareil, page); },
        [&](QPagedPaintDevice& appareil) { peindre(appareil, page); });
}

void sauvegarder_pdf(const std::filesystem::path& chemin, const PageComparaison& page) {
    // The PDF is complete in memory before the file writer starts, so a painting error never
    // reaches the file.
    ecrire_pdf(chemin, pdf(page));
}

}  // namespace impression
