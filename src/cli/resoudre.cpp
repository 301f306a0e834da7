#include "cli/resoudre.h"

#include "cli/commandes.h"
#include "cli/explication.h"
#include "cli/pdf.h"
#include "cli/preparation.h"
#include "cli/sortie.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "moteur/erreur.h"
#include "moteur/etat.h"
#include "moteur/recherche.h"

namespace cli {

namespace {

constexpr std::uint64_t LIMITE_TEXTE = 5;
constexpr std::uint64_t LIMITE_PDF = 1;

}  // namespace

int resoudre(const OptionsResoudre& options, std::ostream& sortie, std::ostream& erreurs) {
    RechercheDocument recherche;
    try {
        recherche = preparer_recherche(options.fichier);
    } catch (const moteur::Erreur& e) {
        erreurs << e.what() << "\n";
        return ECHEC;
    }
    moteur::ListeSolutions solutions;
    try {
        const auto& entrees = recherche.entrees;
        solutions = moteur::rechercher_solutions(entrees.contraintes, entrees.niveaux_souhaites,
                                                 entrees.nb_niveaux_max, recherche.enseignants);
    } catch (const moteur::Erreur& e) {
        erreurs << "Erreur lors de la recherche : " << e.what() << "\n";
        return ECHEC;
    }
    std::optional<moteur::Explication> explication;
    if (options.expliquer && solutions.empty()) {
        try {
            const auto& e = recherche.entrees;
            explication = moteur::expliquer_absence_de_solution(
                e.contraintes, e.niveaux_souhaites, e.nb_niveaux_max, recherche.enseignants);
        } catch (const moteur::Erreur& e) {
            erreurs << "Erreur lors de la recherche : " << e.what() << "\n";
            return ECHEC;
        }
    }
    try {
        const auto& e = recherche.entrees;
        if (options.texte)
            rapports::sauvegarder_texte(solutions, e.contraintes, e.niveaux_souhaites,
                                        e.nb_niveaux_max, options.texte, recherche.etablissement,
                                        recherche.matiere);
        if (options.csv)
            rapports::sauvegarder_csv(solutions, e.contraintes, e.niveaux_souhaites,
                                      e.nb_niveaux_max, options.csv, recherche.etablissement,
                                      recherche.matiere);
        if (options.pdf)
            ecrire_pdf(*options.pdf, solutions, options.limite.value_or(LIMITE_PDF),
                       recherche.etablissement, recherche.matiere);
    } catch (const moteur::Erreur& e) {
        erreurs << "Erreur lors de l'export : " << e.what() << "\n";
        return ECHEC;
    }
    if (options.json) {
        ecrire_json(sortie, solutions, options.limite,
                    explication ? std::optional(explication_json(*explication)) : std::nullopt);
    } else {
        ecrire_texte(sortie, solutions, options.limite.value_or(LIMITE_TEXTE),
                     moteur::etat().niveaux);
        if (explication) ecrire_explication(sortie, *explication);
    }
    sortie.flush();
    return SUCCES;
}

}  // namespace cli
