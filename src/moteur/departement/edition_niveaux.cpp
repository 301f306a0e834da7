/*
 * Turns the texts typed in a level dialog into checked values, and applies changes and removals to
 * a table of level records. A change takes two steps: lire_modification checks the texts and
 * touches nothing, then appliquer_modification writes the result without checking it again. A
 * refusal leaves by exception before any record is written, so the table stays as it was. Existing
 * records are matched by name through a read that tolerates a record whose name cannot be read.
 */
#include "moteur/departement/edition_niveaux.h"

#include <algorithm>
#include <optional>

#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

namespace {

const char* const NOMBRES_INVALIDES = "Veuillez entrer des nombres valides";

// The record's name, or nothing for a record without a readable one.
std::optional<std::string> nom_lisible(const FicheNiveau& niveau) {
    // nom_niveau throws for a record that is not an object, lacks a name or holds one that is not
    // a text. One such record must not stop a search through the whole table, so the error becomes
    // an absent name, which equals no string.
    try {
        return nom_niveau(niveau);
    } catch (const Erreur&) {
        return std::nullopt;
    }
}

// `sauf` is the name the edited level already has, or null for a new level. Keeping 6e as 6e is
// accepted, while renaming 6e to 5e is refused when a 5e exists.
bool nom_pris(const std::vector<FicheNiveau>& niveaux, const std::string& nom,
              const std::string* sauf) {
    return std::any_of(niveaux.begin(), niveaux.end(), [&](const FicheNiveau& niveau) {
        const auto autre = nom_lisible(niveau);
        return autre && *autre == nom && !(sauf && *autre == *sauf);
    });
}

std::string nom_saisi(const std::string& texte) {
    const std::string nom(nombres::sans_espaces(texte));
    if (nom.empty()) throw Erreur("Veuillez entrer un nom");
    return nom;
}

double heures_saisies(const std::string& texte) {
    const auto heures = nombres::lire_decimal(texte);
    if (!heures) throw Erreur(NOMBRES_INVALIDES);
    if (*heures <= 0) throw Erreur("Les heures doivent être > 0");
    return *heures;
}

// An integer field; an empty one gives `si_vide`.
std::int64_t entier_saisi(const std::string& texte, std::int64_t si_vide) {
    // A field holding only spaces counts as empty and takes the default; the error is kept for a
    // text that is there but is not an integer.
    if (nombres::sans_espaces(texte).empty()) return si_vide;
    const auto valeur = nombres::lire_entier(texte);
    if (!valeur) throw Erreur(NOMBRES_INVALIDES);
    return *valeur;
}

std::int64_t groupes_saisis(const std::string& texte) {
    const std::int64_t groupes = entier_saisi(texte, 0);
    if (groupes < 0) throw Erreur("Le nombre de groupes doit être >= 0");
    return groupes;
}

}  // namespace

// The record is returned, not inserted: adding it to `niveaux` is left to the caller.
FicheNiveau nouveau_niveau(const SaisieNiveau& saisie, const std::vector<FicheNiveau>& niveaux) {
    const std::string nom = nom_saisi(saisie.nom);
    if (nom_pris(niveaux, nom, nullptr))
        throw Erreur("Le niveau " + entre_guillemets(nom) + " existe déjà");
    // Hours are read and checked before groups.
    const double heures = heures_saisies(saisie.heures);
    const std::int64_t groupes = groupes_saisis(saisie.groupes);
    FicheNiveau niveau;
    niveau.objet["nom"] = nom;
    niveau.objet["heures"] = heures;
    niveau.objet["groupes"] = groupes;
    niveau.objet["max_par_enseignant"] = 3;
    return niveau;
}

ModificationNiveau lire_modification(const std::string& ancien_nom, const SaisieNiveau& saisie,
                                     const std::vector<FicheNiveau>& niveaux) {
    ModificationNiveau modification;
    modification.ancien_nom = ancien_nom;
    modification.nom = nom_saisi(saisie.nom);
    if (nom_pris(niveaux, modification.nom, &ancien_nom))
        throw Erreur("Le niveau " + entre_guillemets(modification.nom) + " existe déjà");
    modification.heures = heures_saisies(saisie.heures);
    modification.groupes = groupes_saisis(saisie.groupes);
    modification.max_par_enseignant = entier_saisi(saisie.max_par_enseignant, 3);
    if (modification.max_par_enseignant < 1) throw Erreur("Le max doit être >= 1");
    return modification;
}

void appliquer_modification(std::vector<FicheNiveau>& niveaux,
                            const ModificationNiveau& modification) {
    for (auto& niveau : niveaux) {
        // An unreadable name compares as different from the one sought, so such a record is passed
        // over.
        if (nom_lisible(niveau) != modification.ancien_nom) continue;
        niveau.objet["nom"] = modification.nom;
        niveau.objet["heures"] = modification.heures;
        niveau.objet["groupes"] = modification.groupes;
        niveau.objet["max_par_enseignant"] = modification.max_par_enseignant;
        return;
    }
}

void retirer_niveau(std::vector<FicheNiveau>& niveaux, const std::string& nom) {
    std::erase_if(niveaux, [&](const FicheNiveau& niveau) { return nom_lisible(niveau) == nom; });
}

SaisieNiveau textes_niveau(const FicheNiveau& niveau) {
    const auto texte = [&](const char* cle, const char* defaut) -> std::string {
        // A record that is not an object gives the defaults here, where the typed reads would
        // raise.
        if (!niveau.objet.is_object()) return defaut;
        auto it = niveau.objet.find(cle);
        if (it == niveau.objet.end()) return defaut;
        return it->is_string() ? it->get<std::string>() : nombres::tel_que_tenu(*it);
    };
    return {texte("nom", ""), texte("heures", ""), texte("groupes", "0"),
            texte("max_par_enseignant", "3")};
}

}  // namespace moteur
