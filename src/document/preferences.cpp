/*
 * Turns preference files into JSON values and back, with French messages for what goes wrong.
 * Reading has two stages: the bytes are fetched under a size limit, then parsed under a depth
 * limit, and lire_fichier chains the two. A parse failure arrives as a position and a technical
 * description, which become a line, a column and a French sentence in a moteur::Erreur. Writing
 * builds the complete text before the atomic writer is called, so a value that cannot be encoded
 * fails before the file is touched.
 */
#include "document/preferences.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/analyse_json.h"
#include "document/descripteur.h"
#include "document/ecriture_atomique.h"
#include "export/colonnes.h"
#include "moteur/erreur.h"

namespace document {

namespace {

// Shared by two cases that must read the same to the user: the parser finding more text after a
// complete document, and a NUL byte standing there.
constexpr const char* CONTENU_EN_TROP = "contenu inattendu après la fin du document";

// Line and column (from 1) of a byte offset, for parse errors a user can find in an editor.
std::pair<std::size_t, std::size_t> ligne_colonne(std::string_view texte, std::size_t position) {
    const std::string_view avant = texte.substr(0, position);
    const std::size_t ligne =
        1 + static_cast<std::size_t>(std::count(avant.begin(), avant.end(), '\n'));
    const std::size_t dernier_saut = avant.rfind('\n');
    // Without a line break before the position, the line starts at offset 0. For "{\n  x" and
    // position 4, one break is counted, so the line is 2; the break is at offset 1, the line
    // starts at 2, and the two spaces before the x give column 3.
    const std::size_t debut_ligne = dernier_saut == std::string_view::npos ? 0 : dernier_saut + 1;
    return {ligne, 1 + rapports::nb_caracteres(avant.substr(debut_ligne))};
}

// The French text of a parser's description.
std::string message_analyse(const std::string& technique) {
    // "unexpected end of input": the text stops inside the document; "expected end of input":
    // the document is complete and something follows it.
    if (technique.find("unexpected end of input") != std::string::npos ||
        technique.find("missing closing quote") != std::string::npos)
        return "le fichier s'arrête avant la fin du document";
    // This test must stay after the one above: "unexpected end of input" contains "expected end of
    // input", so in the other order a truncated file would be reported as having extra content.
    if (technique.find("expected end of input") != std::string::npos) return CONTENU_EN_TROP;
    // Tested before "invalid string", so that a description mentioning both gets the more precise
    // message.
    if (technique.find("UTF-8") != std::string::npos) return "texte qui n'est pas en UTF-8 valide";
    if (technique.find("invalid string") != std::string::npos) return "texte mal formé";
    if (technique.find("number") != std::string::npos) return "nombre mal formé";
    return "caractère ou valeur inattendu";
}

// The position is a byte offset into the same text that is passed here. Being noreturn, it can end
// a branch of analyser without a return value.
[[noreturn]] void refuser(std::string_view texte, std::size_t position,
                          const std::string& message) {
    const auto [ligne, colonne] = ligne_colonne(texte, position);
    throw moteur::Erreur("JSON invalide (ligne " + std::to_string(ligne) + ", colonne " +
                         std::to_string(colonne) + ") : " + message);
}

}  // namespace

Valeur analyser(std::string_view texte) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The mark is removed before anything is measured, so reported columns do not count it.
    if (texte.substr(0, bom.size()) == bom) texte.remove_prefix(bom.size());
    // The parser takes a NUL byte for the end of the text: what stands before it is read
    // alone, and the NUL is then refused as what it is, never ignored with what follows.
    const std::size_t nul = texte.find('\0');
    // Without a NUL, find returns npos and substr then takes the whole text.
    const std::string_view lu = texte.substr(0, nul);
    Valeur document;
    EchecAnalyse echec;
    // Copying and writing a value recurse over its nesting: absurd depths are refused.
    if (analyser_json(lu, PROFONDEUR_MAX, document, echec)) {
        if (nul != std::string_view::npos) refuser(texte, nul, CONTENU_EN_TROP);
        return document;
    }
    // A failure before the NUL is an ordinary syntax error and is reported at its own place
    // further down. From the NUL onwards the failure comes from the cut, so the NUL itself is
    // blamed.
    if (nul != std::string_view::npos && echec.position >= nul) {
        // A string left open by the cut means that the NUL stood inside a text value, which gets
        // its own message.
        const bool dans_un_texte =
            echec.description.find("missing closing quote") != std::string::npos;
        refuser(texte, nul, dans_un_texte ? "texte mal formé" : "caractère ou valeur inattendu");
    }
    refuser(texte, echec.position, message_analyse(echec.description));
}

