/*
 * Builds the fixed-width report as one string and hands it to a stream or a file. Each public
 * function wraps its arguments in a closure, which the output functions call with the moment of
 * writing; a new RapportTexte then appends section after section to one string. Levels, teachers
 * and their data are read from the shared moteur::etat() while rendering, whereas the solutions
 * and the constraints come from the caller. The state must therefore still be the one the
 * solutions belong to when the closure runs.
 */
#include "export/rapport_texte.h"

#include <algorithm>

#include "export/colonnes.h"
#include "export/contenu.h"
#include "export/mention_vue.h"
#include "export/sortie.h"
#include "moteur/departement/etat.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace rapports {

namespace {

// Length in characters of the banner and of the section rules; the table of a solution works out
// its own rule from its columns.
constexpr std::size_t LONGUEUR_REGLE = 70;

// Renders one report and is then used up: the text gathers in texte_ and leaves by a move. It
// keeps references to its three inputs, so they must outlive the object.
class RapportTexte {
  public:
    RapportTexte(const moteur::ListeSolutions& solutions,
                 const moteur::ContraintesUtilisateur& contraintes, const Mentions& mentions)
        : solutions_(solutions), contraintes_(contraintes), mentions_(mentions) {}

    std::string rendre(const std::string& etablissement, const std::string& matiere,
                       const std::tm& moment) {
        // The order of these calls is the order of the report, since each one only appends.
        ecrire_entete(etablissement, matiere, moment);
        ecrire_constantes();
        ecrire_niveaux();
        ecrire_enseignants();
        ecrire_contraintes();
        ecrire_resultats();
        // A member is not moved by a plain return, so without std::move the whole text would be
        // copied. Afterwards texte_ holds an unspecified value, hence one call per object.
        return std::move(texte_);
    }

  private:
    // Called without an argument, it adds a blank line.
    void ligne(const std::string& contenu = "") {
        texte_ += contenu;
        texte_ += '\n';
    }

    void section(const std::string& titre) {
        const std::string regle(LONGUEUR_REGLE, '-');
        ligne(regle);
        ligne(titre);
        ligne(regle);
    }

    void ecrire_entete(const std::string& etablissement, const std::string& matiere,
                       const std::tm& moment) {
        const std::string banniere(LONGUEUR_REGLE, '=');
        ligne(banniere);
        ligne("HORALIS");
        ligne(banniere);
        // An empty school or subject drops its whole line rather than leaving a label without a
        // value.
        if (!etablissement.empty()) ligne("Établissement : " + etablissement);
        if (!matiere.empty()) ligne("Matière : " + matiere);
        // The moment is passed in rather than read here, so the date printed can match the one
        // used for a default file name.
        ligne("Date : " + formater_moment(moment, "%d/%m/%Y %H:%M:%S"));
        // The mentions keep the order they were given in; the plain report has none, so nothing is
        // added for it.
        for (const auto& [titre, valeur] : mentions_) ligne(titre + " : " + valeur);
        ligne();
    }

    void ecrire_constantes() {
        const auto& etat = moteur::etat();
        section("CONSTANTES GLOBALES");
        ligne("  Nombre max de niveaux par enseignant (structure) : " +
              std::to_string(moteur::NB_NIVEAUX_MAX_STRUCTURE));
        ligne("  Nombre total de niveaux définis : " + nombres::entier(etat.nb_total_niveaux));
        ligne("  Nombre max effectif : " + nombres::tel_que_tenu(etat.nb_niveaux_max_effectif));
        ligne();
    }

    void ecrire_niveaux() {
        section("NIVEAUX");
        const auto niveaux = lire_niveaux();
        if (niveaux.empty()) {
            ligne("Aucun niveau défini");
        } else {
            ligne(a_gauche("Niveau", 8) + " " + a_gauche("Heures", 8) + " " +
                  a_gauche("Groupes", 10) + " " + a_gauche("Max/enseignant", 15));
            for (const auto& niveau : niveaux)
                ligne(a_gauche(niveau.nom, 8) + " " + a_gauche(niveau.heures, 8) + " " +
                      a_gauche(nombres::entier(niveau.groupes), 10) + " " +
                      a_gauche(nombres::entier(niveau.max_par_enseignant), 15));
            // The blank field of 8 stands in for the hours, which are not summed: 8 + 1 + 8 + 1
            // puts the sum at offset 18, right under "Groupes".
            ligne(a_gauche("Total", 8) + " " + std::string(8, ' ') + " " +
                  a_gauche(nombres::entier(somme_groupes(niveaux)), 10));
        }
        ligne();
    }

    void ecrire_enseignants() {
        section("ENSEIGNANTS ET LEURS CONTRAINTES");
        const auto& fiches = moteur::etat().enseignants_data;
        // No else is needed: with an empty list the loop below does nothing and only this message
        // is printed.
        if (fiches.empty()) ligne("Aucun enseignant défini");
        for (const auto& fiche : fiches) {
            ligne();
            ligne(fiche->nom + " :");
            ligne("  Horaire : " + texte_horaire(*fiche));
            // A teacher without a distribution constraint yields no value here, and the line is
            // left out.
            if (const auto blocs = texte_repartition(*fiche))
                ligne("  Contrainte répartition : " + *blocs);
        }
        ligne();
    }

