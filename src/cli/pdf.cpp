#include "cli/pdf.h"

#include <memory>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "impression/impression.h"
#include "impression/polices.h"
#include "moteur/departement/etat.h"

namespace cli {

void ecrire_pdf(const std::filesystem::path& chemin, const moteur::ListeSolutions& solutions,
                std::uint64_t nombre, const std::string& etablissement, const std::string& matiere,
                const std::string& mention) {
    // Fonts and text layout need a QGuiApplication; only this option starts one, so the rest
    // of the tool runs without Qt.
    static int argc = 1;
    static char nom[] = "horalis-cli";
    static char* argv[] = {nom, nullptr};
    std::unique_ptr<QGuiApplication> application;
    QTemporaryDir execution;
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Outside a desktop session Qt warns on the error stream that it has no runtime folder;
        // a private one for this run keeps the output clean.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execution.path()));
        application = std::make_unique<QGuiApplication>(argc, argv);
        polices::installer_substitutions();
    }
    impression::Repartitions repartitions;
    repartitions.etablissement = etablissement;
    repartitions.matiere = matiere;
    repartitions.mention = mention;
    repartitions.date = impression::date_impression();
    repartitions.solutions = solutions;
    repartitions.nombre = nombre;
    repartitions.enseignants = moteur::etat().enseignants;
    repartitions.niveaux = moteur::etat().niveaux;
    repartitions.horaires = rapports::horaires_du_moteur();
    impression::sauvegarder_pdf(chemin, repartitions);
}

}  // namespace cli
