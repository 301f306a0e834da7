// Renders every window of Horalis to PNG files, offscreen, so anyone can look at the screens.
// Usage: horalis-captures DOSSIER_SORTIE DOCUMENT.json

#include <filesystem>
#include <iostream>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include "document/preferences.h"
#include "interface/dialogues_qt.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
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
    return 0;
}
