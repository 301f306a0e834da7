/*
 * Builds the view of the solutions that the options ask for, then writes what that view adds to
 * the plain list, either as JSON members or as French text. The pins, the wishes, the reference
 * and the sort all go into the view first; the writers then only read it, so the criteria, the
 * best values and the synthesis describe the same filtered and ordered set. Both synthesis writers
 * use one test, par_valeurs, to tell a counted cell from one that lists the numbers found, and
 * both leave out a teacher who has no cell.
 */
#include "cli/exploration.h"

#include <algorithm>

#include "cli/json.h"
#include "cli/sortie.h"
#include "document/reference.h"
#include "export/colonnes.h"
#include "export/mention_vue.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"
#include "moteur/types.h"

namespace cli {

namespace {

// Whether a cell gives the numbers found rather than the solutions of each: the synthesis of a
// set too vast to count (a counted cell always has some solution).
bool par_valeurs(const moteur::CaseSynthese& cellule) { return cellule.solutions.empty(); }

}  // namespace

// Pins that contradict each other are settled here, before the view sees them: with one teacher
// pinned to 2 and to 3 groups at the same level, the result is a view over an empty list, with no
// pin and no sort applied.
moteur::VueSolutions vue_demandee(const moteur::ListeSolutions& solutions,
                                  const std::vector<moteur::Fixation>& fixations,
                                  const std::vector<moteur::Tri>& criteres,
                                  moteur::ParametresCriteres parametres) {
    // A search that found nothing keeps no data to pin: its set stays empty either way.
    if (!solutions.donnees()) return moteur::VueSolutions(solutions);
    // A view holds one pin per teacher and level: two different ones leave nothing.
    for (std::size_t i = 0; i < fixations.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (fixations[i].enseignant == fixations[j].enseignant &&
                fixations[i].niveau == fixations[j].niveau)
                return moteur::VueSolutions(moteur::ListeSolutions::depuis({}));
    // The sort comes last, once the view holds the pins that narrow the set and the wishes and
    // reference that its criteria may need. The parameters are moved into the view, so
    // `parametres` must not be read afterwards.
    moteur::VueSolutions vue(solutions);
    for (const auto& fixation : fixations) vue.fixer(fixation);
    vue.definir_parametres(std::move(parametres));
    vue.trier(criteres);
    return vue;
}

// An absent option is settled before any file is opened: it is an error when the continuity
// criterion is asked for, wherever it stands among the criteria, and gives nullopt otherwise. A
// reference teacher unknown to the department is not an error: the name goes into the warning and
// the reference is still returned.
std::optional<moteur::Solution> lire_reference(const OptionsResoudre& options,
                                               const std::vector<std::string>& enseignants,
                                               const std::vector<std::string>& niveaux,
                                               std::ostream& erreurs) {
    const auto& criteres = options.criteres;
    const bool continuite =
        std::find(criteres.begin(), criteres.end(), moteur::Tri::continuite) != criteres.end();
    if (!options.reference) {
        if (continuite)
            throw ErreurUsage(
                "--trier continuite demande une répartition de référence (--reference FICHIER).");
        return std::nullopt;
    }
    moteur::Solution reference;
    // Splitting the option into file and name, reading the file and checking its levels can each
    // raise an engine error. All are turned into a usage error that names the option, and the
    // final full stop is added here.
    try {
        const auto [fichier, nom] = document::fichier_et_nom(*options.reference);
        reference = document::lire_reference(fichier, nom);
        moteur::verifier_reference(reference, niveaux);
    } catch (const moteur::Erreur& e) {
        throw ErreurUsage("--reference : " + std::string(e.what()) + ".");
    }
    std::string absents;
    for (const auto& nom : moteur::enseignants_hors_departement(reference, enseignants))
        absents += (absents.empty() ? "" : ", ") + moteur::entre_guillemets(nom);
    if (!absents.empty())
        erreurs << "Attention : enseignant(s) de la référence absent(s) du département, "
                   "ignoré(s) : "
                << absents << ".\n";
    return reference;
}

// When a sort is in force, `ecrites` must stay within the solutions that have criterion values.
// Where the view gives none, the fallback is an empty list: several criteria would write it as
// such, but a single one would make at(0) throw std::out_of_range.
std::string membres_json(const moteur::VueSolutions& vue, const OptionsResoudre& options,
                         std::uint64_t ecrites, const std::vector<std::string>& enseignants,
                         const std::vector<std::string>& niveaux) {
    std::string texte;
    if (!options.criteres.empty()) {
        // One criterion: a value per solution, as always; several: a list per solution.
        const bool plusieurs = options.criteres.size() > 1;
        // Shared by the values of each solution and by the best values. With one criterion,
        // solutions worth 3 and 5 give "criteres": [3, 5], yet "meilleurs" still holds a list,
        // [3], so its shape does not depend on the number of criteria.
        const auto liste = [](const std::vector<std::int64_t>& valeurs) {
            return "[" + texte_valeurs(valeurs) + "]";
        };
        texte += ", \"criteres\": [";
        for (std::uint64_t i = 0; i < ecrites; ++i) {
            const auto valeurs = vue.valeurs_criteres(i).value_or(std::vector<std::int64_t>{});
            texte +=
                (i ? ", " : "") + (plusieurs ? liste(valeurs) : nombres::entier(valeurs.at(0)));
        }
        texte += "]";
        // Without best values the member is still written, with no criteria and a count of 0, so a
        // reader finds it whenever a sort was asked for.
        const auto meilleurs = vue.meilleurs();
        texte += ", \"meilleurs\": {\"criteres\": " +
                 liste(meilleurs ? meilleurs->criteres : std::vector<std::int64_t>{}) +
                 ", \"nombre\": " + nombres::entier(meilleurs ? meilleurs->nombre : 0) + "}";
    }
    if (options.synthese) {
        const moteur::Synthese& synthese = vue.synthese();
        texte += ", \"synthese\": {";
        bool premier = true;
        for (const auto& enseignant : enseignants) {
            std::string cases;
            for (const auto& niveau : niveaux) {
                const moteur::CaseSynthese* cellule = synthese.case_de(enseignant, niveau);
                // A missing cell gives no key at all, rather than a null or a zero.
                if (!cellule) continue;
                cases += (cases.empty() ? "" : ", ") + texte_json(niveau) + ": ";
                // The two kinds of cell have different shapes. A counted one gives {"min": 0,
                // "max": 2, "solutions": {"0": 4, "2": 9}}; the other gives {"valeurs": [0, 2],
                // "determine": false}, with no count of solutions.
                if (par_valeurs(*cellule)) {
                    cases += "{\"valeurs\": [";
                    for (std::size_t i = 0; i < cellule->valeurs.size(); ++i)
                        cases += (i ? ", " : "") + nombres::entier(cellule->valeurs[i]);
                    // The explicit std::string is needed: both operands would otherwise be
                    // character pointers, which cannot be added.
                    cases += std::string("], \"determine\": ") +
                             (cellule->determinee ? "true" : "false") + "}";
                    continue;
                }
                cases += "{\"min\": " + nombres::entier(cellule->min) +
                         ", \"max\": " + nombres::entier(cellule->max) + ", \"solutions\": {";
                bool premiere_valeur = true;
                // JSON keys must be strings, so the group number is quoted: the separator opens
                // the quote and the text after the number closes it.
                for (const auto& [groupes, nombre] : cellule->solutions) {
                    cases += (premiere_valeur ? "\"" : ", \"") + nombres::entier(groupes) +
                             "\": " + nombres::entier(nombre);
                    premiere_valeur = false;
                }
                cases += "}}";
            }
            // `premier` changes only after a teacher is written, so skipping the first teachers
            // leaves no stray comma. If all are skipped, the object closes as {} on the same line.
            if (cases.empty()) continue;
            texte += (premier ? "\n" : ",\n") + texte_json(enseignant) + ": {" + cases + "}";
            premier = false;
        }
        texte += premier ? "}" : "\n}";
    }
    return texte;
}

// Each part appears only if the view has something for it: its mentions, then the best values when
// there are some, then the unmet wishes when the wishes are among the criteria, in any position.
void ecrire_mentions_texte(std::ostream& sortie, const moteur::VueSolutions& vue) {
    for (const auto& [titre, valeur] : rapports::mentions_vue(vue))
        sortie << titre << " : " << valeur << "\n";
    if (const auto meilleurs = vue.meilleurs())
        sortie << "Meilleur critère : " << texte_valeurs(meilleurs->criteres) << " ("
               << nombres::entier(meilleurs->nombre) << " solution(s))\n";
    // Sorted by the wishes: whose wishes even the closest solutions miss.
    const auto& criteres = vue.criteres();
    if (std::find(criteres.begin(), criteres.end(), moteur::Tri::voeux) == criteres.end()) return;
    std::string noms;
    for (const auto& nom : vue.voeux_impossibles()) noms += (noms.empty() ? "" : ", ") + nom;
    if (!noms.empty()) sortie << "Vœux impossibles à satisfaire ensemble : " << noms << "\n";
}

// The cells are read twice: once to find the column widths, which must be known before the heading
// is written, and once to write the rows. The counts per value are gathered during the second
// reading and printed below the table.
void ecrire_synthese_texte(std::ostream& sortie, const moteur::Synthese& synthese,
                           const std::vector<std::string>& enseignants,
                           const std::vector<std::string>& niveaux) {
    using rapports::a_droite, rapports::a_gauche, rapports::nb_caracteres;
    sortie << "\nSynthèse (groupes possibles par enseignant et niveau ; * : imposé)\n";
    if (synthese.cases.empty()) {
        sortie << "  Aucune solution.\n";
        return;
    }
    // A counted cell shows its range; beyond the count, the numbers found, "?" when others
    // may exist.
    bool non_determinee = false;
    // Each text ends with one mark, a space when there is nothing to signal, so that right-aligned
    // numbers line up: "2*" above "0-3 ". The call also raises `non_determinee`; since it never
    // lowers it, calling it in both passes is harmless.
    const auto texte_case = [&](const moteur::CaseSynthese& cellule) {
        if (!par_valeurs(cellule))
            return rapports::texte_plage(cellule) + (cellule.forcee() ? "*" : " ");
        non_determinee = non_determinee || !cellule.determinee;
        return rapports::texte_valeurs_trouvees(cellule) + (cellule.forcee()     ? "*"
                                                            : cellule.determinee ? " "
                                                                                 : "?");
    };
    std::size_t colonne_nom = nb_caracteres("Enseignant");
    for (const auto& nom : enseignants) colonne_nom = std::max(colonne_nom, nb_caracteres(nom));
    std::vector<std::size_t> largeurs;
    for (const auto& niveau : niveaux) {
        // Only the cells that list found numbers are measured. A counted range relies on the
        // minimum of 5, which holds "0-3" and its mark.
        std::size_t largeur = std::max<std::size_t>(nb_caracteres(niveau), 5);
        for (const auto& nom : enseignants)
            if (const auto* cellule = synthese.case_de(nom, niveau);
                cellule && par_valeurs(*cellule))
                largeur = std::max(largeur, nb_caracteres(texte_case(*cellule)));
        largeurs.push_back(largeur);
    }
    std::string ligne = "  " + a_gauche("Enseignant", colonne_nom);
    for (std::size_t n = 0; n < niveaux.size(); ++n)
        ligne += "  " + a_droite(niveaux[n], largeurs[n]);
    sortie << ligne << "\n";
    std::string details;
    for (const auto& nom : enseignants) {
        ligne = "  " + a_gauche(nom, colonne_nom);
        bool connu = false;
        for (std::size_t n = 0; n < niveaux.size(); ++n) {
            const std::string& niveau = niveaux[n];
            const moteur::CaseSynthese* cellule = synthese.case_de(nom, niveau);
            // The blank cell keeps the following levels under their headings.
            if (!cellule) {
                ligne += "  " + a_droite("", largeurs[n]);
                continue;
            }
            connu = true;
            ligne += "  " + a_droite(texte_case(*cellule), largeurs[n]);
            // A forced cell has a single value, already in the table, and a cell of found numbers
            // has no counts to detail.
            if (cellule->forcee() || par_valeurs(*cellule)) continue;
            details += "  " + nom + ", " + niveau + " :";
            bool premiere = true;
            for (const auto& [groupes, nombre] : cellule->solutions) {
                details += (premiere ? " " : " ; ") + nombres::entier(groupes) + " groupe(s) → " +
                           nombres::compte_groupe(nombre);
                premiere = false;
            }
            details += "\n";
        }
        // Removes the padding and the last cell's blank mark. On a line of spaces alone,
        // find_last_not_of returns npos, npos + 1 wraps to 0 and the whole line is erased.
        ligne.erase(ligne.find_last_not_of(' ') + 1);
        if (connu) sortie << ligne << "\n";
    }
    // The legend is printed only if some cell was left undetermined.
    if (non_determinee)
        sortie << "  ? : d'autres nombres de groupes n'ont pas pu être écartés dans le temps "
                  "imparti.\n";
    if (!details.empty()) sortie << "\nSolutions par nombre de groupes :\n" << details;
}

}  // namespace cli
