// horalis-bench-entrees: hostile documents of every shape, up to the size limit, each read and
// prepared as horalis-cli does (read, load, rows of the grid, hours rule, search inputs) and,
// for those that get so far, searched; each in a child process of its own. Every one must be
// loaded or refused within 2 s, and refused within 1 GB.
//
//   horalis-bench-entrees [DOSSIER]   (documents written to DOSSIER, by default /tmp)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/ouverture_recherche.h"
#include "document/preferences.h"
#include "enfant.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"

namespace fs = std::filesystem;
using banc::Horloge;

namespace {

constexpr std::size_t LIMITE = document::TAILLE_MAX;

// A text of at most the size limit, made of `debut`, then `motif(i)` for i = 0, 1... as long as
// it fits with `fin`.
std::string jusqu_a_la_limite(const std::string& debut,
                              const std::function<std::string(std::size_t)>& motif,
                              const std::string& fin, std::size_t limite = LIMITE) {
    std::string texte = debut;
    for (std::size_t i = 0;; ++i) {
        std::string suivant = i ? "," : "";
        suivant += motif(i);
        if (texte.size() + suivant.size() + fin.size() > limite) break;
        texte += suivant;
    }
    return texte + fin;
}

// Pieces put end to end (GCC 12 warns wrongly on "a" + std::string in these loops).
std::string bout_a_bout(std::initializer_list<std::string_view> morceaux) {
    std::string texte;
    for (std::string_view m : morceaux) texte += m;
    return texte;
}

std::string nom(std::size_t i) { return bout_a_bout({"\"E", std::to_string(i), "\""}); }

// The names of the first `n` teachers, comma-separated.
std::string noms(std::size_t n) {
    std::string texte;
    for (std::size_t i = 0; i < n; ++i) texte += bout_a_bout({i ? "," : "", nom(i)});
    return texte;
}

std::string niveaux(int n, const char* heures, int groupes, int max) {
    std::string texte = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) texte += ",";
        texte += R"({"nom": "N)" + std::to_string(i) + R"(", "heures": )" + heures +
                 R"(, "groupes": )" + std::to_string(groupes) + R"(, "max_par_enseignant": )" +
                 std::to_string(max) + "}";
    }
    return texte + "]";
}

struct Cas {
    const char* quoi;
    std::function<std::string()> texte;  // empty for a path given as is
    const char* chemin = nullptr;
    bool chercher = true;  // false: prepared only (the count's own limits are measured apart)
};

std::vector<Cas> cas() {
    return {
        {"objet de 1,3 million de clés",
         [] {
             return jusqu_a_la_limite(
                 "{",
                 [](std::size_t i) {
                     return bout_a_bout({"\"", std::to_string(i), "\":0"});
                 },
                 "}");
         }},
        {"mêmes clés répétées",
         [] {
             return jusqu_a_la_limite(
                 "{",
                 [](std::size_t i) {
                     return bout_a_bout({"\"k", std::to_string(i % 1000), "\":0"});
                 },
                 "}");
         }},
        {"liste de 1,5 million d'enseignants",
         [] { return jusqu_a_la_limite(R"({"enseignants_liste": [)", nom, "]}"); }},
        {"1000 enseignants, 1 million d'entrées",
         [] {
             return jusqu_a_la_limite(
                 bout_a_bout({R"({"niveaux": )", niveaux(1, "1.0", 1000, 1),
                              R"(, "enseignants_liste": [)", noms(1000), R"(], "enseignants": {)"}),
                 [](std::size_t i) {
                     return bout_a_bout({nom(i), R"(:{"hp":"1"})"});
                 },
                 "}}");
         }},
        {"1000 enseignants sur 100 niveaux",
         [] {
             std::string texte =
                 bout_a_bout({R"({"niveaux": )", niveaux(100, "1.0", 1, 1),
                              R"(, "enseignants_liste": [)", noms(1000), R"(], "enseignants": {)"});
             for (std::size_t i = 0; i < 1000; ++i)
                 texte += bout_a_bout({i ? "," : "", nom(i), R"(:{"hp":"0","hsa":"1"})"});
             return texte + "}}";
         },
         nullptr, false},
        {"un enseignant, 1 million de niveaux dans sa grille",
         [] {
             return jusqu_a_la_limite(
                 R"({"niveaux": )" + niveaux(100, "1.0", 1, 1) +
                     R"(, "enseignants_liste": ["A"], "enseignants": {"A": {"niveaux": {)",
                 [](std::size_t i) { return "\"N" + std::to_string(i) + R"(":{"max":"1"})"; },
                 "}}}}");
         }},
        {"imbrication à 64 niveaux, répétée",
         [] {
             const std::string bloc = std::string(63, '[') + "1" + std::string(63, ']');
             return jusqu_a_la_limite(
                 "[", [&](std::size_t) { return bloc; }, "]");
         }},
        {"texte de 16 Mo", [] { return "{\"x\": \"" + std::string(LIMITE - 10, 'x') + "\"}"; }},
        {"2 millions de nombres",
         [] {
             return jusqu_a_la_limite(
                 "[", [](std::size_t i) { return std::to_string(i % 10) + ".5"; }, "]");
         }},
        {"contenu après un NUL",
         [] { return std::string("{}\0", 3) + std::string(LIMITE - 3, 'x'); }},
        {"/dev/zero", nullptr, "/dev/zero"},
        // Many one-hour levels that any teacher may take once: countless assignments.
        {"100 niveaux d'une heure, 3 enseignants",
         [] {
             return R"({"niveaux": )" + niveaux(100, "1.0", 1, 1) +
                    R"(, "nb_niveaux_max_global": 100, "enseignants_liste": ["A", "B", "C"],
                 "enseignants": {"A": {"hp": "30", "hsa": "10"}, "B": {"hp": "30", "hsa": "10"},
                                 "C": {"hp": "20", "hsa": "0"}}})";
         }},
    };
}