std::string lire_texte(const std::filesystem::path& chemin) {
    // The errno value is passed as an argument, so it is read before building the message can
    // change it.
    const auto impossible = [&chemin](int numero) {
        return moteur::Erreur("Impossible de lire le fichier " + chemin.string() + " : " +
                              raison_echec_lecture({numero, std::generic_category()}));
    };
    const Descripteur fichier(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fichier.ouvert()) throw impossible(errno);
    const int fd = fichier.get();
    struct stat etat {};
    if (::fstat(fd, &etat) != 0) throw impossible(errno);
    // Opening a folder read-only succeeds and only the later read would fail, so folders are
    // caught here with a clearer message.
    if (S_ISDIR(etat.st_mode))
        throw moteur::Erreur(chemin.string() + " est un dossier, pas un fichier");
    // Only a regular file's size is meaningful here; pipes and devices are left to the limit in
    // the loop. The figure shown is in whole megabytes, rounded down: 17 900 000 bytes gives 17.
    if (S_ISREG(etat.st_mode) && static_cast<std::uintmax_t>(etat.st_size) > TAILLE_MAX)
        throw moteur::Erreur("Fichier trop volumineux (" +
                             std::to_string(static_cast<std::uintmax_t>(etat.st_size) / 1'000'000) +
                             " Mo) : un fichier de préférences fait quelques kilo-octets");
    // Whatever the source (a pipe, a device, a file that grows), never more than the limit
    // and one byte, which tells that the limit is passed.
    std::string contenu;
    std::size_t lus = 0;
    while (lus <= TAILLE_MAX) {
        // The buffer is 65536 bytes at first, then twice what has been read, capped at one byte
        // past the limit. It is always larger than `lus`, so bytes already read survive the resize
        // and read never gets a zero length: a result of 0 can only mean the end.
        contenu.resize(
            std::min<std::size_t>(TAILLE_MAX + 1, std::max<std::size_t>(2 * lus, 65536)));
        const ssize_t n = ::read(fd, contenu.data() + lus, contenu.size() - lus);
        if (n < 0) {
            // A signal interrupted the read before any byte arrived; `lus` is unchanged and the
            // same read is tried again.
            if (errno == EINTR) continue;
            throw impossible(errno);
        }
        if (n == 0) break;
        lus += static_cast<std::size_t>(n);
    }
    // Drops the unused end of the buffer, which resize had filled with zero bytes.
    contenu.resize(lus);
    if (lus > TAILLE_MAX)
        throw moteur::Erreur("Fichier trop volumineux (plus de " +
                             std::to_string(TAILLE_MAX / 1'000'000) +
                             " Mo) : un fichier de préférences fait quelques kilo-octets");
    return contenu;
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
    ecrire_atomiquement(chemin, texte_document(document));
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
    // Present even when empty: est_document in reference.cpp recognises a preferences document by
    // this key, or by "niveaux" being an array.
    document["enseignants_liste"] = Valeur::array();
    document["etablissement"] = "";
    document["matiere"] = "";
    return document;
}

std::vector<std::filesystem::path> chemins_demarrage(
    const std::filesystem::path& dossier_application, const std::filesystem::path& dossier_courant,
    const std::filesystem::path& dossier_personnel) {
    std::vector<std::filesystem::path> chemins;
    // The folder is the outer loop, so both names are listed for one folder before the next folder
    // begins. Nothing checks here that the files exist.
    for (const auto& dossier : {dossier_application, dossier_courant, dossier_personnel})
        for (const char* nom : {"preferences_defaut.json", "preferences.json"})
            chemins.push_back(dossier / nom);
    return chemins;
}

// A path that ends with a separator has no last component and gives an empty text.
std::string nom_fichier(const std::filesystem::path& chemin) { return chemin.filename().string(); }

}  // namespace document
