#pragma once

// Small departments shared by the tests of several parts, as documents.
namespace departements {

// Levels 6e and 5e of 4.5 h, 4 groups each, at most 3 per teacher; teachers A and B with
// HP 18, HSA 0. Three solutions: A (1, 3) with B (3, 1), A (2, 2) with B (2, 2), A (3, 1) with
// B (1, 3).
inline const char* const A_ET_B = R"({
    "niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}
    ],
    "enseignants_liste": ["A", "B"],
    "enseignants": {"A": {"hp": 18, "hsa": 0}, "B": {"hp": 18, "hsa": 0}}
})";

// 6e of 5.5 h (4 groups), 5e of 4.0 h (6 groups); Durand teaches 18 h + 2 h, Fixe exactly 18 h.
inline const char* const DURAND_ET_FIXE = R"({
    "niveaux": [
        {"nom": "6e", "heures": 5.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.0, "groupes": 6, "max_par_enseignant": 4}],
    "enseignants_liste": ["Durand", "Fixe"],
    "enseignants": {"Durand": {"hp": "18", "hsa": "2"}, "Fixe": {"hp": "18", "hsa": "0"}}
})";

}  // namespace departements
