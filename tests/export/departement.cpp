/*
 * Supplies fixed inputs for the report tests and compares what they produce with stored files. The
 * two loaders fill the engine's global state from JSON, while the solutions and constraints are
 * plain values that leave that state alone. Those values refer to teachers and levels by name, so
 * they fit only the department they were built for, and its loader has to run before code that
 * looks the names up in the engine. The comparison goes through the reference reader, or rewrites
 * the stored file when an environment variable asks for it.
 */
#include "departement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "moteur/departement/chargement.h"

namespace essais {

namespace {

std::filesystem::path dossier_references() {
    const char* donnees = std::getenv("HORALIS_DONNEES_TEST");
    if (!donnees) throw std::runtime_error("HORALIS_DONNEES_TEST n'est pas défini");
    return std::filesystem::path(donnees) / "rapports";
}

// getline drops the newline and adds no empty line after a final one: "a\nb\n" and "a\nb" both
// give two lines. A carriage return stays in its line and shows up as a difference.
std::vector<std::string> lignes(const std::string& texte) {
    std::vector<std::string> resultat;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) resultat.push_back(ligne);
    return resultat;
}

}  // namespace

// Years count from 1900 and months from 0, so 2 is March. Day, hour, minute and second have one
// digit, which makes missing zero padding visible. The weekday and the day of the year are left at
// 0, not computed.
std::tm moment_fixe() {
    std::tm m{};
    m.tm_year = 2024 - 1900;
    m.tm_mon = 2;
    m.tm_mday = 5;
    m.tm_hour = 8;
    m.tm_min = 7;
    m.tm_sec = 9;
    return m;
}

