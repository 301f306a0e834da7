/*
 * Turns the list stored under CLE_RETENUES into RepartitionRetenue values and back, and updates
 * that key in a document file. Reading goes from lire_retenues to lire_retenue for each entry,
 * passing the entry's position down so that an error can say which one is wrong. Writing goes from
 * valeur_retenues, which builds the JSON, through avec_membre, which edits the file's text, to
 * ecrire_atomiquement. A save that rebuilds the whole document uses avec_retenues_du_fichier
 * instead, which carries the key over from disk without interpreting its entries.
 */
#include "document/retenues.h"

#include <algorithm>

#include "document/ecriture_atomique.h"
#include "document/membre_document.h"
#include "document/preferences.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/tables/vecteur_couts.h"
#include "moteur/vue/noms_tri.h"

namespace document {

namespace {

using moteur::Valeur;

// The error of the kept distribution at `position` (from 0).
moteur::Erreur erreur(std::size_t position, const std::string& texte) {
    // Positions count from 0 in the code and from 1 in the message: index 0 is reported as n° 1.
    // The error is returned, not thrown, so callers write `throw erreur(...)`.
    return moteur::Erreur("Répartition retenue n° " + std::to_string(position + 1) + " du " +
                          "document : " + texte);
}

// Zero is accepted and no upper limit is set here. `contexte` opens the message, so it has to read
// as the subject of "est négatif".
std::int64_t groupes(const Valeur& valeur, const std::string& contexte) {
    const std::int64_t n = moteur::lire_entier_json(valeur, contexte);
    if (n < 0) throw moteur::Erreur(contexte + " est négatif");
    return n;
}

// The same check for callers that know which entry they are reading: the error is caught and
// raised again with the entry's position in front.
std::int64_t groupes(const Valeur& valeur, const std::string& contexte, std::size_t position) {
    try {
        return groupes(valeur, contexte);
    } catch (const moteur::Erreur& e) {
        throw erreur(position, e.what());
    }
}

// The result refers to the text inside `valeur`, without a copy, so `valeur` must outlive it.
const std::string& texte(const Valeur& valeur, const std::string& contexte, std::size_t position) {
    if (!valeur.is_string()) throw erreur(position, contexte + " n'est pas un texte");
    return valeur.get_ref<const std::string&>();
}

// A criterion's name ("niveaux"...); `inconnu` starts the error of a name no criterion has.
moteur::Tri critere(const Valeur& valeur, const std::string& contexte, const std::string& inconnu,
                    std::size_t position) {
    const std::string& nom = texte(valeur, contexte, position);
    const auto tri = moteur::tri_nomme(nom);
    if (!tri) throw erreur(position, inconnu + " : " + moteur::entre_guillemets(nom));
    return *tri;
}

// The criteria deciding the ties of "tri", after it in `criteres`: known names, each once, as
// many as an order takes beyond its first.
void lire_puis_par(const Valeur& puis_par, std::vector<moteur::Tri>& criteres,
                   std::size_t position) {
    if (!puis_par.is_array()) throw erreur(position, "'puis_par' n'est pas une liste");
    // An empty list passes even without "tri", since it adds no criterion; this test therefore
    // comes before the next one.
    if (puis_par.empty()) return;
    // Without "tri" the order is the canonical one: nothing has ties to decide.
    if (criteres.empty()) throw erreur(position, "'puis_par' est donné sans 'tri'");
    // The 1 stands for "tri", already in `criteres`. With a maximum of 3, two names would pass and
    // three would be refused.
    if (puis_par.size() + 1 > moteur::NB_CRITERES_MAX)
        throw erreur(position, "'puis_par' compte " + std::to_string(puis_par.size()) +
                                   " critères : au plus " +
                                   std::to_string(moteur::NB_CRITERES_MAX - 1) + " sont acceptés");
    for (const auto& nom : puis_par) {
        const moteur::Tri tri =
            critere(nom, "un critère de 'puis_par'", "tri inconnu dans 'puis_par'", position);
        // `criteres` already starts with "tri", so repeating the first criterion is caught too:
        // "tri" "voeux" with "puis_par" ["niveaux", "voeux"] fails on the second name.
        if (std::find(criteres.begin(), criteres.end(), tri) != criteres.end())
            throw erreur(position, "le critère " + moteur::entre_guillemets(moteur::nom_tri(tri)) +
                                       " est donné deux fois");
        criteres.push_back(tri);
    }
}

// "nom" and "repartition" are required; the other keys may be missing and then leave their vector
// empty. Keys not looked up here are ignored. The first problem raises, so no half-read entry is
// returned.
RepartitionRetenue lire_retenue(const Valeur& entree, std::size_t position) {
    if (!entree.is_object()) throw erreur(position, "ce n'est pas un objet");
    RepartitionRetenue retenue;
    const auto nom = entree.find("nom");
    if (nom == entree.end()) throw erreur(position, "'nom' manque");
    retenue.nom = texte(*nom, "'nom'", position);
    const auto repartition = entree.find("repartition");
    if (repartition == entree.end()) throw erreur(position, "'repartition' manque");
    if (!repartition->is_object()) throw erreur(position, "'repartition' n'est pas un objet");
    // lire_repartition knows no position, so its message gets the entry's number here.
    try {
        retenue.repartition = lire_repartition(*repartition);
    } catch (const moteur::Erreur& e) {
        throw erreur(position, e.what());
    }
    if (const auto fixations = entree.find("fixations"); fixations != entree.end()) {
        if (!fixations->is_array()) throw erreur(position, "'fixations' n'est pas une liste");
        for (const auto& f : *fixations) {
            // The size is tested before f[0] to f[2] are read, because indexing a constant JSON
            // array past its end is undefined.
            if (!f.is_array() || f.size() != 3)
                throw erreur(position, "une fixation n'est pas [enseignant, niveau, groupes]");
            retenue.fixations.push_back({texte(f[0], "l'enseignant d'une fixation", position),
                                         texte(f[1], "le niveau d'une fixation", position),
                                         groupes(f[2], "les groupes d'une fixation", position)});
        }
    }
    // "tri" must be read before "puis_par": lire_puis_par appends to `criteres` and takes an empty
    // vector to mean that "tri" is missing.
    if (const auto tri = entree.find("tri"); tri != entree.end())
        retenue.criteres.push_back(critere(*tri, "'tri'", "tri inconnu", position));
    if (const auto puis_par = entree.find("puis_par"); puis_par != entree.end())
        lire_puis_par(*puis_par, retenue.criteres, position);
    return retenue;
}

}  // namespace

moteur::Solution lire_repartition(const Valeur& valeur) {
    if (!valeur.is_object()) throw moteur::Erreur("la répartition n'est pas un objet");
    moteur::Solution repartition;
    for (const auto& [enseignant, niveaux] : valeur.items()) {
        if (!niveaux.is_object())
            throw moteur::Erreur("les groupes de " + moteur::entre_guillemets(enseignant) +
                                 " ne sont pas un objet");
        // The teacher is inserted before any level is read, so one with an empty object still
        // appears in the result, with no groups.
        auto& affectation = repartition[enseignant];
        for (const auto& [niveau, nombre] : niveaux.items())
            affectation[niveau] =
                groupes(nombre, "le nombre de groupes de " + moteur::entre_guillemets(enseignant) +
                                    " en " + moteur::entre_guillemets(niveau));
    }
    return repartition;
}

// Results follow the order of `retenues`, one for one. Only the distribution itself goes to the
// check; the name, pins and criteria are just copied along.
std::vector<RetenueVerifiee> verifier_retenues(
    const std::vector<RepartitionRetenue>& retenues, const moteur::ListeSolutions& toutes,
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites& niveaux_souhaites, const moteur::NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste) {
    std::vector<RetenueVerifiee> verifiees;
    for (const auto& retenue : retenues)
        verifiees.push_back({retenue, moteur::verifier_repartition(
                                          retenue.repartition, toutes, contraintes_utilisateur,
                                          niveaux_souhaites, nb_niveaux_max, enseignants_liste)});
    return verifiees;
}

std::vector<RepartitionRetenue> lire_retenues(const Valeur& document) {
    std::vector<RepartitionRetenue> retenues;
    // A document that is not an object counts as one without the key, whereas a key that is
    // present but not a list, null included, raises.
    if (!document.is_object()) return retenues;
    const auto cle = document.find(CLE_RETENUES);
    if (cle == document.end()) return retenues;
    if (!cle->is_array())
        throw moteur::Erreur(std::string(moteur::entre_guillemets(CLE_RETENUES)) +
                             " n'est pas une liste");
    // One invalid entry raises for the whole list: the entries read before it are not returned.
    for (std::size_t i = 0; i < cle->size(); ++i) retenues.push_back(lire_retenue((*cle)[i], i));
    return retenues;
}

// The counterpart of lire_retenue: optional keys are written only when they hold something, and
// the reader takes their absence as empty. No distributions give an empty array.
Valeur valeur_retenues(const std::vector<RepartitionRetenue>& retenues) {
    Valeur liste = Valeur::array();
    for (const auto& retenue : retenues) {
        Valeur entree = Valeur::object();
        entree["nom"] = retenue.nom;
        Valeur repartition = Valeur::object();
        for (const auto& [enseignant, affectation] : retenue.repartition) {
            Valeur niveaux = Valeur::object();
            for (const auto& [niveau, nombre] : affectation) niveaux[niveau] = nombre;
            repartition[enseignant] = std::move(niveaux);
        }
        entree["repartition"] = std::move(repartition);
        if (!retenue.fixations.empty()) {
            Valeur fixations = Valeur::array();
            // Same order as lire_retenue expects: teacher, level, groups, as in ["Martin", "6e",
            // 2].
            for (const auto& f : retenue.fixations)
                fixations.push_back(Valeur::array({f.enseignant, f.niveau, f.groupes}));
            entree["fixations"] = std::move(fixations);
        }
        if (!retenue.criteres.empty()) {
            entree["tri"] = moteur::nom_tri(retenue.criteres.front());
            if (retenue.criteres.size() > 1) {
                Valeur puis_par = Valeur::array();
                // Starts at 1 because the first criterion has gone into "tri".
                for (std::size_t c = 1; c < retenue.criteres.size(); ++c)
                    puis_par.push_back(moteur::nom_tri(retenue.criteres[c]));
                entree["puis_par"] = std::move(puis_par);
            }
        }
        liste.push_back(std::move(entree));
    }
    return liste;
}

void enregistrer_retenues(const std::filesystem::path& chemin,
                          const std::vector<RepartitionRetenue>& retenues) {
    // The raw text is read, not a parsed value, so that avec_membre can leave the rest byte for
    // byte. The new text is complete before the write starts: an error in reading or editing
    // leaves the file untouched.
    const std::string avant = lire_texte(chemin);
    std::optional<Valeur> valeur;
    // Left without a value when nothing is kept, which makes avec_membre remove the key instead of
    // writing an empty list.
    if (!retenues.empty()) valeur = valeur_retenues(retenues);
    const std::string apres = avec_membre(avant, CLE_RETENUES, valeur);
    ecrire_atomiquement(chemin, apres);
}

Valeur avec_retenues_du_fichier(Valeur document,
                                const std::optional<std::filesystem::path>& chemin) {
    if (!chemin) return document;
    Valeur sur_disque;
    try {
        sur_disque = lire_fichier(*chemin);
    } catch (const moteur::Erreur&) {
        return document;  // nothing readable to keep: the save writes the document as built
    }
    if (!sur_disque.is_object()) return document;
    const auto cle = sur_disque.find(CLE_RETENUES);
    // A key of an unexpected shape is not filtered out: it is carried over as it stands, so the
    // save does not lose it.
    if (cle == sur_disque.end() || (cle->is_array() && cle->empty())) return document;
    // Erasing first moves the key to the end, since assigning to an existing key would keep its
    // old place. `document` must be an object here: erasing by key raises on other JSON types.
    document.erase(CLE_RETENUES);
    document[CLE_RETENUES] = *cle;
    return document;
}

// Gaps are filled first: with A and C kept, B is proposed. The loop ends because `retenues` is
// finite, so at the latest the name after as many tries as there are entries is free.
std::string nom_propose(const std::vector<RepartitionRetenue>& retenues) {
    for (std::size_t i = 0;; ++i) {
        // Letters as spreadsheet columns: A..Z, AA..AZ, BA...
        std::string lettres;
        // There is no zero digit, hence the n - 1. For n = 26, 25 gives Z and n becomes 0: "Z".
        // For n = 27, 26 % 26 gives A, n becomes 1 and gives another A: "AA". The last letter
        // comes out first, so each one is inserted at the front.
        for (std::size_t n = i + 1; n > 0; n = (n - 1) / 26)
            lettres.insert(lettres.begin(), static_cast<char>('A' + (n - 1) % 26));
        const std::string nom = "Proposition " + lettres;
        if (std::none_of(retenues.begin(), retenues.end(),
                         [&](const RepartitionRetenue& r) { return r.nom == nom; }))
            return nom;
    }
}

}  // namespace document
