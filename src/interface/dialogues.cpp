/*
 * Supplies the file types of the preferences dialogs, JSON files first.
 */
#include "interface/dialogues.h"

QList<Dialogues::TypeFichier> types_fichier_preferences() {
    return {{QStringLiteral("Fichiers JSON"), QStringLiteral("*.json")},
            {QStringLiteral("Tous les fichiers"), QStringLiteral("*.*")}};
}
