// Fuzz target for the preferences document: parse, load into the engine, write, re-read and
// compare; then the grid's rows, every typed read and the reports on the loaded state. Any
// document up to the size limit must end in a value or a moteur::Erreur, quickly, never a
// crash, a hang or a sanitizer report.
//
// The fuzzer's inputs grow by a few bytes at a time; to reach documents of every size up to
// the limit, an input may hold repeated regions: 0x01, the region, 0x01, then a count byte k
// stand for the region written 2^(k mod 24) times (as many as fit within the limit), each 0x02
// in it replaced by the copy's number. "{\x01"\x02":0,\x01\x14"z":0}" is an object of a
// million distinct keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "document/lignes_initiales.h"
#include "document/preferences.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"

namespace {

constexpr char REPETITION = '\x01', NUMERO = '\x02';
constexpr std::size_t ALLER_RETOUR_MAX = 1'000'000;

std::string deplier(std::string_view entree) {
    std::string texte;
    while (!entree.empty()) {
        const std::size_t debut = entree.find(REPETITION);
        const std::size_t fin =
            debut == std::string_view::npos ? debut : entree.find(REPETITION, debut + 1);
        if (fin == std::string_view::npos || fin + 1 >= entree.size()) {
            texte += entree;
            break;
        }
        texte += entree.substr(0, debut);
        const std::string_view region = entree.substr(debut + 1, fin - debut - 1);
        const std::size_t copies = std::size_t{1}
                                   << (static_cast<unsigned char>(entree[fin + 1]) % 24);
        for (std::size_t i = 0; i < copies; ++i) {
            std::string copie(region);
            for (std::size_t p = copie.find(NUMERO); p != std::string::npos;
                 p = copie.find(NUMERO, p))
                copie.replace(p, 1, std::to_string(i));
            if (texte.size() + copie.size() > document::TAILLE_MAX) break;
            texte += copie;
        }
        entree.remove_prefix(fin + 2);
    }
    return texte;
}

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
    const std::string deplie = deplier({reinterpret_cast<const char*>(octets), taille});
    // What the reader refuses before parsing.
    if (deplie.size() > document::TAILLE_MAX) return 0;
    const std::string_view texte = deplie;
    moteur::reinitialiser_etat();
    moteur::Valeur document;
    try {
        document = document::analyser(texte);
    } catch (const moteur::Erreur&) {
        return 0;
    }

    // Writing and reading back gives the same document (checked on the documents of ordinary
    // sizes: three more passes over a 16 MB one would only slow the fuzzer down).
    if (texte.size() <= ALLER_RETOUR_MAX) {
        const std::string ecrit = document::texte_document(document);
        const moteur::Valeur relu = document::analyser(ecrit);
        verifier(relu == document);
        verifier(document::texte_document(relu) == ecrit);
    }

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
