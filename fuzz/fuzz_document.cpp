// Fuzz target for the preferences document: parse, load into the engine, write, re-read and
// compare; then the grid's rows, every typed read and the reports on the loaded state. Any
// input up to the size limit must end in a value or a moteur::Erreur, quickly, never a crash, a
// hang or a sanitizer report. (scripts/fuzz lets inputs grow to the limit.)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "document/lignes_initiales.h"
#include "document/preferences.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "moteur/chargement.h"
#include "moteur/erreur.h"
#include "moteur/etat.h"

namespace {

void verifier(bool condition) {
    if (!condition) std::abort();
}

// Reads every value the way the engine, the windows and the reports do.
void tout_lire() {
    const auto& etat = moteur::etat();
    for (const auto& niveau : etat.niveaux_data) {
        try {
            (void)moteur::heures_niveau(niveau);
            (void)moteur::groupes_niveau(niveau);
            (void)moteur::max_niveau(niveau);
        } catch (const moteur::Erreur&) {
        }
    }
    for (const auto& fiche : etat.enseignants_data) {
        try {
            (void)moteur::blocs(*fiche);
        } catch (const moteur::Erreur&) {
        }
    }
    const auto fixe = rapports::horloge_fixe(std::tm{});
    for (int rapport = 0; rapport < 2; ++rapport) {
        std::ostringstream sortie;
        try {
            if (rapport == 0)
                rapports::ecrire_texte(sortie, {}, {}, {}, {}, "É", "M", fixe);
            else
                rapports::ecrire_csv(sortie, {}, {}, {}, {}, "É", "M", fixe);
        } catch (const moteur::Erreur&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
    // What the reader refuses before parsing.
    if (taille > document::TAILLE_MAX) return 0;
    const std::string_view texte(reinterpret_cast<const char*>(octets), taille);
    moteur::reinitialiser_etat();
    moteur::Valeur document;
    try {
        document = document::analyser(texte);
    } catch (const moteur::Erreur&) {
        return 0;
    }

    // Writing and reading back gives the same document.
    const std::string ecrit = document::texte_document(document);
    verifier(document::analyser(ecrit) == document);
    verifier(document::texte_document(document::analyser(ecrit)) == ecrit);

    try {
        moteur::charger_donnees(document);
    } catch (const moteur::Erreur&) {
        // A refused document leaves the state as it was: here, the initial one.
        verifier(moteur::etat().niveaux.empty() && moteur::etat().enseignants.empty());
        return 0;
    }
    try {
        (void)document::lignes_initiales(document);
    } catch (const moteur::Erreur&) {
    }
    tout_lire();
    return 0;
}
