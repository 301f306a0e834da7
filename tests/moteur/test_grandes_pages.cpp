/*
 * Checks the storage behind the counting tables as it moves from small heap blocks to memory
 * aligned on huge pages. A vector and an integer-keyed table are each grown past the threshold and
 * read back, then a tight reservation is compared with the usual one. Last, the allocator is asked
 * for sizes it must refuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

#include "moteur/tables/comptes_fixes.h"
#include "moteur/tables/grandes_pages.h"
#include "moteur/tables/table_comptes.h"

namespace {

using moteur::VecteurGrandesPages;
namespace gp = moteur::grandes_pages;

TEST(GrandesPages, UnVecteurGardeSesValeursEnPassantDuTasAuxGrandesPages) {
    // From a few bytes on the heap to several huge pages: every growth copies the values.
    VecteurGrandesPages<std::uint64_t> v;
    // Three pages of values plus 17, so the data ends partway through a page.
    const std::uint64_t n = 3 * gp::TAILLE_PAGE / sizeof(std::uint64_t) + 17;
    for (std::uint64_t i = 0; i < n; ++i) v.push_back(i * 2654435761u);
    ASSERT_GE(v.capacity() * sizeof(std::uint64_t), gp::SEUIL);
    // Meaningful only once the capacity has reached the threshold, hence the assertion just
    // before.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % gp::TAILLE_PAGE, 0u);
    for (std::uint64_t i = 0; i < n; ++i) ASSERT_EQ(v[i], i * 2654435761u) << i;
}

TEST(GrandesPages, UneTableQuiGranditEnGrandesPagesGardeSesEntrees) {
    using moteur::comptes::Entier128;
    moteur::CarteEntiere<Entier128> table;
    const std::uint64_t n = gp::TAILLE_PAGE / 8;
    // Shifting by 70 leaves the low 64 bits at zero, so a copy that dropped the high word would
    // show.
    for (std::uint64_t i = 0; i < n; ++i) table.case_de(3 * i) = Entier128{i} << 70;
    ASSERT_EQ(table.size(), n);
    ASSERT_GE(table.octets(), gp::SEUIL);
    for (std::uint64_t i = 0; i < n; i += 97) {
        ASSERT_NE(table.chercher(3 * i), nullptr) << i;
        EXPECT_EQ(*table.chercher(3 * i), Entier128{i} << 70);
    }
    // Keys are multiples of 3 up to 3n - 3, so 3n - 2 was never inserted.
    EXPECT_EQ(table.chercher(3 * n - 2), nullptr);
}

TEST(GrandesPages, UneTableReserveeAuPlusJusteTientSesEntreesPuisGrandit) {
    // Reserved tight, the table takes its entries without growing, at most three quarters full
    // and in no more cases than reserved as usual (half the cases for 3000 entries); beyond
    // them, it grows and keeps them all.
    struct Cas {
        std::uint64_t n;
        bool moitie;
    } cas[] = {{1, false}, {12, false}, {13, false}, {3000, true}, {3073, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.n);
        moteur::CarteEntiere<std::uint64_t> table, usuelle;
        table.reserver_serree(c.n);
        usuelle.reserver(c.n);
        const std::size_t octets = table.octets();
        EXPECT_LE(octets * (c.moitie ? 2 : 1), usuelle.octets());
        for (std::uint64_t i = 0; i < c.n; ++i) table.case_de(7 * i) = i;
        EXPECT_EQ(table.octets(), octets);
        // An entry is a key and a count, 16 bytes: 12 entries need at least 256 bytes, or 16
        // cases.
        EXPECT_LE(4 * c.n * 2 * sizeof(std::uint64_t), 3 * octets);
        for (std::uint64_t i = c.n; i < 3 * c.n; ++i) table.case_de(7 * i) = i;
        ASSERT_EQ(table.size(), 3 * c.n);
        for (std::uint64_t i = 0; i < 3 * c.n; ++i) ASSERT_EQ(*table.chercher(7 * i), i) << i;
        EXPECT_EQ(table.chercher(7 * 3 * c.n + 1), nullptr);
    }
}

TEST(GrandesPages, UneTailleImpossibleEstRefusee) {
    moteur::AllocateurGrandesPages<std::uint64_t> allocateur;
    // About 2^62 elements of 8 bytes overflow a 64-bit size.
    EXPECT_THROW((void)allocateur.allocate(std::numeric_limits<std::size_t>::max() / 4),
                 std::bad_array_new_length);
    // Here the byte count still fits, at 2^64 - 16, but cannot be allocated.
    EXPECT_THROW((void)allocateur.allocate(std::numeric_limits<std::size_t>::max() / 8 - 1),
                 std::bad_alloc);
}

}  // namespace
