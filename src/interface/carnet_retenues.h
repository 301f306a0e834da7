#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "document/retenues.h"
#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/types.h"
#include "moteur/vue/verification_repartition.h"

// The distributions kept from the results window ("⭐ Retenir"), as the current document holds
// them, and where each stands against the last search. The main window owns one and lists it;
// the results window adds, renames and deletes through it. Every change is written into the
// document file at once, and only once written does it show.
class CarnetRetenues : public QObject {
    Q_OBJECT

  public:
    explicit CarnetRetenues(QObject* parent = nullptr);

    const std::vector<document::RepartitionRetenue>& retenues() const { return retenues_; }
    // Where the i-th stands against the last search; none before a search.
    const std::optional<moteur::EtatRepartition>& etat(std::size_t i) const { return etats_[i]; }
    // The number of all the solutions of the last search, which ranks the kept ones.
    const moteur::Nombre& total() const { return total_; }
    // "solution n° 12 345 sur 26 772", "ne respecte plus les contraintes : …", or, before a
    // search, "à vérifier par une recherche".
    // The counts as the windows show them (nombres::compte_lisible).
    std::string texte_etat(std::size_t i) const;
    // The same with every digit, for a tooltip.
    std::string texte_etat_exact(std::size_t i) const;
    // The kept distributions with their states, for the workbook; those not checked yet count
    // as not solutions, with the state's text as the reason.
    std::vector<document::RetenueVerifiee> verifiees() const;

    // The document file the changes go into; none when the department has none yet. By
    // default, the file a first kept distribution went into (ajouter_dans_nouveau).
    std::function<std::optional<std::filesystem::path>()> fichier;

    // The kept distributions of a document just loaded, not checked yet. When the key has the
    // wrong shape, none, and `erreur_lecture` says why: changes are then refused, so that the
    // file's key is not overwritten unseen.
    void prendre_du_document(const moteur::Valeur& document);
    const std::string& erreur_lecture() const { return erreur_lecture_; }
    // After a search: each is checked against its solutions (moteur::verifier_repartition).
    void verifier(const moteur::ListeSolutions& toutes,
                  const moteur::ContraintesUtilisateur& contraintes,
                  const moteur::NiveauxSouhaites& niveaux_souhaites,
                  const moteur::NbNiveauxMax& nb_niveaux_max);

    // Changes, each written into the file `chemin` first (document::enregistrer_retenues).
    // Raise moteur::Erreur when the file cannot be written or the document's key could not be
    // read; nothing changes then. A distribution added comes with its state against the search
    // shown and the number of that search's solutions.
    void ajouter(const std::filesystem::path& chemin, document::RepartitionRetenue retenue,
                 moteur::EtatRepartition etat, const moteur::Nombre& total);
    void renommer(const std::filesystem::path& chemin, std::size_t i, const std::string& nom);
    void supprimer(const std::filesystem::path& chemin, std::size_t i);
    // A new file holds the document `document` of the search with the kept distributions and
    // `retenue` added: for a department without a file yet. Raises moteur::Erreur.
    void ajouter_dans_nouveau(const std::filesystem::path& chemin, moteur::Valeur document,
                              document::RepartitionRetenue retenue, moteur::EtatRepartition etat,
                              const moteur::Nombre& total);

    // The index of the kept distribution named `nom`, if any.
    std::optional<std::size_t> chercher(const std::string& nom) const;

  signals:
    // The list or a state changed.
    void modifie();
    // The kept distributions went into a new document file, now the current one.
    void nouveau_fichier(const std::filesystem::path& chemin);

  private:
    void refuser_si_illisible() const;

    std::vector<document::RepartitionRetenue> retenues_;
    std::vector<std::optional<moteur::EtatRepartition>> etats_;
    moteur::Nombre total_ = 0;
    std::optional<std::filesystem::path> fichier_propre_;
    std::string erreur_lecture_;
};
