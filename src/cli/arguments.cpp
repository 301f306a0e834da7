/*
 * Turns the words after `resoudre` into an OptionsResoudre and builds the usage text, both driven
 * by one static table of options whose entries carry the function that stores their value. The
 * parser walks the words once, finds the entry by name, fetches its value and applies it straight
 * away. Pins from --fixer are read in two stages: the number is split off during parsing, while
 * the teacher and level stay joined until lire_fixations is given the document's names. Input that
 * cannot be used raises ErreurUsage with a message in French.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <functional>

#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/vue/noms_tri.h"

namespace cli {

namespace {

// One option of `resoudre`: its name, whether it takes a value, what it sets, and its line of
// the usage text. Adding an option is adding one entry.
struct Option {
    const char* nom;
    const char* valeur;  // name of the value in the usage text; nullptr for a flag
    // Continuation lines inside this text carry their own 24 leading spaces, matching the column
    // texte_usage pads to; changing one means changing the other.
    const char* aide;
    // Called once per occurrence, with an empty string for a flag. It may throw ErreurUsage when
    // the value does not read.
    std::function<void(OptionsResoudre&, const std::string&)> appliquer;
    // Without this, repeating an option that stores a single value silently replaces the earlier
    // one, and --fixer adds to a list.
    bool une_fois = false;  // given twice, an error
};

// A number of the command line: a whole number from 0 up; `quoi` says what for in the messages
// ("--limite attend un nombre entier positif ou nul").
std::int64_t lire_nombre(const std::string& texte, const std::string& attend,
                         const std::string& trop_grand) {
    const auto nombre = nombres::lire_entier(texte);
    // Falls through both for text that is not a number and for a negative one, so the tests below
    // must tell which message fits.
    if (nombre && *nombre >= 0) return *nombre;
    // Well-formed and positive, but beyond 64 bits.
    const auto propre = nombres::sans_espaces(texte);
    // The form is tested first, so front() is reached just for well-formed text.
    // "99999999999999999999" gets the too-large message; "-3" parses but is negative, so it gets
    // the general one.
    if (nombres::forme_entiere(texte) && propre.front() != '-')
        throw ErreurUsage(trop_grand + " (au plus " + nombres::entier(INT64_MAX) + ").");
    throw ErreurUsage(attend);
}

std::uint64_t lire_limite(const std::string& texte) {
    // The cast cannot change the value, since lire_nombre returns 0 to INT64_MAX. A limit of 0 is
    // accepted and differs from no limit given, which leaves the optional empty.
    return static_cast<std::uint64_t>(lire_nombre(
        texte, "--limite attend un nombre entier positif ou nul, pas \"" + texte + "\".",
        "--limite : \"" + texte + "\" est trop grand"));
}

// "NOM:NIVEAU=N", cut at the last '='; where the ':' falls is left to the document's names.
FixationDemandee lire_fixation(const std::string& texte) {
    // The last '=' is used because a name may contain one: "A=B:6e=2" splits into "A=B:6e" and 2.
    const auto egal = texte.rfind('=');
    // Some ':' must leave a teacher and a level, neither empty.
    const auto deux_points =
        egal == std::string::npos || egal < 2 ? std::string::npos : texte.find(':', 1);
    // The search starts at 1 so the teacher has at least one character, and the level needs one
    // between ':' and '='. "A:=2" has its ':' at 1 and its '=' at 2, so it is refused. A ':' found
    // after the '=' fails the same test. The first ':' leaves the most room for a level, so if it
    // fails, later ones would too.
    if (deux_points == std::string::npos || deux_points + 1 >= egal)
        throw ErreurUsage("--fixer attend NOM:NIVEAU=N, pas \"" + texte + "\".");
    const std::int64_t groupes = lire_nombre(
        texte.substr(egal + 1),
        "--fixer attend un nombre de groupes entier positif ou nul, pas \"" + texte + "\".",
        "--fixer : le nombre de groupes de \"" + texte + "\" est trop grand");
    // The full text is kept beside the cut part so that lire_fixations can quote what was typed.
    return {texte, texte.substr(0, egal), groupes};
}

// "C1[,C2[,C3]]": each criterion once, three at most.
std::vector<moteur::Tri> lire_criteres(const std::string& texte) {
    std::vector<moteur::Tri> criteres;
    std::size_t debut = 0;
    while (true) {
        const auto virgule = texte.find(',', debut);
        // On the last name virgule is npos, and the huge length is clamped by substr to the end of
        // the text. After a trailing comma debut equals the size, which substr still accepts,
        // giving an empty name.
        const std::string nom = texte.substr(debut, virgule - debut);
        const auto tri = moteur::tri_nomme(nom);
        if (!tri)
            throw ErreurUsage(
                "--trier attend niveaux, equilibre, voeux ou continuite, séparés par des "
                "virgules, pas \"" +
                texte + "\".");
        // The order of the list is the order of priority in the sort, so a repeated criterion
        // could not break any further tie.
        if (std::find(criteres.begin(), criteres.end(), *tri) != criteres.end())
            throw ErreurUsage("--trier : le critère " + nom + " est donné deux fois.");
        criteres.push_back(*tri);
        if (virgule == std::string::npos) break;
        debut = virgule + 1;
    }
    // Checked after the loop, so an unknown or repeated name is reported before an excess of
    // criteria. Four different valid names pass the loop and stop here.
    if (criteres.size() > moteur::NB_CRITERES_MAX)
        throw ErreurUsage("--trier prend au plus " + std::to_string(moteur::NB_CRITERES_MAX) +
                          " critères, pas \"" + texte + "\".");
    return criteres;
}

const std::vector<Option>& options_resoudre() {
    // Built once, on the first call, and not modified afterwards: lire_options_resoudre keeps
    // pointers to its entries and compares them.
    static const std::vector<Option> options = {
        {"--json", nullptr,
         "écrit un seul objet JSON {\"nombre_solutions\": N, \"solutions\": [...]} ;\n"
         "                        nombre exact hors de portée : N vaut null et\n"
         "                        \"estimation_nombre_solutions\" en donne une estimation",
         [](OptionsResoudre& o, const std::string&) { o.json = true; }},
        {"--limite", "N",
         "n'écrit que les N premières solutions (par défaut : 5 en texte, 1 en PDF, toutes en "
         "JSON)",
         [](OptionsResoudre& o, const std::string& v) { o.limite = lire_limite(v); }},
        {"--texte", "RAPPORT.txt", "écrit aussi le rapport texte de la recherche dans RAPPORT.txt",
         [](OptionsResoudre& o, const std::string& v) { o.texte = v; }},
        {"--csv", "RAPPORT.csv", "écrit aussi le rapport CSV de la recherche dans RAPPORT.csv",
         [](OptionsResoudre& o, const std::string& v) { o.csv = v; }},
        {"--pdf", "FICHIER.pdf",
         "écrit aussi les premières solutions dans FICHIER.pdf, une par page",
         [](OptionsResoudre& o, const std::string& v) { o.pdf = v; }},
        {"--xlsx", "FICHIER.xlsx",
         "écrit aussi le classeur de la vue dans FICHIER.xlsx : la première\n"
         "                        solution, les répartitions retenues du document et la synthèse",
         [](OptionsResoudre& o, const std::string& v) { o.xlsx = v; }},
        {"--expliquer", nullptr,
         "sans solution, dit pourquoi et quels changements en donneraient,\n"
         "                        un seul, sinon deux à la fois (objet \"explication\" en\n"
         "                        JSON). Le retrait d'un nombre fixé n'est pas listé quand\n"
         "                        il donne autant de solutions que « Fixe » décoché",
         [](OptionsResoudre& o, const std::string&) { o.expliquer = true; }},
        {"--fixer", "NOM:NIVEAU=N",
         "ne garde que les solutions où l'enseignant NOM a N groupes\n"
         "                        du niveau NIVEAU ; répétable, chaque fixation compte (deux\n"
         "                        nombres pour le même enseignant et niveau : aucune\n"
         "                        solution). La valeur est coupée au dernier « = », puis au\n"
         "                        « : » qui laisse un enseignant et un niveau du document\n"
         "                        (refusée quand deux coupes le font)",
         [](OptionsResoudre& o, const std::string& v) { o.fixations.push_back(lire_fixation(v)); }},
        {"--synthese", nullptr,
         "écrit aussi, par enseignant et niveau, le nombre de solutions\n"
         "                        pour chaque nombre de groupes (objet \"synthese\" en JSON,\n"
         "                        tableau en texte) ; nombre exact hors de portée : les\n"
         "                        nombres de groupes trouvés ({\"valeurs\", \"determine\"})",
         [](OptionsResoudre& o, const std::string&) { o.synthese = true; }},
        {"--trier", "C1[,C2[,C3]]",
         "range les solutions par critères croissants, le deuxième\n"
         "                        départageant les égalités du premier, et ainsi de suite :\n"
         "                        niveaux : moins de niveaux par enseignant ;\n"
         "                        equilibre : heures supplémentaires les mieux réparties ;\n"
         "                        voeux : au plus près des vœux du document (\"voeux\") ;\n"
         "                        continuite : au plus près de la référence (--reference) ;\n"
         "                        à égalité, dans l'ordre de recherche. En JSON, \"criteres\"\n"
         "                        donne la valeur de chaque solution écrite (une liste de\n"
         "                        valeurs par solution avec plusieurs critères) et\n"
         "                        \"meilleurs\" les meilleures valeurs et leur nombre de\n"
         "                        solutions",
         [](OptionsResoudre& o, const std::string& v) { o.criteres = lire_criteres(v); }, true},
        {"--reference", "FICHIER",
         "la répartition de référence du critère continuite : un\n"
         "                        document de préférences (sa première répartition retenue,\n"
         "                        ou FICHIER.json#NOM pour celle nommée NOM), un rapport CSV\n"
         "                        (sa première solution) ou une répartition JSON\n"
         "                        {\"NOM\": {\"NIVEAU\": n, ...}, ...}",
         [](OptionsResoudre& o, const std::string& v) { o.reference = v; }, true},
        {"--exact", nullptr,
         "attend le nombre exact de solutions autant que la limite de\n"
         "                        calcul le permet. Sans --exact, au-delà d'environ une\n"
         "                        seconde de calcul, les solutions viennent d'une recherche\n"
         "                        en profondeur et leur nombre d'une estimation ; --trier\n"
         "                        et --expliquer sont alors refusés",
         [](OptionsResoudre& o, const std::string&) { o.exact = true; }},
    };
    return options;
}

}  // namespace

OptionsResoudre lire_options_resoudre(const std::vector<std::string>& arguments) {
    OptionsResoudre options;
    bool fichier_donne = false;
    // Entries already met, in order, consulted for the options that may be given once.
    std::vector<const Option*> donnees;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A word that does not start with "--" is the file, including one with a single dash such
        // as "-x". A bare "--" goes on as an option and is refused as unknown.
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            if (fichier_donne)
                throw ErreurUsage("un seul fichier est attendu (en trop : \"" + argument + "\").");
            options.fichier = argument;
            fichier_donne = true;
            continue;
        }
        // "--nom valeur" or "--nom=valeur".
        const auto egal = argument.find('=');
        // The cut is at the first '=', so the value may hold others: "--fixer=A:6e=2" gives
        // "--fixer" and "A:6e=2". Without '=', egal is npos and the whole word is the name.
        const std::string nom = argument.substr(0, egal);
        const Option* option = nullptr;
        for (const auto& o : options_resoudre())
            if (nom == o.nom) option = &o;
        if (!option) throw ErreurUsage("option inconnue : \"" + nom + "\".");
        // Comparing addresses is enough, as each name has one entry in the static table.
        if (option->une_fois && std::find(donnees.begin(), donnees.end(), option) != donnees.end())
            throw ErreurUsage(nom + " ne peut être donnée qu'une fois.");
        donnees.push_back(option);
        std::string valeur;
        if (option->valeur) {
            if (egal != std::string::npos) {
                valeur = argument.substr(egal + 1);
            } else {
                if (i + 1 == arguments.size())
                    throw ErreurUsage(nom + " attend une valeur (" + option->valeur + ").");
                // The next word is taken as it is, even if it starts with "--". Advancing i here
                // keeps the loop from reading it again as a file or an option.
                valeur = arguments[++i];
            }
        } else if (egal != std::string::npos) {
            throw ErreurUsage(nom + " ne prend pas de valeur.");
        }
        // Applied in command-line order, so for --limite given twice the last value stays, while
        // pins pile up in the order typed.
        option->appliquer(options, valeur);
    }
    // Tested after the loop because the file may come before, between or after the options.
    if (!fichier_donne) throw ErreurUsage("le fichier de préférences manque.");
    return options;
}

std::vector<moteur::Fixation> lire_fixations(const std::vector<FixationDemandee>& demandees,
                                             const std::vector<std::string>& enseignants,
                                             const std::vector<std::string>& niveaux) {
    // Names must match exactly, character for character.
    const auto connu = [](const std::vector<std::string>& noms, const std::string& nom) {
        return std::find(noms.begin(), noms.end(), nom) != noms.end();
    };
    std::vector<moteur::Fixation> fixations;
    for (const auto& d : demandees) {
        const std::string& tete = d.enseignant_niveau;
        std::vector<moteur::Fixation> lectures;
        // Tries each ':' with at least one character on both sides. "A:B:6e" is tried as "A" with
        // "B:6e", then as "A:B" with "6e", and a cut counts when both halves are known.
        for (auto p = tete.find(':', 1); p != std::string::npos && p + 1 < tete.size();
             p = tete.find(':', p + 1))
            if (connu(enseignants, tete.substr(0, p)) && connu(niveaux, tete.substr(p + 1)))
                lectures.push_back({tete.substr(0, p), tete.substr(p + 1), d.groupes});
        // No reading is preferred over another: with teachers "A" and "A:B" and levels "6e" and
        // "B:6e", the text "A:B:6e" fits twice and is refused, quoting the readings.
        if (lectures.size() > 1) {
            std::string texte;
            for (const auto& l : lectures)
                texte += std::string(texte.empty() ? "" : " ou ") + "enseignant " +
                         moteur::entre_guillemets(l.enseignant) + " et niveau " +
                         moteur::entre_guillemets(l.niveau);
            throw ErreurUsage("--fixer : \"" + d.texte + "\" se lit de deux façons : " + texte +
                              ".");
        }
        if (lectures.empty()) {
            // Read at the last ':', the reading a level without ':' gives.
            const auto p = tete.rfind(':');
            // A ':' exists here, since lire_fixation rejects a pin without one. As no cut matched,
            // a known teacher means the level is the unknown half, hence the second throw without
            // a test.
            const std::string enseignant = tete.substr(0, p), niveau = tete.substr(p + 1);
            if (!connu(enseignants, enseignant))
                throw ErreurUsage(
                    "--fixer : enseignant inconnu : " + moteur::entre_guillemets(enseignant) + ".");
            throw ErreurUsage("--fixer : niveau inconnu : " + moteur::entre_guillemets(niveau) +
                              ".");
        }
        // One reading is left at this point. Pins that differ just in their number of groups are
        // both kept, and together they allow no solution.
        if (std::find(fixations.begin(), fixations.end(), lectures[0]) == fixations.end())
            fixations.push_back(lectures[0]);
    }
    return fixations;
}

std::string texte_usage() {
    std::string texte =
        "Utilisation : horalis-cli resoudre FICHIER.json [options]\n"
        "\n"
        "Charge le document de préférences FICHIER.json comme le fait l'application, lance la\n"
        "recherche de toutes les répartitions et écrit le nombre de solutions et les premières.\n"
        "\n"
        "Options :\n";
    for (const auto& o : options_resoudre()) {
        std::string gauche = std::string(o.nom) + (o.valeur ? std::string(" ") + o.valeur : "");
        // Pads to 22 characters, or to two spaces past a longer text. With the two-space indent
        // the help starts at column 24; the longest entry today, "--trier C1[,C2[,C3]]", has 20
        // characters and fits exactly.
        gauche.resize(std::max<std::size_t>(gauche.size() + 2, 22), ' ');
        texte += "  " + gauche + o.aide + "\n";
    }
    // These codes repeat the values of CodeSortie and must change with them.
    texte +=
        "\n"
        "Codes de sortie : 0 recherche effectuée (même sans solution), 1 échec (chargement,\n"
        "heures incompatibles, saisie illisible, tri ou explication d'un nombre de solutions\n"
        "hors de portée), 2 ligne de commande incorrecte.\n";
    return texte;
}

}  // namespace cli
