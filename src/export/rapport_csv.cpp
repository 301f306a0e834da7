/*
 * Writes the report of a search as one CSV text: heading, constants, levels, teachers, entered
 * constraints, then solutions. RapportCsv appends the sections in turn to one string in memory,
 * taking levels and teachers from the engine state as it goes. The four public functions wrap it
 * in a function of the moment and hand that to envoyer_rapport or sauvegarder_rapport. The
 * versions for a view differ only in the list they pass and in the mentions added to the heading.
 */
#include "export/rapport_csv.h"

#include <algorithm>
#include <vector>

#include "export/contenu.h"
#include "export/csv.h"
#include "export/mention_vue.h"
#include "export/sortie.h"
#include "moteur/departement/etat.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace rapports {

namespace {

// The UTF-8 byte-order mark, by which spreadsheets recognise the encoding and show accents
// correctly. lire_lignes_csv skips it when reading.
constexpr const char* MARQUE_UTF8 = "\xEF\xBB\xBF";

using Cellules = std::vector<std::string>;

// One report being written. It keeps references to its three inputs, which must outlive it;
// rendu_csv creates it and uses it within a single expression.
class RapportCsv {
  public:
    RapportCsv(const moteur::ListeSolutions& solutions,
               const moteur::ContraintesUtilisateur& contraintes, const Mentions& mentions)
        : solutions_(solutions), contraintes_(contraintes), mentions_(mentions) {}

    std::string rendre(const std::string& etablissement, const std::string& matiere,
                       const std::tm& moment) {
        // Assigned rather than appended, so each call starts a new text. The text is returned only
        // once every section is done: an error raised in one of them leaves the caller with no
        // partial report.
        texte_ = MARQUE_UTF8;
        ecrire_entete(etablissement, matiere, moment);
        ecrire_constantes();
        ecrire_niveaux();
        ecrire_enseignants();
        ecrire_contraintes();
        ecrire_resultats();
        // A member is not moved implicitly on return, so std::move avoids copying the whole
        // report.
        return std::move(texte_);
    }

  private:
    // Called without cells it writes a bare line break, the blank line that separates sections.
    void ligne(const Cellules& cellules = {}) { texte_ += ligne_csv(cellules); }

    void ecrire_entete(const std::string& etablissement, const std::string& matiere,
                       const std::tm& moment) {
        ligne({"HORALIS - EXPORT CSV"});
        // An empty name leaves its row out altogether, so the rows that follow have no fixed
        // position in the file.
        if (!etablissement.empty()) ligne({"Établissement", etablissement});
        if (!matiere.empty()) ligne({"Matière", matiere});
        ligne({"Date", formater_moment(moment, "%d/%m/%Y %H:%M:%S")});
        // Each mention is a row of two cells, title and value; a plain report has none.
        for (const auto& [titre, valeur] : mentions_) ligne({titre, valeur});
        ligne();
    }

    void ecrire_constantes() {
        const auto& etat = moteur::etat();
        ligne({"CONSTANTES GLOBALES"});
        ligne({"Nombre max de niveaux par enseignant (structure)",
               std::to_string(moteur::NB_NIVEAUX_MAX_STRUCTURE)});
        ligne({"Nombre total de niveaux définis", nombres::entier(etat.nb_total_niveaux)});
        ligne({"Nombre max effectif", nombres::tel_que_tenu(etat.nb_niveaux_max_effectif)});
        ligne();
    }

    void ecrire_niveaux() {
        ligne({"NIVEAUX"});
        // Read once, so that the rows and the total below come from the same values.
        const auto niveaux = lire_niveaux();
        if (niveaux.empty()) {
            ligne({"Aucun niveau défini"});
        } else {
            ligne({"Niveau", "Heures", "Groupes", "Max par enseignant"});
            for (const auto& niveau : niveaux)
                ligne({niveau.nom, niveau.heures, nombres::entier(niveau.groupes),
                       nombres::entier(niveau.max_par_enseignant)});
            // The empty cells keep the sum under "Groupes" and the row at four cells like the
            // others.
            ligne({"Total", "", nombres::entier(somme_groupes(niveaux)), ""});
        }
        ligne();
    }

    void ecrire_enseignants() {
        ligne({"ENSEIGNANTS ET CONTRAINTES"});
        // This section walks the full records, while the constraints and solutions below walk the
        // list of names.
        const auto& fiches = moteur::etat().enseignants_data;
        if (fiches.empty()) {
            ligne({"Aucun enseignant défini"});
        } else {
            ligne({"Nom", "Horaire", "Contrainte répartition"});
            for (const auto& fiche : fiches)
                ligne({fiche->nom, texte_horaire(*fiche),
                       texte_repartition(*fiche).value_or("Aucune")});
        }
        ligne();
    }

