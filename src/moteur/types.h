#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "moteur/carte_ordonnee.h"

namespace moteur {

// A JSON value as the preferences document holds it (key order kept).
using Valeur = nlohmann::ordered_json;

// One level: the document's own object, kept whole so that its values print as held (4 vs 4.0)
// and keys the program does not use survive a save. Typed reads go through niveau.h.
struct FicheNiveau {
    Valeur objet = Valeur::object();
    friend bool operator==(const FicheNiveau&, const FicheNiveau&) = default;
};

// One teacher's record. `contrainte_repartition` is the document's value without conversion:
// null when the teacher has no split.
struct FicheEnseignant {
    std::string nom;
    std::pair<double, double> horaire{18.0, 0.0};  // HP, HSA
    Valeur contrainte_repartition = nullptr;
};

// One teacher's constraint on one level.
struct ContrainteNiveau {
    std::optional<std::int64_t> max;    // 0 forbids the level
    std::optional<std::int64_t> exact;  // number of groups the teacher must take
    friend bool operator==(const ContrainteNiveau&, const ContrainteNiveau&) = default;
};

// Level name -> number of groups.
using AffectationEnseignant = CarteOrdonnee<std::string, std::int64_t>;
// Teacher name -> assignment: one complete distribution.
using Solution = CarteOrdonnee<std::string, AffectationEnseignant>;

// Canonical form of a solution: one row per teacher (name, then counts in level order),
// rows sorted by name (code point order), then by counts.
using LigneCle = std::pair<std::string, std::vector<std::int64_t>>;
using CleSolution = std::vector<LigneCle>;

// Search inputs, keyed by teacher name.
using ContraintesEnseignant = CarteOrdonnee<std::string, ContrainteNiveau>;
using ContraintesUtilisateur = CarteOrdonnee<std::string, ContraintesEnseignant>;
using NiveauxSouhaites = CarteOrdonnee<std::string, std::optional<std::string>>;
using NbNiveauxMax = CarteOrdonnee<std::string, std::optional<std::int64_t>>;

}  // namespace moteur