// Prepares the document as horalis-cli does, then searches when nothing refused it (and
// `chercher`): "message|secondes".
std::string essayer(const fs::path& chemin, bool chercher) {
    std::string message = "chargé";
    const auto t0 = Horloge::now();
    try {
        const document::RechercheDocument r = document::ouvrir_pour_recherche(chemin);
        message = "préparé pour la recherche";
        if (chercher) {
            const auto liste =
                moteur::rechercher_solutions(r.entrees.contraintes, r.entrees.niveaux_souhaites,
                                             r.entrees.nb_niveaux_max, r.enseignants);
            message = nombres::entier(liste.size()) + " solution(s)";
        }
    } catch (const moteur::Erreur& erreur) {
        message = erreur.what();
    }
    const double duree = banc::secondes(Horloge::now() - t0);
    // Cut at a character's start, never inside one.
    if (message.size() > 90) {
        std::size_t coupe = 87;
        while (coupe > 0 && (static_cast<unsigned char>(message[coupe]) & 0xC0) == 0x80) --coupe;
        message = message.substr(0, coupe) + "...";
    }
    for (char& c : message)
        if (c == '|' || c == '\n') c = ' ';
    return message + "|" + std::to_string(duree);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path dossier = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::cout << "| Document | Taille | Issue | Temps | Mémoire max |\n|---|---:|---|---:|---:|\n";
    for (const Cas& c : cas()) {
        fs::path chemin = c.chemin ? fs::path(c.chemin) : dossier / "horalis-entree.json";
        std::size_t taille = 0;
        if (c.texte) {
            const std::string texte = c.texte();
            taille = texte.size();
            std::ofstream(chemin, std::ios::binary) << texte;
        }
        const banc::Enfant e =
            banc::dans_un_enfant([&] { return essayer(chemin, c.chercher); }, 60);
        const auto barre = e.ligne.rfind('|');
        const std::string issue = e.reussi && barre != std::string::npos ? e.ligne.substr(0, barre)
                                                                         : "échec : " + e.ligne;
        char temps[32] = "-";
        if (e.reussi && barre != std::string::npos)
            std::snprintf(temps, sizeof temps, "%.2f s", std::stod(e.ligne.substr(barre + 1)));
        std::cout << "| " << c.quoi << " | "
                  << (c.texte ? std::to_string(taille / 1000) + " ko" : std::string("sans fin"))
                  << " | " << issue << " | " << temps << " | " << e.memoire_ko / 1024 << " Mo |"
                  << std::endl;
        if (c.texte) fs::remove(chemin);
    }
}
