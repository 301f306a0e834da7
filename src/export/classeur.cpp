#include "export/classeur.h"

#include <algorithm>
#include <fstream>

#include <xlsxwriter.h>

#include <stdlib.h>
#include <unistd.h>

#include "document/ecriture_atomique.h"
#include "export/colonnes.h"
#include "export/mention_vue.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace rapports {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void echec(lxw_error erreur) {
    throw moteur::Erreur(std::string("Écriture du classeur impossible : ") + lxw_strerror(erreur));
}

// Turns the library's returned error codes into exceptions, so that a failed cell stops the whole
// export.
void verifier(lxw_error erreur) {
    if (erreur != LXW_NO_ERROR) echec(erreur);
}

// A temporary file of its own, removed when it goes: the library writes the workbook to a
// file name, and the atomic writer takes it from there.
class FichierTemporaire {
  public:
    FichierTemporaire() {
        std::string modele = (fs::temp_directory_path() / "horalis-classeur-XXXXXX").string();
        // mkstemp creates the file and replaces the X's in `modele` itself, so the path is read
        // from it afterwards. The descriptor is closed at once because the library opens the file
        // by name.
        const int descripteur = ::mkstemp(modele.data());
        if (descripteur < 0)
            throw moteur::Erreur("Écriture du classeur impossible : pas de fichier temporaire");
        ::close(descripteur);
        chemin_ = modele;
    }
    ~FichierTemporaire() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which may be running during another exception.
        std::error_code ignoree;
        fs::remove(chemin_, ignoree);
    }
    // Two copies would both delete the same file.
    FichierTemporaire(const FichierTemporaire&) = delete;
    FichierTemporaire& operator=(const FichierTemporaire&) = delete;

    const fs::path& chemin() const { return chemin_; }

  private:
    fs::path chemin_;
};

// The formats of the cells, made once per workbook.
struct Formats {
    explicit Formats(lxw_workbook* classeur) {
        titre = workbook_add_format(classeur);
        format_set_bold(titre);
        format_set_font_size(titre, 14);
        sous_titre = workbook_add_format(classeur);
        format_set_bold(sous_titre);
        mention = workbook_add_format(classeur);
        format_set_italic(mention);
        entete = workbook_add_format(classeur);
        format_set_bold(entete);
        format_set_bg_color(entete, 0xE8EAED);
        format_set_bottom(entete, LXW_BORDER_THIN);
        format_set_align(entete, LXW_ALIGN_CENTER);
        somme = workbook_add_format(classeur);
        format_set_bold(somme);
        heures = workbook_add_format(classeur);
        format_set_num_format(heures, "0.0");
        centre = workbook_add_format(classeur);
        format_set_align(centre, LXW_ALIGN_CENTER);
    }
    // The workbook owns these formats and frees them on closing, so they must not be used after
    // workbook_close.
    lxw_format *titre, *sous_titre, *mention, *entete, *somme, *heures, *centre;
};

