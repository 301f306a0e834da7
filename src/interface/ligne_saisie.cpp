/*
 * Keeps a teacher's row in step with its wishes and turns its fields into UTF-8 text. The wishes
 * have no input field of their own, so textes() takes them from the stored value that
 * definir_voeux last set.
 */
#include "interface/ligne_saisie.h"

#include <QLabel>

#include "export/mention_vue.h"
#include "interface/textes.h"

namespace {

// The summary keeps the grid narrow: a long one is cut, whole in its tooltip.
constexpr int LARGEUR_RESUME = 120;

}  // namespace

void LigneSaisie::definir_voeux(moteur::VoeuxEnseignant nouveaux) {
    voeux = std::move(nouveaux);
    // The wishes are stored before this check, so a row whose label isn't there (a QPointer reads
    // null once its label is destroyed) still gives them to textes().
    if (!resume_voeux) return;
    const QString texte = textes::depuis_utf8(rapports::texte_voeux(voeux));
    resume_voeux->setText(
        resume_voeux->fontMetrics().elidedText(texte, Qt::ElideRight, LARGEUR_RESUME));
    resume_voeux->setToolTip(texte);
}

moteur::TextesLigne LigneSaisie::textes() const {
    using textes::vers_utf8;
    moteur::TextesLigne ligne;
    ligne.hp = vers_utf8(hp.texte());
    ligne.hsa = vers_utf8(hsa.texte());
    ligne.bloc1 = vers_utf8(bloc1.texte());
    ligne.bloc2 = vers_utf8(bloc2.texte());
    for (const auto& [nom, champs] : niveaux)
        ligne.niveaux[nom] = {vers_utf8(champs->max.texte()), champs->fixe.coche()};
    ligne.nb_niveaux_max = vers_utf8(nb_niveaux_max.texte());
    ligne.niveau_souhait = vers_utf8(niveau_souhait.texte());
    ligne.voeux = voeux;
    return ligne;
}
