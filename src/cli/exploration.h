#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "moteur/vue/vue_solutions.h"

namespace cli {

// The view that the options ask for: the search's solutions with the pins (every one holds:
// two numbers for the same teacher and level leave no solution), the wishes and the reference,
// and the order of --trier.
moteur::VueSolutions vue_demandee(const moteur::ListeSolutions& solutions,
                                  const std::vector<moteur::Fixation>& fixations,
                                  const std::vector<moteur::Tri>& criteres,
                                  moteur::ParametresCriteres parametres);

// The reference of --reference, read and checked against the document's levels (ErreurUsage,
// French message, when it is missing for `continuite`, unreadable or names an unknown level);
// its teachers that are not in the department are listed in a warning on `erreurs`. None
// without --reference.
std::optional<moteur::Solution> lire_reference(const OptionsResoudre& options,
                                               const std::vector<std::string>& enseignants,
                                               const std::vector<std::string>& niveaux,
                                               std::ostream& erreurs);

// The members that follow "solutions" in the JSON object, each with its leading comma:
// "criteres" (the criteria of each solution written) and "meilleurs" when sorted, "synthese"
// when asked for.
std::string membres_json(const moteur::VueSolutions& vue, const OptionsResoudre& options,
                         std::uint64_t ecrites, const std::vector<std::string>& enseignants,
                         const std::vector<std::string>& niveaux);

// In text mode, before the solutions: the sort and the pins in force, the best values of the
// criteria with how many solutions reach them, and, sorted by the wishes, the teachers whose
// wishes the closest solutions all miss.
void ecrire_mentions_texte(std::ostream& sortie, const moteur::VueSolutions& vue);

// In text mode, after the solutions: one row per teacher and one column per level with the
// range of groups ("2" when forced, "0-3" otherwise), then the count of each value.
void ecrire_synthese_texte(std::ostream& sortie, const moteur::Synthese& synthese,
                           const std::vector<std::string>& enseignants,
                           const std::vector<std::string>& niveaux);

}  // namespace cli
