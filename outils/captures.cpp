// Renders every window of Horalis to PNG files, offscreen, so anyone can look at the screens.
// Usage: horalis-captures DOSSIER_SORTIE DOCUMENT.json

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include "document/preferences.h"
#include "interface/dialogue_niveau.h"
#include "interface/dialogues_qt.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"
#include "interface/ouverture_fenetres.h"
#include "moteur/etat.h"

namespace {

void capturer(QWidget& fenetre, const QDir& sortie, const QString& nom) {
    fenetre.show();
    QApplication::processEvents();
    const QString chemin = sortie.filePath(nom + ".png");
    if (!fenetre.grab().save(chemin))
        std::cerr << "Échec : " << chemin.toStdString() << '\n';
    else
        std::cout << chemin.toStdString() << '\n';
}

// Dialogs that never block: message boxes are handed to `sur_message` (with the window they
// belong to), questions say yes, inputs and file dialogs are cancelled.
class DialoguesSilencieux final : public Dialogues {
  public:
    std::function<void(QWidget*, const QString&)> sur_message;

    void information(QWidget* parent, const QString&, const QString& texte) override {
        if (sur_message) sur_message(parent, texte);
    }
    void avertissement(QWidget* parent, const QString&, const QString& texte) override {
        if (sur_message) sur_message(parent, texte);
    }
    void erreur(QWidget* parent, const QString&, const QString& texte) override {
        std::cerr << "Erreur : " << texte.toStdString() << '\n';
        if (sur_message) sur_message(parent, texte);
    }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> saisir_texte(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> fichier_a_ouvrir(QWidget*, const QString&, const QList<TypeFichier>&,
                                            const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> fichier_a_enregistrer(QWidget*, const QString&,
                                                 const QList<TypeFichier>&, const QString&,
                                                 const QString&) override {
        return std::nullopt;
    }
};

// A department with ten levels and a dozen teachers: the constraints grid is wider and taller
// than its window. Two teachers have a block split, one of which misses HP (marked).
moteur::Valeur document_dix_niveaux() {
    using moteur::Valeur;
    Valeur document = Valeur::object();
    Valeur niveaux = Valeur::array();
    for (const char* nom : {"6e", "5e", "4e", "3e", "2nde", "1re", "Tle", "BTS1", "BTS2", "CPGE"})
        niveaux.push_back(
            Valeur{{"nom", nom}, {"heures", 4.0}, {"groupes", 5}, {"max_par_enseignant", 2}});
    document["enseignants"] = Valeur::object();
    document["enseignants_liste"] = Valeur::array();
    const char* noms[] = {"Martin",   "Dubois",  "Lefèvre", "Moreau", "Girard", "Roux",
                          "Fournier", "Bernard", "Durand",  "Petit",  "Leroy",  "Mercier"};
    for (const char* nom : noms) {
        Valeur entree{{"hp", "18"}, {"hsa", "0"}};
        entree["niveaux"] = Valeur{{"2nde", {{"max", "2"}, {"fixe", true}}}};
        entree["nb_niveaux_max"] = "3";
        entree["niveau_souhait"] = "Tle";
        document["enseignants"][nom] = entree;
        document["enseignants_liste"].push_back(nom);
    }
    document["enseignants"]["Lefèvre"]["contrainte_repartition"] = {9.0, 9.0};
    document["enseignants"]["Moreau"]["contrainte_repartition"] = {10, 7};
    document["niveaux"] = niveaux;
    document["etablissement"] = "Lycée Victor Hugo";
    document["matiere"] = "Physique-Chimie";
    return document;
}

// The constraints window opened from a main window started on `document`.
void capturer_contraintes(const std::filesystem::path& document, const QDir& sortie,
                          const QString& nom) {
    moteur::reinitialiser_etat();
    DialoguesQt dialogues;
    FenetrePrincipale principale(dialogues, {document});
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    capturer(*contraintes->parent, sortie, nom);
    // The far corner of the grid, scrolled into view.
    contraintes->canvas->horizontalScrollBar()->setValue(
        contraintes->canvas->horizontalScrollBar()->maximum());
    contraintes->canvas->verticalScrollBar()->setValue(
        contraintes->canvas->verticalScrollBar()->maximum());
    capturer(*contraintes->parent, sortie, nom + "-defile");
}

// The two level dialogs over the constraints window: adding (a name typed) and changing
// (prefilled from the first level).
void capturer_dialogues_niveaux(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    contraintes->ajouter_niveau();
    auto* ajout = qobject_cast<DialogueAjoutNiveau*>(contraintes->dialogue_niveau.data());
    ajout->champ_nom->setText(QStringLiteral("2nde"));
    capturer(*ajout, sortie, "niveau-ajout");
    ajout->reject();
    contraintes->modifier_niveau();
    capturer(*contraintes->dialogue_niveau, sortie, "niveau-modification");
    contraintes->dialogue_niveau->reject();
}

// The constraints window as the search ends (captured when it shows the outcome, just before
// it closes), then the main window that received the solutions.
void capturer_recherche(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    principale.show();
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    QMainWindow* cadre = contraintes->parent;
    dialogues.sur_message = [&](QWidget* parent, const QString&) {
        if (parent == cadre) capturer(*cadre, sortie, "recherche-contraintes");
    };
    contraintes->lancer_recherche();
    dialogues.sur_message = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    capturer(principale, sortie, "recherche-principale");

    // The results window on those solutions, on the second solution.
    principale.ouvrir_resultats();
    auto* resultats = principale.findChild<FenetreResultats*>();
    resultats->aller_suivant();
    capturer(*resultats, sortie, "resultats");
    // The synthesis narrowed by a pin (the first cell that is not forced, at its largest
    // value) and the solutions sorted by overtime spread.
    const moteur::Synthese& synthese = resultats->vue.synthese();
    for (std::size_t e = 0; e < synthese.cases.size(); ++e) {
        const auto cellule = std::find_if(synthese.cases[e].begin(), synthese.cases[e].end(),
                                          [](const auto& c) { return !c.forcee(); });
        if (cellule == synthese.cases[e].end()) continue;
        resultats->fixer(
            {synthese.enseignants[e],
             synthese.niveaux[static_cast<std::size_t>(cellule - synthese.cases[e].begin())],
             cellule->max});
        break;
    }
    resultats->trier(moteur::Tri::equilibre);
    capturer(*resultats, sortie, "resultats-synthese");
    resultats->close();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3) {
        std::cerr << "Usage : horalis-captures DOSSIER_SORTIE DOCUMENT.json\n";
        return 2;
    }
    const QDir sortie(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(sortie.path());
    const std::filesystem::path document = argv[2];
    DialoguesQt dialogues;

    {
        FenetrePrincipale principale(dialogues, {document});
        capturer(principale, sortie, "principale");
    }
    {
        moteur::reinitialiser_etat();
        FenetrePrincipale principale(dialogues, {});
        capturer(principale, sortie, "principale-defaut");
    }
    capturer_contraintes(document, sortie, "contraintes");

    QTemporaryDir dossier;
    const std::filesystem::path dix_niveaux =
        std::filesystem::path(dossier.path().toStdString()) / "dix_niveaux.json";
    document::ecrire_fichier(dix_niveaux, document_dix_niveaux());
    capturer_contraintes(dix_niveaux, sortie, "contraintes-10-niveaux");

    capturer_dialogues_niveaux(document, sortie);
    capturer_recherche(document, sortie);
    return 0;
}
