#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "document/preferences.h"
#include "interface/dialogues_qt.h"
#include "interface/fenetre_principale.h"
#include "interface/textes.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horalis"));

    // Qt's own texts (Oui/Non, file dialogs) in French.
    QTranslator traduction_qt;
    if (traduction_qt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction_qt);

    DialoguesQt dialogues;
    FenetrePrincipale fenetre(
        dialogues, document::chemins_demarrage(
                       textes::chemin_depuis(QCoreApplication::applicationDirPath()),
                       std::filesystem::current_path(), textes::chemin_depuis(QDir::homePath())));
    fenetre.show();
    return QApplication::exec();
}