// One sheet, written row after row.
class Feuille {
  public:
    Feuille(lxw_workbook* classeur, const char* nom, const Formats& formats)
        : f(formats), feuille_(workbook_add_worksheet(classeur, nom)) {
        if (!feuille_) echec(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }

    // Writes in the current row without moving it; the caller calls suivante() once the row is
    // complete.
    void texte(lxw_col_t colonne, const std::string& valeur, lxw_format* format = nullptr) {
        verifier(worksheet_write_string(feuille_, ligne, colonne, valeur.c_str(), format));
        // Measured in characters, not bytes, so accented letters do not widen a column twice.
        elargir(colonne, nb_caracteres(valeur));
    }
    // Numbers are not measured: a column holding nothing wider than its figures relies on its
    // heading or the minimum width.
    void nombre(lxw_col_t colonne, double valeur, lxw_format* format = nullptr) {
        verifier(worksheet_write_number(feuille_, ligne, colonne, valeur, format));
    }
    // A count: a number while a spreadsheet holds it exactly, its digits as text beyond.
    void compte(lxw_col_t colonne, const moteur::Nombre& valeur) {
        // The digits decide the form: 999999999999999 has 15 and is written as a number,
        // 1000000000000000 has 16 and becomes text. Integers of up to 15 digits also convert to
        // double without loss.
        const std::string chiffres = nombres::entier(valeur);
        if (chiffres.size() <= CHIFFRES_EXACTS)
            nombre(colonne, valeur.get_d());
        else
            texte(colonne, chiffres);
    }
    void suivante(lxw_row_t lignes = 1) { ligne += lignes; }
    // Freezes the rows above the current one and the first column, so it must be called after
    // moving past the headings.
    void figer_au_dessus() { worksheet_freeze_panes(feuille_, ligne, 1); }

    // Columns as wide as their longest text, within reason.
    void ajuster_colonnes() {
        // Two characters of margin are added, then the width is held between 8 and 20, or 40 for
        // the first column. A longest text of 10 gives 12; one of 50 gives 40 in the first column
        // and 20 elsewhere. This has to run after the sheet is filled, when the widths are final.
        for (std::size_t c = 0; c < largeurs_.size(); ++c)
            verifier(worksheet_set_column(
                feuille_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                static_cast<double>(std::clamp<std::size_t>(largeurs_[c] + 2, 8, c == 0 ? 40 : 20)),
                nullptr));
    }

    // Held by reference: the Formats object must outlive each sheet that uses it.
    const Formats& f;
    lxw_row_t ligne = 0;

  private:
    void elargir(lxw_col_t colonne, std::size_t largeur) {
        // Columns skipped on the way get a width of 0, which the sizing later raises to the
        // minimum.
        if (largeurs_.size() <= colonne) largeurs_.resize(colonne + 1u, 0);
        largeurs_[colonne] = std::max(largeurs_[colonne], largeur);
    }

    lxw_worksheet* feuille_;
    std::vector<std::size_t> largeurs_;
};

// "Collège Est - Maths", or "Répartition" when neither is set.
std::string titre(const ContenuClasseur& c) {
    std::string texte = c.etablissement;
    // The separator appears only when both parts are set, so a subject alone gives just its own
    // name.
    if (!c.matiere.empty()) texte += (texte.empty() ? "" : " - ") + c.matiere;
    return texte.empty() ? "Répartition" : texte;
}

// The heading lines of a sheet: the title, a subtitle, the view's order and pins.
void en_tete(Feuille& feuille, const ContenuClasseur& c, const std::string& sous_titre) {
    feuille.texte(0, titre(c), feuille.f.titre);
    feuille.suivante();
    feuille.texte(0, sous_titre, feuille.f.sous_titre);
    feuille.suivante();
    if (!c.mention.empty()) {
        feuille.texte(0, c.mention, feuille.f.mention);
        feuille.suivante();
    }
    // A blank row separates the heading from what follows: the content starts at row 3 without a
    // mention and at row 4 with one, counting from 0.
    feuille.suivante();
}

// A distribution's table: a row per teacher with its groups per level, hours, mark and number
// of levels, then the groups given out and those to cover.
void tableau(Feuille& feuille, const moteur::Solution& solution,
             const std::vector<std::string>& enseignants, const ContenuClasseur& c) {
    const DetailSolution detail = detail_solution(solution, enseignants, c.niveaux, c.horaires);
    // The columns are placed from the number of levels: the name in 0, the levels in 1 to n, then
    // three more. With four levels, hours go to column 5, the mark to 6 and the number of levels
    // to 7.
    const auto n = static_cast<lxw_col_t>(c.niveaux.size());
    feuille.texte(0, "Enseignant", feuille.f.entete);
    for (lxw_col_t i = 0; i < n; ++i) feuille.texte(1 + i, c.niveaux[i], feuille.f.entete);
    feuille.texte(n + 1, "Heures", feuille.f.entete);
    feuille.texte(n + 2, "Service", feuille.f.entete);
    feuille.texte(n + 3, "Niveaux", feuille.f.entete);
    feuille.suivante();
    for (const LigneDetail& l : detail.lignes) {
        feuille.texte(0, l.nom);
        // Zeros are written too, so each level has a figure on the teacher's row.
        for (lxw_col_t i = 0; i < n; ++i) feuille.nombre(1 + i, static_cast<double>(l.groupes[i]));
        // The hours are optional. Without them a question mark takes their place and the mark's
        // cell stays empty, while the number of levels is still written.
        if (l.heures) {
            feuille.nombre(n + 1, *l.heures, feuille.f.heures);
            feuille.texte(n + 2, emoji(l.marque), feuille.f.centre);
        } else {
            feuille.texte(n + 1, "?", feuille.f.centre);
        }
        feuille.nombre(n + 3, static_cast<double>(l.nb_niveaux));
        feuille.suivante();
    }
    feuille.texte(0, "Effectifs", feuille.f.somme);
    for (lxw_col_t i = 0; i < n; ++i)
        feuille.nombre(1 + i, static_cast<double>(detail.effectifs[i]), feuille.f.somme);
    feuille.suivante();
    feuille.texte(0, "Attendu", feuille.f.somme);
    for (lxw_col_t i = 0; i < n; ++i) {
        // An expected number may be missing; the question mark keeps that apart from a real 0.
        if (detail.attendus[i])
            feuille.nombre(1 + i, static_cast<double>(*detail.attendus[i]), feuille.f.somme);
        else
            feuille.texte(1 + i, "?", feuille.f.somme);
    }
    feuille.suivante();
}

void feuille_solution(Feuille& feuille, const ContenuClasseur& c) {
    // The sheet still gets its heading when there is no solution, and the return guards the
    // dereference of c.solution below.
    if (!c.solution) {
        en_tete(feuille, c, "Aucune solution trouvée");
        return;
    }
    // Positions count from 0 but readers count from 1: position 11 is shown as number 12. The
    // total is added only when it is exact.
    const std::string numero =
        "Répartition n° " + nombres::compte_groupe(moteur::Nombre(c.position + 1));
    en_tete(feuille, c,
            c.hors_de_portee ? numero + " (" + *c.hors_de_portee + ")"
                             : numero + " sur " + nombres::compte_groupe(c.nombre_solutions));
    tableau(feuille, *c.solution, c.enseignants, c);
}

void feuille_retenues(Feuille& feuille, const ContenuClasseur& c) {
    if (c.retenues.empty()) {
        feuille.texte(0, "Aucune répartition retenue.");
        return;
    }
    for (const auto& [retenue, etat] : c.retenues) {
        feuille.texte(0, retenue.nom, feuille.f.titre);
        feuille.suivante();
        feuille.texte(0, texte_etat_retenue(etat, c.nombre_toutes), feuille.f.sous_titre);
        feuille.suivante();
        const std::string mention =
            mention_en_une_ligne(mentions_vue(retenue.criteres, retenue.fixations));
        if (!mention.empty()) {
            feuille.texte(0, mention, feuille.f.mention);
            feuille.suivante();
        }
        // Its own teachers, who may no longer be those of the search.
        std::vector<std::string> enseignants;
        for (const auto& [nom, affectation] : retenue.repartition) enseignants.push_back(nom);
        tableau(feuille, retenue.repartition, enseignants, c);
        feuille.suivante();
    }
}

void feuille_synthese(Feuille& feuille, const ContenuClasseur& c) {
    en_tete(feuille, c,
            c.hors_de_portee
                ? "Synthèse des solutions trouvées (" + *c.hors_de_portee +
                      ") : « trouvé » pour chaque nombre de groupes d'une solution trouvée"
                : "Synthèse de " + nombres::compte_groupe(c.nombre_solutions) + " solution(s)");
    if (c.synthese.cases.empty()) {
        feuille.texte(0, "Aucune solution.");
        return;
    }
    // The largest maximum over all the cells sets how many count columns the sheet needs, so it
    // must be known before the headings are written.
    std::int64_t plus_grand = 0;
    for (const auto& ligne : c.synthese.cases)
        for (const auto& cellule : ligne) plus_grand = std::max(plus_grand, cellule.max);
    const char* const titres[] = {"Enseignant", "Niveau", "Min", "Max"};
    for (lxw_col_t i = 0; i < 4; ++i) feuille.texte(i, titres[i], feuille.f.entete);
    // One column per number of groups from 0 up, starting at column 4. With a largest value of 3
    // they fill columns 4 to 7, and "Non déterminé" goes to 8. French keeps the singular for 0 as
    // well as 1.
    for (std::int64_t g = 0; g <= plus_grand; ++g)
        feuille.texte(static_cast<lxw_col_t>(4 + g),
                      nombres::entier(g) + (g > 1 ? " groupes" : " groupe"), feuille.f.entete);
    if (c.hors_de_portee)
        feuille.texte(static_cast<lxw_col_t>(5 + plus_grand), "Non déterminé", feuille.f.entete);
    feuille.suivante();
    // The row has already moved past the headings, so they stay visible while the table scrolls.
    feuille.figer_au_dessus();
    for (const auto& enseignant : c.enseignants) {
        for (const auto& niveau : c.niveaux) {
            const moteur::CaseSynthese* cellule = c.synthese.case_de(enseignant, niveau);
            // A teacher and level without a cell take no row at all, since the row advances only
            // at the end of a written line.
            if (!cellule) continue;
            feuille.texte(0, enseignant);
            feuille.texte(1, niveau);
            feuille.nombre(2, static_cast<double>(cellule->min));
            feuille.nombre(3, static_cast<double>(cellule->max));
            // The number of groups doubles as the column offset, matching the headings; a number
            // without an entry leaves its cell empty.
            for (const auto& [groupes, nombre] : cellule->solutions)
                feuille.compte(static_cast<lxw_col_t>(4 + groupes), nombre);
            // Beyond the count, the numbers found, and whether others were not ruled out.
            if (c.hors_de_portee) {
                for (const std::int64_t groupes : cellule->valeurs)
                    feuille.texte(static_cast<lxw_col_t>(4 + groupes), "trouvé");
                // Filled only when the cell is not settled; an empty cell in this column therefore
                // means it is.
                if (!cellule->determinee)
                    feuille.texte(static_cast<lxw_col_t>(5 + plus_grand), "oui");
            }
            feuille.suivante();
        }
    }
}

}  // namespace

