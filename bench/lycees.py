#!/usr/bin/env python3
"""Writes the lycée-shaped departments of bench/instances/ (8 to 12 levels, 7 to 40 teachers).

A lycée mathematics team teaches many "levels" of different hours (2nde, 1re and Tle
spécialité, technological series, options, enseignement scientifique, BTS). Services are those
of the team: certifiés 18 h, agrégés 15 h, a part-time 9 h, with a few HSA. The groups per level
make a total of hours within the team's HP and HP + HSA. Constraints are few, as in a real
team: a level or two reserved to those who teach it, a wished level, a fixed count. The
"identiques" departments have ten levels of 4 h that anyone may take. Run from the repository's
root:
    bench/lycees.py
"""
import json
from pathlib import Path

from grands_departements import NOMS  # the same teachers' names

# name, hours of one group, most groups per teacher
NIVEAUX_LYCEE = [
    ("2nde", 4.0, 3), ("1re spé", 4.0, 2), ("1re STMG", 3.0, 2), ("1re STI2D", 3.0, 2),
    ("Tle spé", 6.0, 2), ("Tle compl.", 3.0, 2), ("Tle expertes", 3.0, 1), ("Tle STMG", 3.0, 2),
    ("Tle STI2D", 4.0, 2), ("Ens. sci.", 2.0, 3), ("BTS 1", 4.0, 1), ("BTS 2", 4.0, 1),
]
IDENTIQUES = [(f"Niveau {i}", 4.0, 3) for i in range(1, 11)]


def enseignant(service, niveaux, maxima, souhait="", limite="3"):
    hp, hsa = service
    return {
        "hp": str(hp),
        "hsa": str(hsa),
        "bloc1": "",
        "bloc2": "",
        "contrainte_repartition": None,
        "niveaux": {n: {"max": maxima.get(n, ""), "fixe": False} for n, _, _ in niveaux},
        "nb_niveaux_max": limite,
        "niveau_souhait": souhait,
    }


def document(nom_etab, niveaux, groupes, services, particuliers):
    noms = NOMS[: len(services)]
    ens = {}
    for i, (nom, service) in enumerate(zip(noms, services)):
        maxima, souhait, limite = particuliers.get(i, ({}, "", "3"))
        ens[nom] = enseignant(service, niveaux, maxima, souhait, limite)
    heures = sum(h * g for (_, h, _), g in zip(niveaux, groupes))
    hp = sum(s[0] for s in services)
    hsa = sum(s[1] for s in services)
    assert hp <= heures <= hp + hsa, (nom_etab, hp, heures, hp + hsa)
    return {
        "enseignants": ens,
        "niveaux": [
            {"nom": n, "heures": h, "groupes": g, "max_par_enseignant": m}
            for (n, h, m), g in zip(niveaux, groupes)
        ],
        "nb_niveaux_max_global": 4 if len(niveaux) > 6 else 3,
        "version": "2.0",
        "enseignants_liste": noms,
        "etablissement": nom_etab,
        "matiere": "Mathématiques",
    }


def services(certifies, agreges, partiels):
    return [(18, 2)] * certifies + [(15, 1)] * agreges + [(9, 0)] * partiels


# BTS reserved to two teachers, the experts option to the agrégés, one wished level.
def particuliers_lycee(n_cert, n_agr, bts=(0, 1)):
    p = {}
    niveaux_bts = {"BTS 1": "0", "BTS 2": "0"}
    for i in range(n_cert + n_agr):
        maxima = {}
        if i not in bts:
            maxima.update(niveaux_bts)
        if i < n_cert:
            maxima["Tle expertes"] = "0"
        p[i] = (maxima, "", "4")
    p[2] = (p[2][0], "2nde", "4")
    return p


LYCEES = [
    # name, school, levels, groups per level, services, particular constraints
    ("l10_12niveaux", "Lycée Victor Hugo", NIVEAUX_LYCEE,
     [10, 6, 3, 2, 5, 2, 1, 3, 2, 10, 1, 1], services(6, 3, 1), particuliers_lycee(6, 3)),
    ("l12_12niveaux", "Lycée Jean Moulin", NIVEAUX_LYCEE,
     [12, 7, 3, 4, 6, 3, 1, 3, 3, 13, 1, 1], services(8, 3, 1), particuliers_lycee(8, 3)),
    ("l16_12niveaux", "Lycée Marie Curie", NIVEAUX_LYCEE,
     [18, 10, 4, 4, 8, 4, 2, 4, 3, 17, 1, 1], services(11, 4, 1), particuliers_lycee(11, 4)),
    ("l20_12niveaux", "Lycée Louis Pasteur", NIVEAUX_LYCEE,
     [22, 13, 5, 5, 10, 5, 2, 5, 4, 20, 2, 2], services(14, 5, 1), particuliers_lycee(14, 5)),
    ("l24_8niveaux", "Lycée Albert Camus", NIVEAUX_LYCEE[:8],
     [34, 20, 8, 8, 15, 8, 3, 8], services(17, 6, 1), {}),
    ("l07_10identiques", "Lycée Paul Éluard", IDENTIQUES,
     [4, 4, 4, 4, 4, 3, 3, 3, 3, 3], services(7, 0, 0), {}),
    ("l20_10identiques", "Lycée Jules Verne", IDENTIQUES,
     [10] * 10, services(20, 0, 0), {}),
    ("l40_10identiques", "Lycée Descartes", IDENTIQUES,
     [20] * 10, services(40, 0, 0), {}),
]


def main():
    dossier = Path(__file__).resolve().parent / "instances"
    for nom, etab, niveaux, groupes, serv, part in LYCEES:
        texte = json.dumps(document(etab, niveaux, groupes, serv, part), ensure_ascii=False,
                           indent=4)
        (dossier / f"{nom}.json").write_text(texte, encoding="utf-8")


if __name__ == "__main__":
    main()
