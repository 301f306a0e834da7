#pragma once

#include <string>

// Small departments shared by the tests of several parts, as documents.
namespace departements {

// Levels 6e and 5e of 4.5 h, 4 groups each, at most 3 per teacher; teachers A and B with
// HP 18, HSA 0. Three solutions: A (1, 3) with B (3, 1), A (2, 2) with B (2, 2), A (3, 1) with
// B (1, 3). `entree_a`: more members of A's entry ("niveaux", "contrainte_repartition"…).
inline std::string a_et_b(const std::string& entree_a = "") {
    return R"({
    "niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}
    ],
    "enseignants_liste": ["A", "B"],
    "enseignants": {"A": {"hp": 18, "hsa": 0)" +
           (entree_a.empty() ? "" : ", " + entree_a) + R"(}, "B": {"hp": 18, "hsa": 0}}
})";
}
inline const std::string A_ET_B = a_et_b();

// 6e of 5.5 h (4 groups), 5e of 4.0 h; Durand teaches HP + 2 h, Fixe exactly its HP. The
// variants of the tests that use it change the 5e, the hours and add a teacher without record.
struct DurandEtFixe {
    int groupes_5e = 6;
    int max_5e = 4;
    const char* hp_durand = "18";
    const char* hp_fixe = "18";
    bool sans_fiche = false;  // a third teacher, "SansFiche", listed without a record
};
inline std::string durand_et_fixe(const DurandEtFixe& v = {}) {
    return R"({
    "niveaux": [
        {"nom": "6e", "heures": 5.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.0, "groupes": )" +
           std::to_string(v.groupes_5e) + R"(, "max_par_enseignant": )" + std::to_string(v.max_5e) +
           R"(}],
    "enseignants_liste": ["Durand", "Fixe")" +
           (v.sans_fiche ? R"(, "SansFiche")" : "") + R"(],
    "enseignants": {"Durand": {"hp": ")" +
           v.hp_durand + R"(", "hsa": "2"}, "Fixe": {"hp": ")" + v.hp_fixe + R"(", "hsa": "0"}}
})";
}
inline const std::string DURAND_ET_FIXE = durand_et_fixe();

}  // namespace departements
