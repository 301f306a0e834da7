#include "document/preferences.h"

#include <fstream>
#include <sstream>

#include "document/ecriture_atomique.h"
#include "moteur/erreur.h"

namespace document {

namespace {

// Line and column (from 1) of a byte offset, for parse errors a user can find in an editor.
std::pair<std::size_t, std::size_t> ligne_colonne(std::string_view texte, std::size_t position) {
    std::size_t ligne = 1, colonne = 1;
    for (std::size_t i = 0; i < position && i < texte.size(); ++i) {
        if (texte[i] == '\n') {
            ++ligne;
            colonne = 1;
        } else if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80) {
            ++colonne;
        }
    }
    return {ligne, colonne};
}

}  // namespace

Valeur analyser(std::string_view texte) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (texte.substr(0, bom.size()) == bom) texte.remove_prefix(bom.size());
    // Copying and writing a value recurse over its nesting: refuse absurd depths up front.
    const Valeur::parser_callback_t limite = [](int profondeur, Valeur::parse_event_t, Valeur&) {
        if (profondeur > PROFONDEUR_MAX)
            throw moteur::Erreur("Document trop profondément imbriqué (plus de " +
                                 std::to_string(PROFONDEUR_MAX) + " niveaux)");
        return true;
    };
    try {
        return Valeur::parse(texte, limite);
    } catch (const nlohmann::json::parse_error& erreur) {
        // byte is the 1-based position of the character that stopped the parser.
        const std::size_t position = erreur.byte > 0 ? erreur.byte - 1 : 0;
        const auto [ligne, colonne] = ligne_colonne(texte, position);
        const std::string technique = erreur.what();
        std::string message = "caractère ou valeur inattendu";
        if (technique.find("end of input") != std::string::npos ||
            technique.find("missing closing quote") != std::string::npos)
            message = "le fichier s'arrête avant la fin du document";
        else if (technique.find("UTF-8") != std::string::npos)
            message = "texte qui n'est pas en UTF-8 valide";
        else if (technique.find("invalid string") != std::string::npos)
            message = "texte mal formé";
        else if (technique.find("number") != std::string::npos)
            message = "nombre mal formé";
        throw moteur::Erreur("JSON invalide (ligne " + std::to_string(ligne) + ", colonne " +
                             std::to_string(colonne) + ") : " + message);
    } catch (const nlohmann::json::exception& erreur) {
        throw moteur::Erreur(std::string("JSON invalide : ") + erreur.what());
    }
}

std::string lire_texte(const std::filesystem::path& chemin) {
    std::error_code code;
    if (std::filesystem::is_directory(chemin, code))
        throw moteur::Erreur(chemin.string() + " est un dossier, pas un fichier");
    const auto taille = std::filesystem::file_size(chemin, code);
    if (!code && taille > TAILLE_MAX)
        throw moteur::Erreur("Fichier trop volumineux (" + std::to_string(taille / 1'000'000) +
                             " Mo) : un fichier de préférences fait quelques kilo-octets");
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux) throw moteur::Erreur("Impossible de lire le fichier " + chemin.string());
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    if (flux.bad()) throw moteur::Erreur("Impossible de lire le fichier " + chemin.string());
    return std::move(contenu).str();
}

Valeur lire_fichier(const std::filesystem::path& chemin) { return analyser(lire_texte(chemin)); }

std::string texte_document(const Valeur& document) {
    try {
        return document.dump(4, ' ', false, Valeur::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        throw moteur::Erreur("Le document contient un texte qui n'est pas en UTF-8 valide");
    }
}

void ecrire_fichier(const std::filesystem::path& chemin, const Valeur& document) {
    const std::string texte = texte_document(document);
    ecrire_atomiquement(chemin, [&](std::ostream& flux) { flux << texte; });
}

Valeur document_defaut() {
    Valeur document = Valeur::object();
    document["enseignants"] = Valeur::object();
    Valeur niveaux = Valeur::array();
    struct Ligne {
        const char* nom;
        double heures;
        int groupes;
        int max;
    };
    for (const Ligne& l : {Ligne{"6e", 5.5, 8, 3}, Ligne{"5e", 4.0, 8, 3}, Ligne{"4e", 4.0, 7, 3},
                           Ligne{"3e", 4.0, 7, 2}}) {
        Valeur niveau = Valeur::object();
        niveau["nom"] = l.nom;
        niveau["heures"] = l.heures;
        niveau["groupes"] = l.groupes;
        niveau["max_par_enseignant"] = l.max;
        niveaux.push_back(std::move(niveau));
    }
    document["niveaux"] = std::move(niveaux);
    document["nb_niveaux_max_global"] = 3;
    document["version"] = "2.0";
    document["enseignants_liste"] = Valeur::array();
    document["etablissement"] = "";
    document["matiere"] = "";
    return document;
}

std::vector<std::filesystem::path> chemins_demarrage(
    const std::filesystem::path& dossier_application, const std::filesystem::path& dossier_courant,
    const std::filesystem::path& dossier_personnel) {
    std::vector<std::filesystem::path> chemins;
    for (const auto& dossier : {dossier_application, dossier_courant, dossier_personnel})
        for (const char* nom : {"preferences_defaut.json", "preferences.json"})
            chemins.push_back(dossier / nom);
    return chemins;
}

std::string nom_fichier(const std::filesystem::path& chemin) { return chemin.filename().string(); }

}  // namespace document