    void ecrire_contraintes() {
        const auto& etat = moteur::etat();
        ligne({"CONTRAINTES SAISIES PAR NIVEAU"});
        // The test is on the teachers and levels, not on the constraints: when both exist the grid
        // is written even if nothing was entered, with empty cells.
        if (etat.enseignants.empty() || etat.niveaux.empty()) {
            ligne({"Aucune contrainte saisie"});
        } else {
            Cellules entete{"Enseignant"};
            // The heading and rangee_contraintes both follow `etat.niveaux`, which lines the
            // columns up: the name, one cell per level, then the observations.
            entete.insert(entete.end(), etat.niveaux.begin(), etat.niveaux.end());
            entete.push_back("Observations");
            ligne(entete);
            for (const auto& nom : etat.enseignants) ligne(rangee_contraintes(nom));
        }
        ligne();
    }

    // "exact=2" (it wins over a maximum, and "6e=2" goes to the observations) or "max=3".
    Cellules rangee_contraintes(const std::string& enseignant) {
        Cellules rangee{enseignant};
        std::string observations;
        for (const auto& niveau : moteur::etat().niveaux) {
            const moteur::ContrainteNiveau* contrainte =
                contrainte_saisie(contraintes_, enseignant, niveau);
            std::string cellule;
            // contrainte_saisie gives nullptr when nothing was entered, hence the pointer test
            // first. A level with exact 2 and maximum 3 shows "exact=2" alone.
            if (contrainte && contrainte->exact) {
                const std::string valeur = nombres::entier(*contrainte->exact);
                cellule = "exact=" + valeur;
                if (!observations.empty()) observations += ", ";
                observations += niveau + "=" + valeur;
            } else if (contrainte && contrainte->max) {
                cellule = "max=" + nombres::entier(*contrainte->max);
            }
            // Added even when empty; a skipped level would shift the following cells one column to
            // the left.
            rangee.push_back(std::move(cellule));
        }
        // Two exact counts give "6e=2, 4e=1". This text holds a comma, so ligne_csv quotes it and
        // it stays one cell.
        rangee.push_back(std::move(observations));
        return rangee;
    }

    void ecrire_resultats() {
        ligne({"RÉSULTATS"});
        // Beyond the exact count the solutions come one after another: looking for those
        // shown, and one more, may find all of them, and the count is then exact.
        solutions_.existe(MAX_SOLUTIONS_CSV);
        // Asked only after the search above, which can make the count exact. Indices start at 0,
        // so the index tried there is the one just after the last solution shown.
        if (!solutions_.exacte()) return ecrire_resultats_estimes();
        const moteur::Nombre nombre = solutions_.size();
        ligne({"Nombre total de solutions", nombres::entier(nombre)});
        ligne();
        if (nombre == 0) {
            ligne({"AUCUNE SOLUTION TROUVÉE"});
            return;
        }
        // A count equal to the limit is shown in full, so neither this notice nor the closing one
        // appears.
        if (nombre > MAX_SOLUTIONS_CSV) {
            ligne({"Affichage des " + std::to_string(MAX_SOLUTIONS_CSV) +
                   " premières solutions sur " + nombres::entier(nombre)});
            ligne();
        }
        // Only the solutions shown are rebuilt from the list.
        const std::uint64_t affichees =
            nombre < MAX_SOLUTIONS_CSV ? nombre.get_ui() : MAX_SOLUTIONS_CSV;
        // The bound is a plain integer because the count is converted only when it is below the
        // limit; get_ui() keeps just the low bits of a number too large for it.
        for (std::uint64_t index = 0; index < affichees; ++index) {
            // Blank lines go between solutions, not before the first.
            if (index > 0) ligne();
            ecrire_solution(index + 1, solutions_[index]);
        }
        if (nombre > MAX_SOLUTIONS_CSV) {
            ligne();
            // The subtraction stays positive, as this branch runs only when the count exceeds the
            // limit.
            ligne({"... " + nombres::entier(moteur::Nombre(nombre - MAX_SOLUTIONS_CSV)) +
                   " autres solutions non affichées"});
        }
    }

    // The count out of reach: its estimate, and the first solutions found.
    void ecrire_resultats_estimes() {
        ligne(
            {"Nombre total de solutions", nombres::compte_hors_de_portee(solutions_.estimation())});
        ligne();
        ligne({"Affichage des " + std::to_string(MAX_SOLUTIONS_CSV) +
               " premières solutions trouvées"});
        ligne();
        // Declared outside the loop because its final value is needed afterwards.
        std::uint64_t index = 0;
        // The limit is tested first, so the loop looks for no solution beyond those it will show.
        // Fewer may exist than the limit, hence existe before each access.
        for (; index < MAX_SOLUTIONS_CSV && solutions_.existe(index); ++index) {
            if (index > 0) ligne();
            ecrire_solution(index + 1, solutions_[index]);
        }
        // The loop stopped either at the limit or at the first index without a solution. Only in
        // the first case can this be true, and then at least one more solution exists; how many is
        // not stated.
        if (solutions_.existe(index)) {
            ligne();
            ligne({"... autres solutions non affichées"});
        }
    }

