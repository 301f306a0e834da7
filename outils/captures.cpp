// Renders every window of Horalis to PNG files, offscreen, so anyone can look at the screens.
// Usage: horalis-captures DOSSIER_SORTIE DOCUMENT.json

#include <filesystem>
#include <iostream>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "interface/dialogues_qt.h"
#include "interface/fenetre_principale.h"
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
    return 0;
}