    // Prints a grid with a row per teacher and a column per level. The message for an empty
    // section depends on missing teachers or levels, not on missing constraints: with both lists
    // filled and nothing entered, the grid appears with blank cells.
    void ecrire_contraintes() {
        const auto& etat = moteur::etat();
        section("CONTRAINTES SAISIES PAR NIVEAU");
        if (etat.enseignants.empty() || etat.niveaux.empty()) {
            ligne("Aucune contrainte saisie");
        } else {
            std::string entete = a_gauche("Enseignant", 12);
            for (const auto& niveau : etat.niveaux) entete += a_droite(niveau, 6);
            ligne(entete);
            for (const auto& nom : etat.enseignants) {
                std::string rangee = a_gauche(nom, 12);
                // Walks the levels in the same order as the heading, with the same width of 6,
                // which keeps each cell under its level.
                for (const auto& niveau : etat.niveaux)
                    rangee += a_droite(cellule_contrainte(nom, niveau), 6);
                ligne(rangee);
            }
        }
        ligne();
    }

    // "=2" for a fixed number of groups (it wins over a maximum), "<=3" for a maximum.
    std::string cellule_contrainte(const std::string& enseignant, const std::string& niveau) {
        const moteur::ContrainteNiveau* contrainte =
            contrainte_saisie(contraintes_, enseignant, niveau);
        // A null pointer means nothing was entered for this pair; the caller still pads the empty
        // text, so the following columns stay in place.
        if (!contrainte) return "";
        // Tested before the maximum: an entry with exact 2 and maximum 3 gives "=2".
        if (contrainte->exact) return "=" + nombres::entier(*contrainte->exact);
        if (contrainte->max) return "<=" + nombres::entier(*contrainte->max);
        return "";
    }

    // Prints the total and the first solutions, or hands over to the estimated form when the count
    // is not exact. Positions start at 0, so asking for position 50 asks for a fifty-first
    // solution.
    void ecrire_resultats() {
        section("RÉSULTATS");
        // Beyond the exact count the solutions come one after another: looking for those
        // shown, and one more, may find all of them, and the count is then exact.
        solutions_.existe(MAX_SOLUTIONS_TEXTE);
        // Must come after the call above, which can turn an unknown count into an exact one.
        if (!solutions_.exacte()) return ecrire_resultats_estimes();
        const moteur::Nombre nombre = solutions_.size();
        ligne("Nombre total de solutions : " + nombres::entier(nombre));
        ligne();
        // With no solution the section ends here, before any heading for a table.
        if (nombre == 0) {
            ligne("AUCUNE SOLUTION TROUVÉE");
            return;
        }
        // Strictly greater: exactly 50 solutions are all shown without this notice, while 51 give
        // "50 premières solutions sur 51" and a closing line for the 1 left out.
        if (nombre > MAX_SOLUTIONS_TEXTE) {
            ligne("Affichage des " + std::to_string(MAX_SOLUTIONS_TEXTE) +
                  " premières solutions sur " + nombres::entier(nombre));
            ligne();
        }
        // Only the solutions shown are rebuilt from the list.
        const std::uint64_t affichees =
            nombre < MAX_SOLUTIONS_TEXTE ? nombre.get_ui() : MAX_SOLUTIONS_TEXTE;
        // The bound is the smaller of the count and 50: 36 solutions give 36 tables, 1000 give 50.
        // The count is narrowed to 64 bits only when it is below 50, so no digits are lost.
        // Numbers printed start at 1, positions at 0.
        for (std::uint64_t index = 0; index < affichees; ++index)
            ecrire_solution(index + 1, solutions_[index]);
        if (nombre > MAX_SOLUTIONS_TEXTE)
            ligne("... " + nombres::entier(moteur::Nombre(nombre - MAX_SOLUTIONS_TEXTE)) +
                  " autres solutions non affichées");
    }

    // The count out of reach: its estimate, and the first solutions found.
    void ecrire_resultats_estimes() {
        ligne("Nombre total de solutions : " +
              nombres::compte_hors_de_portee(solutions_.estimation()));
        ligne();
        ligne("Affichage des " + std::to_string(MAX_SOLUTIONS_TEXTE) +
              " premières solutions trouvées");
        ligne();
        // Declared outside the loop because the test after it needs the first position not
        // printed.
        std::uint64_t index = 0;
        // No exact size is available to bound the loop, so each position is checked before it is
        // read.
        for (; index < MAX_SOLUTIONS_TEXTE && solutions_.existe(index); ++index)
            ecrire_solution(index + 1, solutions_[index]);
        // If the loop stopped because the list ended, this same position is missing again and
        // nothing is added; if it stopped at 50, this tells whether a further solution exists.
        if (solutions_.existe(index)) ligne("... autres solutions non affichées");
    }