    void ecrire_solution(std::uint64_t numero, const moteur::Solution& solution) {
        const auto& etat = moteur::etat();
        // Written before the test on the data, so each solution keeps its numbered title even when
        // only the message follows.
        ligne({"SOLUTION " + std::to_string(numero)});
        if (etat.enseignants.empty() || etat.niveaux.empty()) {
            ligne({"Données manquantes pour afficher la solution"});
            return;
        }
        const TableauSolution tableau = tableau_solution(solution);

        // The empty first cell sets the table one column in from the title. The teacher rows and
        // the sum rows begin with the same empty cell, and all must keep it to stay aligned.
        Cellules entete{"", "Enseignant"};
        entete.insert(entete.end(), etat.niveaux.begin(), etat.niveaux.end());
        entete.insert(entete.end(), {"Total heures", "Nb niveaux"});
        ligne(entete);
        // tableau_solution lays its groups out over the engine's level list, the same one that the
        // heading uses.
        for (const auto& rangee : tableau.lignes) {
            Cellules cellules{"", rangee.nom};
            for (const auto groupes : rangee.groupes) cellules.push_back(nombres::entier(groupes));
            cellules.push_back(rangee.heures);
            cellules.push_back(nombres::entier(rangee.nb_niveaux));
            ligne(cellules);
        }
        // Groups assigned above groups to cover, level by level, so a gap shows within one column.
        ligne(rangee_sommes("TOTAUX", tableau.effectifs));
        ligne(rangee_sommes("ATTENDUS", tableau.attendus));
    }

    static Cellules rangee_sommes(const std::string& titre,
                                  const std::vector<std::int64_t>& valeurs) {
        Cellules cellules{"", titre};
        for (const auto valeur : valeurs) cellules.push_back(nombres::entier(valeur));
        // Fills "Total heures" and "Nb niveaux", which have no sum, so the row is as wide as the
        // heading: with three levels, 2 + 3 + 2 = 7 cells.
        cellules.insert(cellules.end(), {"", ""});
        return cellules;
    }

    const moteur::ListeSolutions& solutions_;
    const moteur::ContraintesUtilisateur& contraintes_;
    const Mentions& mentions_;
    std::string texte_;
};

// Delays the writing until a moment is supplied. The mentions are copied because callers pass a
// temporary or the default; the other arguments are held by reference and must still exist when
// the function runs. The callers below pass it on within the same statement.
Rendu rendu_csv(const moteur::ListeSolutions& solutions,
                const moteur::ContraintesUtilisateur& contraintes, const std::string& etablissement,
                const std::string& matiere, const Mentions& mentions = {}) {
    return [&, mentions](const std::tm& moment) {
        return RapportCsv(solutions, contraintes, mentions).rendre(etablissement, matiere, moment);
    };
}

// The extension of the saved file, for the plain report and the view's alike.
constexpr const char* EXTENSION = "csv";

}  // namespace

// The wished levels and the levels' maxima are not part of the report.
void ecrire_csv(std::ostream& flux, const moteur::ListeSolutions& solutions,
                const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
                const std::string& etablissement, const std::string& matiere,
                const Horloge& horloge) {
    // No mentions are given, so the heading goes straight from the date to the blank line.
    envoyer_rapport(flux, rendu_csv(solutions, contraintes_utilisateur, etablissement, matiere),
                    horloge);
}

std::filesystem::path sauvegarder_csv(const moteur::ListeSolutions& solutions,
                                      const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                                      const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
                                      std::optional<std::filesystem::path> chemin,
                                      const std::string& etablissement, const std::string& matiere,
                                      const Horloge& horloge) {
    // `chemin` is passed on as received, even when absent; the extension and the subject go with
    // it.
    return sauvegarder_rapport(
        chemin, EXTENSION, matiere,
        rendu_csv(solutions, contraintes_utilisateur, etablissement, matiere), horloge);
}

void ecrire_csv_vue(std::ostream& flux, const moteur::VueSolutions& vue,
                    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                    const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
                    const std::string& etablissement, const std::string& matiere,
                    const Horloge& horloge) {
    // The list comes from the view, and mentions_vue puts its sort and pins in the heading, so a
    // reader can tell this report from the plain one.
    envoyer_rapport(
        flux,
        rendu_csv(vue.liste(), contraintes_utilisateur, etablissement, matiere, mentions_vue(vue)),
        horloge);
}

std::filesystem::path sauvegarder_csv_vue(
    const moteur::VueSolutions& vue, const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
    std::optional<std::filesystem::path> chemin, const std::string& etablissement,
    const std::string& matiere, const Horloge& horloge) {
    // Same content as ecrire_csv_vue for the same view and moment, since both build it through
    // rendu_csv with the same arguments.
    return sauvegarder_rapport(
        chemin, EXTENSION, matiere,
        rendu_csv(vue.liste(), contraintes_utilisateur, etablissement, matiere, mentions_vue(vue)),
        horloge);
}

}  // namespace rapports
