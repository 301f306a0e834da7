#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/mention_vue.h"

namespace {

// A cell of an exact synthesis with these values, one solution each.
moteur::CaseSynthese cellule(const std::vector<std::int64_t>& valeurs) {
    moteur::CaseSynthese c;
    c.min = valeurs.front();
    c.max = valeurs.back();
    c.valeurs = valeurs;
    for (const auto v : valeurs) c.solutions.emplace_back(v, 1);
    return c;
}

}  // namespace

// The values themselves when the range has holes, the range otherwise.
TEST(MentionVue, ValeursPossiblesDUneCase) {
    const struct {
        std::vector<std::int64_t> valeurs;
        const char* texte;
    } cas[] = {
        {{2}, "2"},         {{0, 1, 2, 3}, "0–3"},    {{1, 2}, "1–2"},
        {{0, 2}, "0 ou 2"}, {{0, 2, 3}, "0, 2 ou 3"}, {{0, 1, 3, 5}, "0, 1, 3 ou 5"},
    };
    for (const auto& c : cas) EXPECT_EQ(rapports::texte_valeurs(cellule(c.valeurs)), c.texte);
}

// Beyond the exact count, values known only in part keep the range, marked as not settled:
// the gaps may not be real, and other values may exist.
TEST(MentionVue, ValeursEnPartieInconnuesEnPlage) {
    moteur::CaseSynthese c;
    c.min = 3;
    c.max = 3;
    c.valeurs = {3};
    c.determinee = false;
    EXPECT_EQ(rapports::texte_valeurs(c), "3 ?");
    c.min = 0;
    c.valeurs = {0, 3};
    EXPECT_EQ(rapports::texte_valeurs(c), "0–3 ?");
    c.determinee = true;
    EXPECT_EQ(rapports::texte_valeurs(c), "0 ou 3");
    // Only the solutions' values (an exact cell without `valeurs`).
    c.valeurs.clear();
    c.solutions = {{0, 4}, {3, 1}};
    EXPECT_EQ(rapports::texte_valeurs(c), "0 ou 3");
}