// The hours balance: 4 x 4.5 + 3 x 4 + 3 x 4 + 2 x 4.5 = 51, which is also 18 + 17 + 16. The 2
// additional hours of the second teacher are room to spare. Changing a figure here changes the
// reports compared with the stored files.
void charger_petit_departement() {
    moteur::charger_donnees(moteur::Valeur::parse(R"({
        "niveaux": [
            {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 2},
            {"nom": "5e", "heures": 4, "groupes": 3, "max_par_enseignant": 2},
            {"nom": "4e", "heures": 4.0, "groupes": 3, "max_par_enseignant": 3},
            {"nom": "3e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2}
        ],
        "nb_niveaux_max_global": 3,
        "enseignants_liste": ["Martin", "Élodie", "Durand"],
        "enseignants": {
            "Martin": {"hp": "18", "hsa": "0", "contrainte_repartition": [9.0, 9.0]},
            "Élodie": {"hp": "17", "hsa": "2"},
            "Durand": {"hp": "16", "hsa": "0", "contrainte_repartition": [8, 8]}
        }
    })"));
}

// The first two solutions give 18, 17 and 16 hours and fill every level. The third keeps the level
// totals right but puts 9 + 12 + 12 = 33 hours on the second teacher. Zeros are written out for
// one teacher and omitted for others, so both forms are exercised.
std::vector<moteur::Solution> solutions_petit_departement() {
    return {
        {{"Martin", {{"6e", 2}, {"5e", 0}, {"4e", 0}, {"3e", 2}}},
         {"Élodie", {{"6e", 2}, {"5e", 1}, {"4e", 1}}},
         {"Durand", {{"5e", 2}, {"4e", 2}}}},
        {{"Martin", {{"6e", 2}, {"3e", 2}}},
         {"Élodie", {{"6e", 2}, {"5e", 2}}},
         {"Durand", {{"5e", 1}, {"4e", 3}}}},
        // Durand is absent: zeros. "Intrus" is not a teacher of the engine: not counted.
        {{"Martin", {{"6e", 2}, {"3e", 2}}},
         {"Élodie", {{"6e", 2}, {"5e", 3}, {"4e", 3}}},
         {"Intrus", {{"6e", 5}}}},
    };
}

moteur::ContraintesUtilisateur contraintes_petit_departement() {
    moteur::ContraintesUtilisateur contraintes;
    // Both set: the exact value wins.
    contraintes["Martin"]["6e"] = {2, 2};
    // 0 is a value that is set, distinct from an absent one: the test has to be on presence, not
    // on being non-zero.
    contraintes["Martin"]["5e"] = {0, std::nullopt};
    contraintes["Martin"]["3e"] = {std::nullopt, 2};
    // An entry that exists with neither value set, a different case from a level or teacher with
    // no entry.
    contraintes["Élodie"]["5e"] = {};
    contraintes["Élodie"]["4e"] = {1, std::nullopt};
    return contraintes;  // Durand: no entry
}

std::vector<moteur::Solution> solutions_numerotees(std::size_t nombre) {
    std::vector<moteur::Solution> solutions;
    for (std::size_t i = 0; i < nombre; ++i) {
        // For example 137 gives the digits 2, 1, 1 and 1, since 2 + 1 x 3 + 1 x 12 + 1 x 120 =
        // 137. The last digit has no upper bound, so solutions stay distinct however many are
        // asked for. They are not meant to respect the group totals.
        const auto k = static_cast<std::int64_t>(i);
        // k in mixed radix (3, 4, 10, ...): every solution differs from the others.
        solutions.push_back({{"Martin", {{"6e", k % 3}, {"3e", 2}, {"4e", k / 120}}},
                             {"Élodie", {{"6e", 2 - k % 3}, {"5e", (k / 3) % 4}}},
                             {"Durand", {{"4e", 3}, {"5e", (k / 12) % 10}}}});
    }
    return solutions;
}

void charger_noms_speciaux() {
    moteur::charger_donnees(moteur::Valeur::parse(R"({
        "niveaux": [
            {"nom": "2nde", "heures": 3, "groupes": 2, "max_par_enseignant": 2},
            {"nom": "Terminale, spé", "heures": 6.0, "groupes": 1, "max_par_enseignant": 1},
            {"nom": "1ère \"A\"", "heures": 4.5, "groupes": 1, "max_par_enseignant": 1}
        ],
        "nb_niveaux_max_global": 2,
        "enseignants_liste": ["Jean \"Jo\" Roux, fils", "Anne-Sophie Delacroix", "Lé"],
        "enseignants": {
            "Jean \"Jo\" Roux, fils": {"hp": "9", "hsa": "1,5"},
            "Anne-Sophie Delacroix": {"hp": "6", "hsa": "0", "contrainte_repartition": [3, 3]},
            "Lé": {"hp": "4,5", "hsa": "0"}
        }
    })"));
}

// Each level's groups are all placed, but the second teacher gets 3 hours for a service of 6, so
// one row falls short.
std::vector<moteur::Solution> solutions_noms_speciaux() {
    return {{{"Jean \"Jo\" Roux, fils", {{"2nde", 1}, {"Terminale, spé", 1}}},
             {"Anne-Sophie Delacroix", {{"2nde", 1}}},
             {"Lé", {{"1ère \"A\"", 1}}}}};
}

moteur::ContraintesUtilisateur contraintes_noms_speciaux() {
    moteur::ContraintesUtilisateur contraintes;
    contraintes["Jean \"Jo\" Roux, fils"]["Terminale, spé"] = {std::nullopt, 1};
    contraintes["Jean \"Jo\" Roux, fils"]["1ère \"A\""] = {std::nullopt, 0};
    // A two-digit value, well above the 2 groups the level has.
    contraintes["Anne-Sophie Delacroix"]["2nde"] = {12, std::nullopt};
    return contraintes;
}

std::string lire_reference(const std::string& nom) {
    // Binary mode keeps line endings as stored, which a byte-for-byte comparison needs.
    std::ifstream flux(dossier_references() / nom, std::ios::binary);
    if (!flux) throw std::runtime_error("Référence absente : " + nom);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

void comparer_a_reference(const std::string& obtenu, const std::string& nom) {
    // Only the variable's presence counts, not its value. The test then passes without comparing
    // anything.
    if (std::getenv("HORALIS_MAJ_REFERENCES")) {
        std::filesystem::create_directories(dossier_references());
        std::ofstream(dossier_references() / nom, std::ios::binary) << obtenu;
        return;
    }
    const std::string attendu = lire_reference(nom);
    if (obtenu == attendu) return;
    const auto a = lignes(attendu), o = lignes(obtenu);
    // Runs to the longer of the two, so a missing or extra line is reported against "<fin>".
    for (std::size_t i = 0; i < std::max(a.size(), o.size()); ++i) {
        const std::string ligne_a = i < a.size() ? a[i] : "<fin>";
        const std::string ligne_o = i < o.size() ? o[i] : "<fin>";
        if (ligne_a != ligne_o) {
            ADD_FAILURE() << nom << ", ligne " << i + 1 << "\n attendu : [" << ligne_a
                          << "]\n obtenu  : [" << ligne_o << "]";
            return;
        }
    }
    // Equal lines in unequal texts mean that only the final newline differs.
    ADD_FAILURE() << nom << " : les lignes sont égales, les fins de ligne diffèrent";
}

}  // namespace essais
