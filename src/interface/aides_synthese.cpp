/*
 * Builds the reading aids of the synthesis: the widget with the legend and the hint, the test for
 * a forbidden level, and the sentence that places a solution among those with the same criteria
 * values. For that sentence, texte_critere scans the view on both sides of the solution, which
 * works because a sorted view keeps equal values next to each other. The functions share no state.
 */
#include "interface/aides_synthese.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "interface/style.h"
#include "interface/textes.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace aides_synthese {

namespace {

// How far past the solution shown the criterion line looks for the end of its tie: the first
// solutions of a sorted view come out quickly, further ones cost a walk.
constexpr std::uint64_t PORTEE_EGALITE = 1000;

// The ending is feminine, to agree with "solution": 1 gives "1re", 2 gives "2e".
std::string ordinal(std::uint64_t rang) {
    return nombres::compte_lisible(rang) + (rang == 1 ? "re" : "e");
}

// The plural starts above 1, as French has it: "0 niveau", "1 niveau", "2 niveaux".
std::string valeur(moteur::Tri tri, std::int64_t v) {
    switch (tri) {
        case moteur::Tri::niveaux:
            return nombres::entier(v) + " niveau" + (v > 1 ? "x" : "");
        case moteur::Tri::voeux:
            return "écart " + nombres::entier(v) + " aux vœux";
        case moteur::Tri::continuite:
            return "écart " + nombres::entier(v) + " à la référence";
        default:
            return "écart " + nombres::entier(v) + " (heures supplémentaires)";
    }
}

}  // namespace

bool interdit(const moteur::ContraintesUtilisateur& contraintes, const std::string& enseignant,
              const std::string& niveau) {
    // Lookups use find, so a teacher or level without constraints is simply not forbidden and no
    // entry is created.
    const auto e = contraintes.find(enseignant);
    if (e == contraintes.end()) return false;
    const auto n = e->second.find(niveau);
    if (n == e->second.end()) return false;
    // Either one is enough: a number fixed at 0 forbids the level even when no maximum of 0 is
    // set.
    return n->second.max == 0 || n->second.exact == 0;
}

QWidget* creer_legende(bool exacte) {
    // Created without a parent, so the caller must give it one or delete it; the labels belong to
    // it through its layout.
    auto* cadre = new QWidget;
    auto* lignes = new QVBoxLayout(cadre);
    lignes->setContentsMargins(0, 4, 0, 0);
    lignes->setSpacing(2);
    // The pieces go into the HTML unescaped, so the texts passed in must already be valid rich
    // text.
    const auto exemple = [](const char* fond, const char* couleur, bool gras, const char* texte) {
        return std::string("<span style=\"background-color:") + fond + "; color:" + couleur +
               (gras ? "; font-weight:bold" : "") + "\">&nbsp;" + texte + "&nbsp;</span>";
    };
    auto* legende = new QLabel(textes::depuis_utf8(
        exemple("#e1ebfa", "#1a4fa0", true, "2") + " imposé par les contraintes &nbsp; " +
        exemple("#eeeeee", "#8a8a8a", false, "0") +
        " interdit par vos contraintes (maximum 0) &nbsp; " +
        exemple("#ffecb3", "#000000", true, "1") + " fixé par vous" +
        (exacte ? std::string()
                : " &nbsp; " + exemple("#ffffff", "#000000", false, "0–2 ?") +
                      " nombres trouvés, d'autres possibles (nombre exact hors de portée)")));
    legende->setTextFormat(Qt::RichText);
    legende->setWordWrap(true);
    legende->setFont(style::police(9));
    lignes->addWidget(legende);
    auto* astuce =
        new QLabel(textes::depuis_utf8("Clic droit sur une case pour fixer un nombre de groupes"));
    astuce->setObjectName(QStringLiteral("astuce_synthese"));
    astuce->setWordWrap(true);
    astuce->setFont(style::police(9, false, true));
    style::couleur_texte(astuce, QStringLiteral("gray"));
    lignes->addWidget(astuce);
    legende->setObjectName(QStringLiteral("legende_synthese"));
    return cadre;
}

std::string texte_critere(const moteur::VueSolutions& vue, std::uint64_t index) {
    const auto v = vue.valeurs_criteres(index);
    if (!v || v->empty()) return {};
    std::uint64_t premier = index;
    while (premier > 0 && vue.valeurs_criteres(premier - 1) == v) --premier;
    std::optional<moteur::Nombre> egales;
    // When the solution ties with the best ones, the view already knows their number and no
    // forward walk is needed.
    if (const auto meilleurs = vue.meilleurs(); meilleurs && meilleurs->criteres == *v) {
        egales = meilleurs->nombre;
    } else {
        std::uint64_t fin = index + 1;
        const moteur::Nombre taille = vue.size();
        while (fin < index + PORTEE_EGALITE && taille > fin && vue.valeurs_criteres(fin) == v)
            ++fin;
        // `fin` is one past the last tie seen. The count is exact only if the walk met the view's
        // end or other values; stopped by its limit, it leaves `egales` empty and the sentence
        // gives no total. With `premier` 2, `index` 4 and `fin` 7, the text reads "3e des 5
        // solutions".
        if (taille <= fin || vue.valeurs_criteres(fin) != v) egales = moteur::Nombre(fin - premier);
    }
    // Several criteria: each value in the order's order.
    const std::vector<moteur::Tri>& criteres = vue.criteres();
    const bool plusieurs = v->size() > 1;
    std::string texte = plusieurs ? "Critères : " : "Critère : ";
    for (std::size_t c = 0; c < v->size() && c < criteres.size(); ++c)
        texte += (c > 0 ? ", " : "") + valeur(criteres[c], (*v)[c]);
    texte += " — ";
    const std::string a_ce_niveau = plusieurs ? "à ces valeurs" : "à ce niveau";
    if (egales && *egales == 1) return texte + "seule solution " + a_ce_niveau;
    texte += ordinal(index - premier + 1) + " des ";
    if (egales) texte += nombres::compte_lisible(*egales) + " ";
    return texte + "solutions " + a_ce_niveau;
}

}  // namespace aides_synthese
