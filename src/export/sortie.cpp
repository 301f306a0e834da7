/*
 * Renders a report completely into a string before touching its destination, a stream or an
 * atomically replaced file, so a renderer that throws leaves the destination as it was.
 */
#include "export/sortie.h"

#include "document/ecriture_atomique.h"
#include "export/nom_fichier.h"
#include "moteur/erreur.h"

namespace rapports {

void envoyer_rapport(std::ostream& flux, const Rendu& rendu, const Horloge& horloge) {
    const std::string contenu = rendu(horloge());
    flux.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
    // Pushes out buffered bytes first, so the test below also sees a failure that write alone
    // would not report.
    flux.flush();
    if (!flux) throw moteur::Erreur("Écriture du rapport interrompue");
}

std::filesystem::path sauvegarder_rapport(const std::optional<std::filesystem::path>& chemin,
                                          const std::string& extension, const std::string& matiere,
                                          const Rendu& rendu, const Horloge& horloge) {
    const std::tm moment = horloge();
    const std::string contenu = rendu(moment);
    // Without a path: the default name, relative, so in the current folder.
    std::filesystem::path cible;
    // A given path is used unchanged; extension and subject matter only for the default name.
    if (chemin)
        cible = *chemin;
    else
        cible = get_nom_fichier_defaut(extension, matiere, horloge_fixe(moment));
    document::ecrire_atomiquement(cible, contenu);
    return cible;
}

}  // namespace rapports
