/*
 * Loads one distribution from a file whose kind is found from its content. A fixed heading at the
 * start selects the CSV route; other text is parsed as JSON, then treated as a preferences
 * document or a bare distribution according to its keys. Errors from the lower readers are thrown
 * again with the file's name in front. A separate function cuts a combined text into file and
 * name, and consults the disk to decide where the name begins.
 */
#include "document/reference.h"

#include <string_view>

#include "document/preferences.h"
#include "document/retenues.h"
#include "export/csv.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace document {

namespace {

constexpr std::string_view ENTETE_CSV = "HORALIS - EXPORT CSV";

moteur::Erreur erreur(const std::filesystem::path& chemin, const std::string& texte) {
    return moteur::Erreur("Référence " + moteur::entre_guillemets(nom_fichier(chemin)) + " : " +
                          texte);
}

// The first solution of a CSV report: the rows between "SOLUTION 1" and its totals.
moteur::Solution premiere_solution_csv(const std::string& texte,
                                       const std::filesystem::path& chemin) {
    const auto lignes = rapports::lire_lignes_csv(texte);
    std::size_t i = 0;
    while (i < lignes.size() && !(lignes[i].size() == 1 && lignes[i][0] == "SOLUTION 1")) ++i;
    // Covers both a missing title, where i equals the size, and a title on the last row with no
    // header after it.
    if (i + 1 >= lignes.size()) throw erreur(chemin, "le rapport CSV ne contient aucune solution");
    // ",Enseignant,6e,5e,…,Total heures,Nb niveaux"
    const auto& entete = lignes[i + 1];
    // The minimum of four cells keeps the two iterators below from crossing.
    if (entete.size() < 4 || entete[1] != "Enseignant")
        throw erreur(chemin, "la première solution du rapport CSV est illisible");
    // Two cells are skipped at each end. A header of "", Enseignant, 6e, 5e, Total heures, Nb
    // niveaux leaves 6e and 5e, whose numbers are in cells 2 and 3 of each row.
    const std::vector<std::string> niveaux(entete.begin() + 2, entete.end() - 2);
    moteur::Solution solution;
    for (std::size_t l = i + 2; l < lignes.size(); ++l) {
        const auto& ligne = lignes[l];
        // A row with fewer than two cells, such as a blank one, ends the table just as the totals
        // do.
        if (ligne.size() < 2 || ligne[1] == "TOTAUX") break;
        // Equal widths guarantee that `ligne[n + 2]` exists for each level.
        if (ligne.size() != entete.size())
            throw erreur(chemin, "la première solution du rapport CSV est illisible");
        auto& groupes = solution[ligne[1]];
        for (std::size_t n = 0; n < niveaux.size(); ++n) {
            const auto g = nombres::lire_entier(ligne[n + 2]);
            if (!g || *g < 0)
                throw erreur(chemin, "le nombre de groupes de " +
                                         moteur::entre_guillemets(ligne[1]) + " en " +
                                         moteur::entre_guillemets(niveaux[n]) + " est illisible");
            groupes[niveaux[n]] = *g;
        }
    }
    return solution;
}

// A preferences document rather than a plain distribution: it holds what only a document
// holds (a plain distribution maps every name to an object of numbers).
bool est_document(const moteur::Valeur& valeur) {
    if (valeur.contains(CLE_RETENUES) || valeur.contains("enseignants_liste")) return true;
    // The array test matters: in a plain distribution "niveaux" could be a teacher's name, but its
    // value would then be an object.
    const auto niveaux = valeur.find("niveaux");
    return niveaux != valeur.end() && niveaux->is_array();
}

}  // namespace

moteur::Solution lire_reference(const std::filesystem::path& chemin,
                                const std::optional<std::string>& nom) {
    std::string texte;
    try {
        texte = lire_texte(chemin);
    } catch (const moteur::Erreur& e) {
        throw erreur(chemin, e.what());
    }
    // The mark is skipped only for the heading test; analyser receives the full text and removes
    // the mark itself.
    const std::string_view sans_bom = std::string_view(texte).starts_with("\xEF\xBB\xBF")
                                          ? std::string_view(texte).substr(3)
                                          : std::string_view(texte);
    if (sans_bom.starts_with(ENTETE_CSV)) {
        // A name is refused rather than ignored, so the caller never gets a distribution other
        // than the one asked for.
        if (nom) throw erreur(chemin, "un rapport CSV n'a pas de répartition nommée");
        return premiere_solution_csv(texte, chemin);
    }
    moteur::Valeur valeur;
    try {
        valeur = analyser(texte);
    } catch (const moteur::Erreur& e) {
        throw erreur(chemin, e.what());
    }
    if (!valeur.is_object())
        throw erreur(chemin, "ni document de préférences, ni rapport CSV, ni répartition");
    if (!est_document(valeur)) {
        if (nom) throw erreur(chemin, "une répartition seule n'a pas de répartition nommée");
        try {
            return lire_repartition(valeur);
        } catch (const moteur::Erreur& e) {
            throw erreur(chemin, e.what());
        }
    }
    std::vector<RepartitionRetenue> retenues;
    try {
        retenues = lire_retenues(valeur);
    } catch (const moteur::Erreur& e) {
        throw erreur(chemin, e.what());
    }
    // Also protects the call to front() below, which needs at least one element.
    if (retenues.empty()) throw erreur(chemin, "le document n'a aucune répartition retenue");
    if (!nom) return retenues.front().repartition;
    // Names are not required to be unique when read; the first match in document order is
    // returned.
    for (const auto& retenue : retenues)
        if (retenue.nom == *nom) return retenue.repartition;
    throw erreur(chemin,
                 "aucune répartition retenue ne s'appelle " + moteur::entre_guillemets(*nom));
}

std::pair<std::filesystem::path, std::optional<std::string>> fichier_et_nom(
    const std::string& texte) {
    std::error_code code;
    // The whole text is tried first, so an existing file with '#' in its name is not cut. The
    // error_code overload makes an unreachable path count as no file instead of throwing.
    if (std::filesystem::is_regular_file(texte, code)) return {texte, std::nullopt};
    // The first '#' that leaves an existing file: a name may hold '#' too.
    for (auto diese = texte.find('#'); diese != std::string::npos;
         diese = texte.find('#', diese + 1))
        if (std::filesystem::is_regular_file(texte.substr(0, diese), code))
            return {texte.substr(0, diese), texte.substr(diese + 1)};
    // Reached when no cut leaves an existing file. The result then names a file that reading will
    // report: "absent.json#A" gives "absent.json" and "A". A final '#' gives an empty name, which
    // is not the same as no name.
    const auto diese = texte.find('#');
    if (diese == std::string::npos) return {texte, std::nullopt};
    return {texte.substr(0, diese), texte.substr(diese + 1)};
}

}  // namespace document
