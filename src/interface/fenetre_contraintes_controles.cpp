// The constraints window's hour checks: they read the working level table and the grid's texts,
// and show what the core's checks return (totals line, status bar, save button, second block).

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "interface/fenetre_contraintes.h"
#include "interface/style.h"
#include "interface/textes.h"

using textes::depuis_utf8;

// Reads the fields afresh at each call, so the checks and the save work on what the grid shows at
// that moment. An empty grid gives an empty result, as after creer_tableau has cleared vars for a
// table without levels.
moteur::LignesSaisie FenetreContraintes::lignes_saisie() const {
    moteur::LignesSaisie lignes;
    for (const auto& enseignant : enseignants_liste)
        if (const LigneSaisie* ligne = ligne_de(enseignant)) lignes[enseignant] = ligne->textes();
    return lignes;
}

moteur::HeuresParGroupe FenetreContraintes::heures_par_groupe() const {
    moteur::HeuresParGroupe heures;
    for (const auto& nom : niveaux_liste) {
        // The default stands for a level missing from niveaux_dict, and for one whose "heures" is
        // absent or not a JSON number: a text such as "4" is not converted.
        double valeur = moteur::HEURES_GROUPE_DEFAUT;
        if (auto it = niveaux_dict.find(nom); it != niveaux_dict.end()) {
            // niveaux_dict holds positions in niveaux_data_liste, used here without a bounds
            // check: the index must be rebuilt after each change of that table, before this runs.
            const auto& objet = niveaux_data_liste[it->second].objet;
            if (auto h = objet.find("heures"); h != objet.end() && h->is_number())
                valeur = h->get<double>();
        }
        heures.emplace_back(nom, valeur);
    }
    return heures;
}

double FenetreContraintes::calculer_total_heures_niveaux() const {
    return moteur::total_heures_niveaux(niveaux_data_liste);
}

std::pair<double, double> FenetreContraintes::calculer_total_hp_enseignants() const {
    return moteur::totaux_hp_hsa(lignes_saisie());
}

void FenetreContraintes::mettre_a_jour_total_heures() {
    const auto ligne =
        moteur::ligne_totaux(moteur::totaux_heures(niveaux_data_liste, lignes_saisie()));
    label_total_heures->setText(depuis_utf8(ligne.texte));
    // Without a colour from the core, the label keeps the one an earlier call gave it.
    if (!ligne.couleur.empty())
        style::couleur_texte(label_total_heures, QString::fromStdString(ligne.couleur));
}

// The result is stored because enregistrer and enregistrer_sous test it later without computing it
// again: it must be refreshed after a change of levels or hours.
void FenetreContraintes::verifier_compatibilite_globale() {
    compatible_globale =
        moteur::compatibilite_globale(moteur::totaux_heures(niveaux_data_liste, lignes_saisie()));
    if (btn_sauvegarder) btn_sauvegarder->setEnabled(compatible_globale);
}

moteur::ResultatsHeures FenetreContraintes::verifier_compatibilite_heures() const {
    return moteur::verifier_heures(lignes_saisie(), heures_par_groupe());
}

// Watches HP, HSA and the level fields. It overwrites the status bar, so a command with its own
// message must set it after this call.
void FenetreContraintes::afficher_compatibilite() {
    statusbar->setText(depuis_utf8(moteur::resume_heures(verifier_compatibilite_heures())));
    mettre_a_jour_total_heures();
    verifier_compatibilite_globale();
}

// Runs on a write of the first block only; a change of HP alone leaves the second block as it is.
// When both blocks are loaded, the second is written last and replaces the value computed here.
void FenetreContraintes::calculer_bloc2(const std::string& enseignant) {
    LigneSaisie* ligne = ligne_de(enseignant);
    if (!ligne) return;
    const auto second = moteur::bloc2_calcule(textes::vers_utf8(ligne->hp.texte()),
                                              textes::vers_utf8(ligne->bloc1.texte()));
    // This write runs the second block's own check (verifier_blocs).
    if (second) ligne->bloc2.set(depuis_utf8(*second));
}

void FenetreContraintes::verifier_blocs(const std::string& enseignant) {
    LigneSaisie* ligne = ligne_de(enseignant);
    if (!ligne) return;
    const auto marque = moteur::bloc2_marque(textes::vers_utf8(ligne->hp.texte()),
                                             textes::vers_utf8(ligne->bloc1.texte()),
                                             textes::vers_utf8(ligne->bloc2.texte()));
    // The marked text no longer reads as a number: the check it runs again does nothing.
    if (marque) ligne->bloc2.set(depuis_utf8(*marque));
}