ContenuClasseur contenu_classeur(const moteur::VueSolutions& vue, std::uint64_t position,
                                 std::vector<document::RetenueVerifiee> retenues,
                                 const std::string& etablissement, const std::string& matiere) {
    ContenuClasseur c;
    c.etablissement = etablissement;
    c.matiere = matiere;
    c.mention = mention_en_une_ligne(vue);
    // Beyond the exact count the view's solutions are searched for as far as `position`.
    const bool trouvee = vue.liste().existe(position);
    c.nombre_solutions = vue.size();
    c.nombre_toutes = vue.toutes().size();
    if (!vue.exacte()) c.hors_de_portee = nombres::compte_hors_de_portee(vue.liste().estimation());
    // When the position does not exist, the solution stays unset and the first sheet says so
    // instead of showing a table.
    if (trouvee) {
        c.solution = vue.liste()[position];
        c.position = position;
    }
    // Teachers and levels are copied from the engine's current state, so later changes there do
    // not alter the content.
    c.enseignants = moteur::etat().enseignants;
    c.niveaux = moteur::etat().niveaux;
    c.horaires = horaires_du_moteur();
    c.retenues = std::move(retenues);
    c.synthese = vue.synthese();
    return c;
}

void ecrire_classeur(const std::filesystem::path& chemin, const ContenuClasseur& contenu) {
    // Declared before everything else so that it is destroyed last, after the stream that reads
    // the file, whether the function returns or throws.
    const FichierTemporaire temporaire;
    lxw_workbook* classeur = workbook_new(temporaire.chemin().c_str());
    if (!classeur)
        throw moteur::Erreur("Écriture du classeur impossible : fichier temporaire inaccessible");
    try {
        // The formats come before the sheets that refer to them. All these objects end with the
        // block, before the workbook is closed.
        const Formats formats(classeur);
        std::string titre_document = "Répartition - " + titre(contenu);
        lxw_doc_properties proprietes{};
        // The title is passed as a pointer into the string, which must stay alive and unchanged
        // until the properties are set.
        proprietes.title = titre_document.data();
        verifier(workbook_set_properties(classeur, &proprietes));
        Feuille solution(classeur, "Solution", formats);
        Feuille retenues(classeur, "Retenues", formats);
        Feuille synthese(classeur, "Synthèse", formats);
        feuille_solution(solution, contenu);
        feuille_retenues(retenues, contenu);
        feuille_synthese(synthese, contenu);
        // Once all three sheets are filled, since the widths grow with each text.
        for (Feuille* f : {&solution, &retenues, &synthese}) f->ajuster_colonnes();
    } catch (...) {
        workbook_close(classeur);  // frees it; what it wrote goes with the temporary file
        throw;
    }
    // Closing is what writes the file, so its result is checked before the file is read. It also
    // frees the workbook, hence its place outside the try block, where a failure would close it a
    // second time.
    verifier(workbook_close(classeur));
    std::ifstream octets(temporaire.chemin(), std::ios::binary);
    if (!octets) throw moteur::Erreur("Écriture du classeur impossible : classeur illisible");
    // The destination is touched only here, once a complete workbook exists.
    document::ecrire_atomiquement(chemin, [&](std::ostream& flux) { flux << octets.rdbuf(); });
}

}  // namespace rapports
