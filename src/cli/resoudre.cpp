/*
 * Runs one search from the document to the outputs, in stages that each report a moteur::Erreur
 * under their own prefix and return ECHEC. The pins, the reference, the kept distributions and the
 * output files are all checked before the search starts. One view then feeds everything that is
 * written: the report files come first and standard output last, so a failed export leaves no
 * result on it.
 */
#include "cli/resoudre.h"

#include "cli/arguments.h"
#include "cli/commandes.h"
#include "cli/explication.h"
#include "cli/exploration.h"
#include "cli/pdf.h"
#include "cli/preparation.h"
#include "cli/retenues.h"
#include "cli/sortie.h"
#include "cli/sorties_fichiers.h"
#include "export/classeur.h"
#include "export/mention_vue.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "moteur/tables/hors_de_portee.h"

namespace cli {

namespace {

// These defaults apply when no limit is given, to the text output and to the PDF. The JSON output
// has none: it receives the option as it stands.
constexpr std::uint64_t LIMITE_TEXTE = 5;
constexpr std::uint64_t LIMITE_PDF = 1;

}  // namespace

int resoudre(const OptionsResoudre& options, std::ostream& sortie, std::ostream& erreurs) {
    RechercheDocument recherche;
    std::vector<moteur::Fixation> fixations;
    std::optional<moteur::Solution> reference;
    try {
        // The pins and the reference are read against the loaded document's names: a usage
        // error comes before the document's own refusals.
        recherche =
            preparer_recherche(options.fichier, [&](const auto& enseignants, const auto& niveaux) {
                // The callback fills these two captured variables while preparer_recherche runs,
                // so they are ready when it returns. The pins are read first, so a mistake in them
                // is reported before one in the reference.
                fixations = lire_fixations(options.fixations, enseignants, niveaux);
                reference = lire_reference(options, enseignants, niveaux, erreurs);
            });
    } catch (const moteur::Erreur& e) {
        erreurs << e.what() << "\n";
        return ECHEC;
    }
    std::vector<document::RepartitionRetenue> retenues_lues;
    try {
        retenues_lues = document::lire_retenues(recherche.document);
    } catch (const moteur::Erreur& e) {
        erreurs << "Erreur lors du chargement : " << e.what() << "\n";
        return ECHEC;
    }
    // Must come after preparer_recherche, which loads the document into the engine's tables.
    const auto& niveaux = moteur::etat().niveaux;
    // Every output is checked before the search, and before any is written.
    try {
        verifier_fichiers_de_sortie(options);
    } catch (const moteur::Erreur& e) {
        erreurs << "Erreur lors de l'export : " << e.what() << "\n";
        return ECHEC;
    }
    moteur::VueSolutions vue;
    std::vector<document::RetenueVerifiee> retenues;
    try {
        const auto& entrees = recherche.entrees;
        moteur::LimitesComptage limites = options.limites;
        // With --exact both budgets become 0, whatever the options gave for them; the change is
        // made on a local copy because the options are const.
        if (options.exact) limites.budget_etapes = limites.budget_octets = 0;
        vue = vue_demandee(
            moteur::rechercher_solutions(entrees.contraintes, entrees.niveaux_souhaites,
                                         entrees.nb_niveaux_max, recherche.enseignants, limites),
            fixations, options.criteres, {entrees.voeux, reference});
        // The explanation counts every change exactly, the removal of each pin included: beyond
        // the exact count, of the view or of the whole search, it would not end.
        if (options.expliquer && (!vue.exacte() || !vue.toutes().exacte()))
            throw moteur::Erreur(
                moteur::texte_hors_de_portee("L'explication", *vue.toutes().donnees()));
        // Ranked among all the solutions, whatever the pins.
        retenues = document::verifier_retenues(retenues_lues, vue.toutes(), entrees.contraintes,
                                               entrees.niveaux_souhaites, entrees.nb_niveaux_max,
                                               recherche.enseignants);
    } catch (const moteur::Erreur& e) {
        erreurs << "Erreur lors de la recherche : " << e.what() << "\n";
        return ECHEC;
    }
    // Why nothing is left, the pins included: removing one of them is a change too.
    std::optional<moteur::Explication> explication;
    // An explanation is computed only for an empty view, but the exactness test above does not
    // wait for that: --expliquer on an inexact search fails even when solutions were found.
    if (options.expliquer && vue.size() == 0) {
        try {
            const auto& e = recherche.entrees;
            explication = moteur::expliquer_absence_de_solution(e.contraintes, e.niveaux_souhaites,
                                                                e.nb_niveaux_max,
                                                                recherche.enseignants, fixations);
        } catch (const moteur::Erreur& e) {
            erreurs << "Erreur lors de la recherche : " << e.what() << "\n";
            return ECHEC;
        }
    }
    // The files are written one after the other, and the first failure ends the run: the later
    // files are not started and nothing goes to standard output.
    try {
        // A PDF of no page would fail only after the reports were written.
        const std::uint64_t pages = options.limite.value_or(LIMITE_PDF);
        // With --limite 0 the PDF is refused only if there are solutions that could have been
        // printed; an empty list goes on to ecrire_pdf.
        if (options.pdf && pages == 0 && vue.liste().size() > 0)
            throw moteur::Erreur("aucune solution à imprimer (--limite 0)");
        const auto& e = recherche.entrees;
        if (options.texte)
            rapports::sauvegarder_texte_vue(vue, e.contraintes, e.niveaux_souhaites,
                                            e.nb_niveaux_max, options.texte,
                                            recherche.etablissement, recherche.matiere);
        if (options.csv)
            rapports::sauvegarder_csv_vue(vue, e.contraintes, e.niveaux_souhaites, e.nb_niveaux_max,
                                          options.csv, recherche.etablissement, recherche.matiere);
        if (options.pdf)
            ecrire_pdf(*options.pdf, vue.liste(), pages, recherche.etablissement, recherche.matiere,
                       rapports::mention_en_une_ligne(vue));
        if (options.xlsx)
            rapports::ecrire_classeur(
                *options.xlsx, rapports::contenu_classeur(vue, 0, retenues, recherche.etablissement,
                                                          recherche.matiere));
    } catch (const moteur::Erreur& e) {
        erreurs << "Erreur lors de l'export : " << e.what() << "\n";
        return ECHEC;
    }
    const moteur::ListeSolutions& liste = vue.liste();
    if (options.json) {
        // Only the solutions written get a criterion: a number that fits in 64 bits.
        const std::uint64_t ecrites = options.limite && *options.limite < liste.size()
                                          ? *options.limite
                                      : liste.size().fits_ulong_p() ? liste.size().get_ui()
                                                                    : 0;
        // For 12 solutions, `ecrites` is 5 with --limite 5, and 12 with --limite 20 or no limit.
        // Without a limit, a total too large for an unsigned long gives 0, so a sorted result then
        // has an empty "criteres" array.
        std::string membres = membres_json(vue, options, ecrites, recherche.enseignants, niveaux);
        // Each added member brings its own leading comma, so they can be joined directly, and an
        // absent one leaves no trace.
        membres += retenues_json(retenues);
        if (explication) membres += ", \"explication\": " + explication_json(*explication);
        ecrire_json(sortie, liste, options.limite, membres);
    } else {
        ecrire_mentions_texte(sortie, vue);
        // The callback gives the criterion values of the solution at index i. It holds the view by
        // reference, so it must not be kept beyond this call.
        ecrire_texte(sortie, liste, options.limite.value_or(LIMITE_TEXTE), niveaux,
                     [&vue](std::uint64_t i) { return vue.valeurs_criteres(i); });
        if (options.synthese)
            ecrire_synthese_texte(sortie, vue.synthese(), recherche.enseignants, niveaux);
        // The total is that of all the solutions, not of the pinned view, because the ranks were
        // computed among all of them.
        ecrire_retenues_texte(sortie, retenues, vue.toutes().size());
        if (explication) ecrire_explication(sortie, *explication);
    }
    // Success is returned whatever the state of the stream: main checks, when it closes the
    // output, that the text reached its target, and changes the exit code if it did not.
    sortie.flush();
    return SUCCES;
}

}  // namespace cli