    void ecrire_solution(std::uint64_t numero, const moteur::Solution& solution) {
        const auto& etat = moteur::etat();
        ligne("--- Solution " + std::to_string(numero) + " ---");
        // Without teachers or levels there are no rows or columns to lay out, so a notice replaces
        // the table.
        if (etat.enseignants.empty() || etat.niveaux.empty()) {
            ligne("  Données manquantes pour afficher la solution");
            ligne();
            return;
        }
        const TableauSolution tableau = tableau_solution(solution);

        std::string entete = a_gauche("Enseignant", 12);
        // The headings come from the state and the cells from tableau, so both must list the
        // levels in the same order.
        for (const auto& niveau : etat.niveaux) entete += a_droite(niveau, 6);
        ligne(entete + a_droite("Total", 8) + " " + a_droite("NbNiv", 6));
        // The rule keeps its length when a long name widens a line.
        const std::string regle(12 + 6 * etat.niveaux.size() + 14, '-');
        // With four levels the rule is 12 + 24 + 14 = 50 dashes.
        ligne(regle);
        for (const auto& rangee : tableau.lignes) {
            std::string texte = a_gauche(rangee.nom, 12);
            for (const auto groupes : rangee.groupes)
                texte += a_droite(nombres::entier(groupes), 6);
            ligne(texte + a_droite(rangee.heures, 8) + "   " +
                  a_droite(nombres::entier(rangee.nb_niveaux), 5));
        }
        ligne(regle);
        // Groups assigned per level, directly above those expected, so that a gap shows in the
        // column.
        ligne(ligne_sommes("Effectifs", tableau.effectifs));
        ligne(ligne_sommes("Attendu", tableau.attendus));
        ligne();
    }

    // Uses the widths of the solution table, 12 then 6 per level, so the sums fall under their
    // levels; Total and NbNiv get no sum.
    static std::string ligne_sommes(const std::string& titre,
                                    const std::vector<std::int64_t>& valeurs) {
        std::string texte = a_gauche(titre, 12);
        for (const auto valeur : valeurs) texte += a_droite(nombres::entier(valeur), 6);
        return texte;
    }

    const moteur::ListeSolutions& solutions_;
    const moteur::ContraintesUtilisateur& contraintes_;
    const Mentions& mentions_;
    std::string texte_;
};

Rendu rendu_texte(const moteur::ListeSolutions& solutions,
                  const moteur::ContraintesUtilisateur& contraintes,
                  const std::string& etablissement, const std::string& matiere,
                  const Mentions& mentions = {}) {
    // The mentions are copied into the closure, as they are often a temporary. Everything else is
    // held by reference, so the closure must run while the caller's arguments are alive; the four
    // functions below use it within the call that creates it.
    return [&, mentions](const std::tm& moment) {
        return RapportTexte(solutions, contraintes, mentions)
            .rendre(etablissement, matiere, moment);
    };
}

// The extension of the saved file, for the plain report and the view's alike.
constexpr const char* EXTENSION = "txt";

}  // namespace

// The wished levels and the levels' maxima are not part of the report.
void ecrire_texte(std::ostream& flux, const moteur::ListeSolutions& solutions,
                  const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                  const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
                  const std::string& etablissement, const std::string& matiere,
                  const Horloge& horloge) {
    envoyer_rapport(flux, rendu_texte(solutions, contraintes_utilisateur, etablissement, matiere),
                    horloge);
}

std::filesystem::path sauvegarder_texte(
    const moteur::ListeSolutions& solutions,
    const moteur::ContraintesUtilisateur& contraintes_utilisateur, const moteur::NiveauxSouhaites&,
    const moteur::NbNiveauxMax&, std::optional<std::filesystem::path> chemin,
    const std::string& etablissement, const std::string& matiere, const Horloge& horloge) {
    // The subject is passed twice: for the default file name here, and for the heading inside the
    // report.
    return sauvegarder_rapport(
        chemin, EXTENSION, matiere,
        rendu_texte(solutions, contraintes_utilisateur, etablissement, matiere), horloge);
}

void ecrire_texte_vue(std::ostream& flux, const moteur::VueSolutions& vue,
                      const moteur::ContraintesUtilisateur& contraintes_utilisateur,
                      const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
                      const std::string& etablissement, const std::string& matiere,
                      const Horloge& horloge) {
    // The view supplies its own list, so numbering and the limit of 50 follow the view's order and
    // not that of the full list.
    envoyer_rapport(flux,
                    rendu_texte(vue.liste(), contraintes_utilisateur, etablissement, matiere,
                                mentions_vue(vue)),
                    horloge);
}

std::filesystem::path sauvegarder_texte_vue(
    const moteur::VueSolutions& vue, const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites&, const moteur::NbNiveauxMax&,
    std::optional<std::filesystem::path> chemin, const std::string& etablissement,
    const std::string& matiere, const Horloge& horloge) {
    return sauvegarder_rapport(chemin, EXTENSION, matiere,
                               rendu_texte(vue.liste(), contraintes_utilisateur, etablissement,
                                           matiere, mentions_vue(vue)),
                               horloge);
}

}  // namespace rapports
