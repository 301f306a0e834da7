#include "cli/arguments.h"

#include <functional>

#include "moteur/nombres.h"
#include "moteur/noms_tri.h"

namespace cli {

namespace {

// One option of `resoudre`: its name, whether it takes a value, what it sets, and its line of
// the usage text. Adding an option is adding one entry.
struct Option {
    const char* nom;
    const char* valeur;  // name of the value in the usage text; nullptr for a flag
    const char* aide;
    std::function<void(OptionsResoudre&, const std::string&)> appliquer;
};

std::uint64_t lire_limite(const std::string& texte) {
    const auto nombre = nombres::lire_entier(texte);
    if (!nombre || *nombre < 0)
        throw ErreurUsage("--limite attend un nombre entier positif ou nul, pas \"" + texte +
                          "\".");
    return static_cast<std::uint64_t>(*nombre);
}

// "NOM:NIVEAU=N", cut at the last '=' and then at the last ':', so that a teacher's name may
// hold both characters.
moteur::Fixation lire_fixation(const std::string& texte) {
    const auto egal = texte.rfind('=');
    const auto deux_points = egal == std::string::npos ? egal : texte.rfind(':', egal);
    if (deux_points == std::string::npos || deux_points == 0 || deux_points + 1 == egal)
        throw ErreurUsage("--fixer attend NOM:NIVEAU=N, pas \"" + texte + "\".");
    const auto groupes = nombres::lire_entier(texte.substr(egal + 1));
    if (!groupes || *groupes < 0)
        throw ErreurUsage("--fixer attend un nombre de groupes entier positif ou nul, pas \"" +
                          texte + "\".");
    return {texte.substr(0, deux_points), texte.substr(deux_points + 1, egal - deux_points - 1),
            *groupes};
}

moteur::Tri lire_tri(const std::string& texte) {
    if (const auto tri = moteur::tri_nomme(texte)) return *tri;
    throw ErreurUsage("--trier attend niveaux ou equilibre, pas \"" + texte + "\".");
}

const std::vector<Option>& options_resoudre() {
    static const std::vector<Option> options = {
        {"--json", nullptr,
         "écrit un seul objet JSON {\"nombre_solutions\": N, \"solutions\": [...]}",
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
         "sans solution, dit pourquoi et quels changements isolés en donneraient",
         [](OptionsResoudre& o, const std::string&) { o.expliquer = true; }},
        {"--fixer", "NOM:NIVEAU=N",
         "ne garde que les solutions où l'enseignant NOM a N groupes\n"
         "                        du niveau NIVEAU ; répétable. La valeur est coupée au dernier\n"
         "                        « = » puis au dernier « : » : un nom d'enseignant peut\n"
         "                        contenir « : » et « = », un niveau « = » seulement",
         [](OptionsResoudre& o, const std::string& v) { o.fixations.push_back(lire_fixation(v)); }},
        {"--synthese", nullptr,
         "écrit aussi, par enseignant et niveau, le nombre de solutions\n"
         "                        pour chaque nombre de groupes (objet \"synthese\" en JSON,\n"
         "                        tableau en texte)",
         [](OptionsResoudre& o, const std::string&) { o.synthese = true; }},
        {"--trier", "niveaux|equilibre",
         "range les solutions par critère croissant :\n"
         "                        niveaux : moins de niveaux par enseignant ;\n"
         "                        equilibre : heures supplémentaires les mieux réparties ;\n"
         "                        à égalité, dans l'ordre de recherche. En JSON, \"criteres\"\n"
         "                        donne la valeur de chaque solution écrite",
         [](OptionsResoudre& o, const std::string& v) { o.tri = lire_tri(v); }},
    };
    return options;
}

}  // namespace

OptionsResoudre lire_options_resoudre(const std::vector<std::string>& arguments) {
    OptionsResoudre options;
    bool fichier_donne = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            if (fichier_donne)
                throw ErreurUsage("un seul fichier est attendu (en trop : \"" + argument + "\").");
            options.fichier = argument;
            fichier_donne = true;
            continue;
        }
        // "--nom valeur" or "--nom=valeur".
        const auto egal = argument.find('=');
        const std::string nom = argument.substr(0, egal);
        const Option* option = nullptr;
        for (const auto& o : options_resoudre())
            if (nom == o.nom) option = &o;
        if (!option) throw ErreurUsage("option inconnue : \"" + nom + "\".");
        std::string valeur;
        if (option->valeur) {
            if (egal != std::string::npos) {
                valeur = argument.substr(egal + 1);
            } else {
                if (i + 1 == arguments.size())
                    throw ErreurUsage(nom + " attend une valeur (" + option->valeur + ").");
                valeur = arguments[++i];
            }
        } else if (egal != std::string::npos) {
            throw ErreurUsage(nom + " ne prend pas de valeur.");
        }
        option->appliquer(options, valeur);
    }
    if (!fichier_donne) throw ErreurUsage("le fichier de préférences manque.");
    return options;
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
        gauche.resize(std::max<std::size_t>(gauche.size() + 2, 22), ' ');
        texte += "  " + gauche + o.aide + "\n";
    }
    texte +=
        "\n"
        "Codes de sortie : 0 recherche effectuée (même sans solution), 1 échec (chargement,\n"
        "heures incompatibles, saisie illisible), 2 ligne de commande incorrecte.\n";
    return texte;
}

}  // namespace cli
