/*
 * Keeps the list of kept distributions in step with a second list holding the state of each at the
 * same index. A change is made on a copy of the list, written to the file, and only then moved
 * into memory and announced by modifie, so an error thrown by the writing leaves memory as it was.
 * Loading a document resets all the states, and verifier fills them after a search. A document
 * whose list could not be read blocks ajouter, renommer and supprimer until another load succeeds.
 */
#include "interface/carnet_retenues.h"

#include <algorithm>
#include <utility>

#include "document/preferences.h"
#include "export/mention_vue.h"
#include "moteur/erreur.h"
#include "moteur/texte_compte.h"

// The default reads the member at each call, not now, so it follows a later ajouter_dans_nouveau.
CarnetRetenues::CarnetRetenues(QObject* parent)
    : QObject(parent), fichier([this] { return fichier_propre_; }) {}

// `i` is not checked and must be a valid index. A state without a rank has its wording left to the
// export's text.
std::string CarnetRetenues::texte_etat(std::size_t i) const {
    if (!etats_[i]) return "à vérifier par une recherche";
    if (!etats_[i]->rang) return rapports::texte_etat_retenue(*etats_[i], total_);
    return "solution n° " + nombres::compte_lisible(*etats_[i]->rang) + " sur " +
           nombres::compte_lisible(total_);
}

std::string CarnetRetenues::texte_etat_exact(std::size_t i) const {
    if (!etats_[i]) return texte_etat(i);
    return rapports::texte_etat_retenue(*etats_[i], total_);
}

std::vector<document::RetenueVerifiee> CarnetRetenues::verifiees() const {
    std::vector<document::RetenueVerifiee> liste;
    for (std::size_t i = 0; i < retenues_.size(); ++i) {
        moteur::EtatRepartition etat;
        if (etats_[i])
            etat = *etats_[i];
        else
            etat.raison = texte_etat(i);
        liste.push_back({retenues_[i], std::move(etat)});
    }
    return liste;
}

void CarnetRetenues::prendre_du_document(const moteur::Valeur& document) {
    retenues_.clear();
    etats_.clear();
    total_ = 0;
    erreur_lecture_.clear();
    try {
        retenues_ = document::lire_retenues(document);
    } catch (const moteur::Erreur& erreur) {
        // The assignment did not take place, so the list is still empty from the clear above; the
        // message kept here is what refuser_si_illisible tests.
        erreur_lecture_ = erreur.what();
    }
    // Gives each distribution an empty state, which keeps both lists the same length; the other
    // methods index them together.
    etats_.assign(retenues_.size(), std::nullopt);
    emit modifie();
}

void CarnetRetenues::verifier(const moteur::ListeSolutions& toutes,
                              const moteur::ContraintesUtilisateur& contraintes,
                              const moteur::NiveauxSouhaites& niveaux_souhaites,
                              const moteur::NbNiveauxMax& nb_niveaux_max) {
    total_ = toutes.size();
    for (std::size_t i = 0; i < retenues_.size(); ++i) {
        // The error is caught inside the loop, so one distribution that cannot be checked does not
        // stop the others.
        try {
            etats_[i] = moteur::verifier_repartition(retenues_[i].repartition, toutes, contraintes,
                                                     niveaux_souhaites, nb_niveaux_max);
        } catch (const moteur::Erreur& erreur) {
            // The search itself ran on these inputs: a value it could read but this check
            // cannot leaves the distribution unchecked, with the reason.
            moteur::EtatRepartition etat;
            etat.raison = erreur.what();
            etats_[i] = std::move(etat);
        }
    }
    emit modifie();
}

void CarnetRetenues::refuser_si_illisible() const {
    if (!erreur_lecture_.empty())
        throw moteur::Erreur("les répartitions retenues du fichier sont illisibles (" +
                             erreur_lecture_ + ")");
}

void CarnetRetenues::ajouter(const std::filesystem::path& chemin,
                             document::RepartitionRetenue retenue, moteur::EtatRepartition etat,
                             const moteur::Nombre& total) {
    refuser_si_illisible();
    auto retenues = retenues_;
    retenues.push_back(std::move(retenue));
    document::enregistrer_retenues(chemin, retenues);
    retenues_ = std::move(retenues);
    // The state is added only after the file is written, together with its distribution, so the
    // indexes stay aligned.
    etats_.emplace_back(std::move(etat));
    total_ = total;
    emit modifie();
}

void CarnetRetenues::ajouter_dans_nouveau(const std::filesystem::path& chemin,
                                          moteur::Valeur document,
                                          document::RepartitionRetenue retenue,
                                          moteur::EtatRepartition etat,
                                          const moteur::Nombre& total) {
    auto retenues = retenues_;
    retenues.push_back(std::move(retenue));
    // The parameter hides the namespace of the same name, but before `::` C++ ignores variables,
    // so `document::` still means the namespace.
    document[document::CLE_RETENUES] = document::valeur_retenues(retenues);
    document::ecrire_fichier(chemin, document);
    retenues_ = std::move(retenues);
    etats_.emplace_back(std::move(etat));
    total_ = total;
    // Set before the signals, so that a slot calling the default `fichier` already gets the new
    // path.
    fichier_propre_ = chemin;
    emit nouveau_fichier(chemin);
    emit modifie();
}

void CarnetRetenues::renommer(const std::filesystem::path& chemin, std::size_t i,
                              const std::string& nom) {
    refuser_si_illisible();
    auto retenues = retenues_;
    retenues[i].nom = nom;
    document::enregistrer_retenues(chemin, retenues);
    // The states stay untouched: a name plays no part in the check against the solutions.
    retenues_ = std::move(retenues);
    emit modifie();
}

void CarnetRetenues::supprimer(const std::filesystem::path& chemin, std::size_t i) {
    refuser_si_illisible();
    auto retenues = retenues_;
    retenues.erase(retenues.begin() + static_cast<std::ptrdiff_t>(i));
    document::enregistrer_retenues(chemin, retenues);
    retenues_ = std::move(retenues);
    // Erased at the same index as the distribution, otherwise each later one would show its
    // neighbour's state.
    etats_.erase(etats_.begin() + static_cast<std::ptrdiff_t>(i));
    emit modifie();
}

std::optional<std::size_t> CarnetRetenues::chercher(const std::string& nom) const {
    // The comparison is exact, and among identical names the first one kept is found.
    const auto it = std::find_if(retenues_.begin(), retenues_.end(),
                                 [&](const auto& r) { return r.nom == nom; });
    if (it == retenues_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - retenues_.begin());
}
