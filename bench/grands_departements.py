#!/usr/bin/env python3
"""Writes the large departments of bench/instances/ (25 to 60 teachers).

Every teacher has 18 h + 2 HSA; the groups per level are those of a feasible distribution
(about five groups per teacher). The "libre" departments have no constraint at all; in
c30_6niveaux_contraintes, as in a real school, the SEGPA and 3e prépa-métiers groups go to the
few teachers who take those classes (6 and 7 of them), the others have none. Run from the
repository's root:
    bench/grands_departements.py
"""
import json
from pathlib import Path

NOMS = [
    "Martin", "Bernard", "Thomas", "Petit", "Robert", "Richard", "Durand", "Dubois", "Moreau",
    "Laurent", "Simon", "Michel", "Lefèvre", "Leroy", "Roux", "David", "Bertrand", "Morel",
    "Fournier", "Girard", "Bonnet", "Dupont", "Lambert", "Fontaine", "Rousseau", "Vincent",
    "Muller", "Faure", "André", "Mercier", "Blanc", "Guérin", "Boyer", "Garnier", "Chevalier",
    "François", "Legrand", "Gauthier", "Garcia", "Perrin", "Robin", "Clément", "Morin",
    "Nicolas", "Henry", "Roussel", "Mathieu", "Gautier", "Masson", "Marchand", "Duval",
    "Denis", "Dumont", "Marie", "Lemaire", "Noël", "Meyer", "Dufour", "Meunier", "Brun",
]

QUATRE_NIVEAUX = [("6e", 4.5, 3), ("5e", 3.5, 3), ("4e", 3.5, 3), ("3e", 3.5, 3)]
SIX_NIVEAUX = QUATRE_NIVEAUX + [("SEGPA", 4.0, 2), ("3e PM", 3.0, 2)]

# Level -> the teachers (by index) who may take it; the others have a maximum of 0.
SPECIALISTES = {"SEGPA": range(0, 6), "3e PM": range(6, 13)}

# name, teachers, levels, groups per level, school, restricted levels
DEPARTEMENTS = [
    ("c25_libre", 25, QUATRE_NIVEAUX, [32, 31, 31, 31], "Collège Jules Ferry", {}),
    ("c30_libre", 30, QUATRE_NIVEAUX, [38, 37, 37, 38], "Cité scolaire Marie Curie", {}),
    ("c40_libre", 40, QUATRE_NIVEAUX, [50, 50, 50, 50], "Lycée Condorcet", {}),
    ("c60_libre", 60, QUATRE_NIVEAUX, [75, 75, 75, 75], "Cité scolaire Jean Zay", {}),
    ("c30_6niveaux_libre", 30, SIX_NIVEAUX, [34, 32, 32, 34, 9, 11], "Collège Louise Michel",
     {}),
    ("c30_6niveaux_contraintes", 30, SIX_NIVEAUX, [34, 32, 32, 34, 9, 11],
     "Collège Lucie Aubrac", SPECIALISTES),
]


def maximum(niveau, indice, restreints):
    if niveau in restreints and indice not in restreints[niveau]:
        return "0"
    return ""


def document(enseignants, niveaux, groupes, etablissement, restreints):
    noms = NOMS[:enseignants]
    return {
        "enseignants": {
            nom: {
                "hp": "18",
                "hsa": "2",
                "bloc1": "",
                "bloc2": "",
                "contrainte_repartition": None,
                "niveaux": {
                    n: {"max": maximum(n, i, restreints), "fixe": False} for n, _, _ in niveaux
                },
                "nb_niveaux_max": "3",
                "niveau_souhait": "",
            }
            for i, nom in enumerate(noms)
        },
        "niveaux": [
            {"nom": n, "heures": h, "groupes": g, "max_par_enseignant": m}
            for (n, h, m), g in zip(niveaux, groupes)
        ],
        "nb_niveaux_max_global": 3,
        "version": "2.0",
        "enseignants_liste": noms,
        "etablissement": etablissement,
        "matiere": "Mathématiques",
    }


def main():
    dossier = Path(__file__).resolve().parent / "instances"
    for nom, enseignants, niveaux, groupes, etablissement, restreints in DEPARTEMENTS:
        texte = json.dumps(document(enseignants, niveaux, groupes, etablissement, restreints),
                           ensure_ascii=False, indent=4)
        (dossier / f"{nom}.json").write_text(texte, encoding="utf-8")


if __name__ == "__main__":
    main()
