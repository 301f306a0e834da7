#!/usr/bin/env python3
"""Writes the large departments of bench/instances/ (25 to 60 teachers, no constraint).

Every teacher has 18 h + 2 HSA and no constraint of their own; the groups per level are those
of a feasible distribution (about five groups per teacher). Run from the repository's root:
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

# name, teachers, levels, groups per level, school
DEPARTEMENTS = [
    ("c25_libre", 25, QUATRE_NIVEAUX, [32, 31, 31, 31], "Collège Jules Ferry"),
    ("c30_libre", 30, QUATRE_NIVEAUX, [38, 37, 37, 38], "Cité scolaire Marie Curie"),
    ("c40_libre", 40, QUATRE_NIVEAUX, [50, 50, 50, 50], "Lycée Condorcet"),
    ("c60_libre", 60, QUATRE_NIVEAUX, [75, 75, 75, 75], "Cité scolaire Jean Zay"),
    ("c30_6niveaux_libre", 30, SIX_NIVEAUX, [34, 32, 32, 34, 9, 11], "Collège Louise Michel"),
]


def document(enseignants, niveaux, groupes, etablissement):
    noms = NOMS[:enseignants]
    return {
        "enseignants": {
            nom: {
                "hp": "18",
                "hsa": "2",
                "bloc1": "",
                "bloc2": "",
                "contrainte_repartition": None,
                "niveaux": {n: {"max": "", "fixe": False} for n, _, _ in niveaux},
                "nb_niveaux_max": "3",
                "niveau_souhait": "",
            }
            for nom in noms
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
    for nom, enseignants, niveaux, groupes, etablissement in DEPARTEMENTS:
        texte = json.dumps(document(enseignants, niveaux, groupes, etablissement),
                           ensure_ascii=False, indent=4)
        (dossier / f"{nom}.json").write_text(texte, encoding="utf-8")


if __name__ == "__main__":
    main()
