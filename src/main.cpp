#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include "document/dossier_application.h"
#include "document/preferences.h"
#include "interface/dialogues_qt.h"
#include "interface/fenetre_principale.h"
#include "interface/textes.h"

// Where the installed share folder stands, from the executable's folder (set by the build).
#ifndef HORALIS_PARTAGE_RELATIF
#define HORALIS_PARTAGE_RELATIF "../share/horalis"
#endif

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horalis"));

    // Qt's own texts (Oui/Non, file dialogs) in French.
    QTranslator traduction_qt;
    if (traduction_qt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction_qt);

    // Run from the build tree, the program's folder holds the delivered document; installed, the
    // user's data folder (~/.local/share/Horalis) takes its place, so that saves can be written.
    const std::filesystem::path dossier_executable =
        textes::chemin_depuis(QCoreApplication::applicationDirPath());
    const std::filesystem::path dossier_application = document::dossier_application(
        dossier_executable,
        textes::chemin_depuis(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
        (dossier_executable / HORALIS_PARTAGE_RELATIF).lexically_normal());

    // Started from a folder that has since been removed, there is no current folder: its two
    // candidates are then plain names that cannot be found, and the start-up goes on.
    std::error_code sans_dossier_courant;
    const std::filesystem::path dossier_courant =
        std::filesystem::current_path(sans_dossier_courant);

    DialoguesQt dialogues;
    FenetrePrincipale fenetre(dialogues,
                              document::chemins_demarrage(dossier_application, dossier_courant,
                                                          textes::chemin_depuis(QDir::homePath())));
    fenetre.show();
    return QApplication::exec();
}
