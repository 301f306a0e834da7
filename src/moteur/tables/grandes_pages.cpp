#include "moteur/tables/grandes_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace moteur::grandes_pages {

namespace {

// Whole huge pages; allouer() refuses the sizes where this or its extra page would wrap.
std::size_t arrondie(std::size_t octets) { return (octets + TAILLE_PAGE - 1) & ~(TAILLE_PAGE - 1); }

void verifier(std::size_t octets) {
    if (octets > std::numeric_limits<std::size_t>::max() - 2 * TAILLE_PAGE) throw std::bad_alloc();
}

}  // namespace

#if defined(__linux__)

void* allouer(std::size_t octets) {
    verifier(octets);
    // One page more than needed, so that an aligned run fits; the ends are given back.
    const std::size_t longueur = arrondie(octets);
    void* brut = mmap(nullptr, longueur + TAILLE_PAGE, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (brut == MAP_FAILED) throw std::bad_alloc();
    const auto adresse = reinterpret_cast<std::uintptr_t>(brut);
    const std::uintptr_t debut = (adresse + TAILLE_PAGE - 1) & ~std::uintptr_t{TAILLE_PAGE - 1};
    const std::uintptr_t fin = debut + longueur;
    if (debut > adresse) munmap(brut, debut - adresse);
    if (adresse + longueur + TAILLE_PAGE > fin)
        munmap(reinterpret_cast<void*>(fin), adresse + longueur + TAILLE_PAGE - fin);
    // Advice only: without transparent huge pages the block is made of ordinary pages.
    madvise(reinterpret_cast<void*>(debut), longueur, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(debut);
}

void liberer(void* bloc, std::size_t octets) noexcept { munmap(bloc, arrondie(octets)); }

#else

void* allouer(std::size_t octets) {
    verifier(octets);
    void* bloc = std::aligned_alloc(TAILLE_PAGE, arrondie(octets));
    if (!bloc) throw std::bad_alloc();
    return bloc;
}

void liberer(void* bloc, std::size_t) noexcept { std::free(bloc); }

#endif

}  // namespace moteur::grandes_pages
