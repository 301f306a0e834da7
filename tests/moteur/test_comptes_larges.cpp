// Counts far beyond 64 bits: the tables start with 64-bit counts and widen, one width after
// the other, up to numbers of any size, with keys of one word and of several. Each count is
// checked against binomials computed with GMP, and solutions far down the list are rebuilt
// and ranked back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "moteur/nombre.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/vue/rang_solution.h"

using moteur::Nombre;

namespace {

Nombre binomial(unsigned long n, unsigned long k) {
    Nombre r;
    mpz_bin_uiui(r.get_mpz_t(), n, k);
    return r;
}

// Levels of `groupes` groups each, and for each level `par_niveau` teachers of their own who
// take one group of it or none: every level's choice is a binomial, independent of the others.
// Teachers are named so that each level's stand together.
moteur::DonneesSolutions departement_de_binomiaux(std::size_t nb_niveaux, std::int64_t groupes,
                                                  std::size_t par_niveau) {
    moteur::DonneesSolutions d;
    for (std::size_t n = 0; n < nb_niveaux; ++n) {
        d.niveaux.push_back("N" + std::to_string(n));
        d.effectifs.push_back(groupes);
    }
    for (std::size_t n = 0; n < nb_niveaux; ++n) {
        for (std::size_t t = 0; t < par_niveau; ++t) {
            const std::string numero = std::to_string(1000 + t).substr(1);
            d.enseignants.push_back("E" + std::to_string(n) + "_" + numero);
            std::vector<std::int64_t> aucun(nb_niveaux, 0), un(nb_niveaux, 0);
            un[n] = 1;
            d.affectations.push_back({aucun, un});
        }
    }
    return d;
}

// Every level covered exactly, by teachers who each take one group or none.
void verifier_couverture(const moteur::Solution& solution, const moteur::DonneesSolutions& d) {
    std::vector<std::int64_t> couverts(d.niveaux.size(), 0);
    for (const auto& [nom, groupes] : solution)
        for (std::size_t n = 0; n < d.niveaux.size(); ++n)
            if (const std::int64_t* g = groupes.chercher(d.niveaux[n])) couverts[n] += *g;
    EXPECT_EQ(couverts, d.effectifs);
    EXPECT_EQ(solution.size(), d.enseignants.size());
}

void verifier(const moteur::DonneesSolutions& d, const Nombre& attendu) {
    const auto partagees = std::make_shared<const moteur::DonneesSolutions>(d);
    const moteur::ListeSolutions liste =
        moteur::construire_liste_solutions(d).avec_donnees(partagees);
    ASSERT_TRUE(liste.exacte());
    ASSERT_EQ(liste.size(), attendu);
    // The first, one in the middle, the last: each rebuilt from the wide counts and ranked back.
    for (const Nombre& i : {Nombre(0), Nombre(attendu / 3), Nombre(attendu - 1)}) {
        const moteur::Solution solution = liste[i];
        verifier_couverture(solution, d);
        EXPECT_EQ(moteur::rang_solution(liste, solution), i);
    }
    EXPECT_FALSE(moteur::memes_groupes(liste[0], liste[attendu - 1]));
}

}  // namespace

// One level of 300 groups and 600 teachers: C(600, 300), about 2^595, on keys of one word.
TEST(ComptesLarges, UnNiveauDeSixCentsEnseignants) {
    const auto d = departement_de_binomiaux(1, 300, 600);
    const Nombre attendu = binomial(600, 300);
    ASSERT_GT(mpz_sizeinbase(attendu.get_mpz_t(), 2), 512u);
    verifier(d, attendu);
}

// Nine levels of 64 groups, whose remainders take more than 64 bits together: keys of several
// words, and C(128, 64)^9, about 2^1120.
TEST(ComptesLarges, NeufNiveauxSurDesClesDePlusieursMots) {
    const auto d = departement_de_binomiaux(9, 64, 128);
    Nombre attendu = 1;
    for (int n = 0; n < 9; ++n) attendu *= binomial(128, 64);
    ASSERT_GT(mpz_sizeinbase(attendu.get_mpz_t(), 2), 512u);
    verifier(d, attendu);
}
