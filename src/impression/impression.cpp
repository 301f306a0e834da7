#include "impression/impression.h"

#include <optional>

#include <QPagedPaintDevice>
#include <QPainter>

#include "impression/pages.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace impression {

namespace {

// The number of solutions as the page prints it ("sur 36").
std::string texte_nombre_solutions(const moteur::ListeSolutions& solutions) {
    return nombres::entier(solutions.size());
}

Tableau tableau_de(const moteur::Solution& solution, const Repartitions& r) {
    const auto detail = rapports::detail_solution(solution, r.enseignants, r.niveaux, r.horaires);
    Tableau tableau;
    std::vector<Cellule> entetes{{QStringLiteral("Enseignant"), {}}};
    for (const auto& niveau : r.niveaux) entetes.push_back({qt(niveau), {}});
    entetes.push_back({QStringLiteral("Total"), {}});
    entetes.push_back({QStringLiteral("NbNiv"), {}});
    // The name's column, the levels', Total (which carries the mark), NbNiv.
    tableau.planchers.assign(entetes.size(), 46);
    tableau.planchers.front() = 110;
    tableau.planchers[entetes.size() - 2] = 80;
    tableau.entetes.push_back(std::move(entetes));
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
        ligne->resize(tableau.planchers.size());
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

// One solution's page; without a table, the page that says the search found nothing.
void peindre_page(QPainter& p, const Mesures& m, const QRectF& zone, const Repartitions& r,
                  const Tableau* tableau, std::uint64_t position) {
    Lignes lignes(p, m, zone);
    const QString en_tete = titre(r.etablissement, r.matiere);
    if (!en_tete.isEmpty()) lignes.ajouter(en_tete, 16, true, false, false, 4);
    lignes.ajouter(tableau ? qt("Répartition n° " + nombres::entier(position + 1) + " sur " +
                                texte_nombre_solutions(r.solutions))
                           : QStringLiteral("Aucune solution trouvée"),
                   13, true, false, false, 4);
    lignes.ajouter(qt("Date : " + r.date), 10, false, false, true, 2);
    if (!r.mention.empty()) lignes.ajouter(qt(r.mention), 10, false, true, true, 2);
    if (!tableau) return;
    // The table fills the width; one too wide or too long for the page is scaled down to fit,
    // so that every solution stays on its own page.
    peindre_tableau(p, m, zone, lignes.y() + m.pt(12), *tableau);
}

}  // namespace

std::string date_impression(const rapports::Horloge& horloge) {
    return rapports::formater_moment(horloge(), "%d/%m/%Y %H:%M");
}

void mettre_en_page(QPagedPaintDevice& appareil, const Repartitions& repartitions) {
    orienter(appareil, tableaux(repartitions));
}

void peindre(QPagedPaintDevice& appareil, const Repartitions& repartitions) {
    const auto pages = tableaux(repartitions);
    // A search that found nothing still gets its page; a selection past the end is a mistake.
    if (pages.empty() && !repartitions.solutions.empty())
        throw moteur::Erreur("aucune solution à imprimer");
    peindre_sur(appareil, [&](QPainter& p, const Mesures& mesures, const QRectF& zone) {
        if (pages.empty()) peindre_page(p, mesures, zone, repartitions, nullptr, 0);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0 && !appareil.newPage())
                throw moteur::Erreur("l'impression n'a pas pu passer à la page suivante");
            peindre_page(p, mesures, zone, repartitions, &pages[i], repartitions.premier + i);
        }
    });
}

QByteArray pdf(const Repartitions& repartitions) {
    return en_pdf(
        QStringLiteral("Répartition"), titre(repartitions.etablissement, repartitions.matiere),
        [&](QPagedPaintDevice& appareil) { mettre_en_page(appareil, repartitions); },
        [&](QPagedPaintDevice& appareil) { peindre(appareil, repartitions); });
}

void sauvegarder_pdf(const std::filesystem::path& chemin, const Repartitions& repartitions) {
    ecrire_pdf(chemin, pdf(repartitions));
}

}  // namespace impression
