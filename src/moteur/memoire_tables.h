#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace moteur {

// Memory for the large count tables, on huge pages where the system offers them: a table of
// tens of megabytes is then mapped in a few faults rather than in thousands, which on a
// virtual machine costs as much as filling it. Small blocks go through the usual allocator.
template <typename T>
struct AllocateurTables {
    using value_type = T;

    static constexpr std::size_t PAGE = std::size_t{2} << 20;
    static constexpr std::size_t SEUIL = 2 * PAGE;

    AllocateurTables() = default;
    template <typename U>
    AllocateurTables(const AllocateurTables<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        const std::size_t octets = n * sizeof(T);
        if (octets < SEUIL) return std::allocator<T>{}.allocate(n);
        const std::size_t arrondi = (octets + PAGE - 1) / PAGE * PAGE;
        void* p = std::aligned_alloc(PAGE, arrondi);
        if (!p) throw std::bad_alloc();
#ifdef __linux__
        madvise(p, arrondi, MADV_HUGEPAGE);  // advice only: its failure changes nothing
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < SEUIL)
            std::allocator<T>{}.deallocate(p, n);
        else
            std::free(p);
    }

    friend bool operator==(const AllocateurTables&, const AllocateurTables&) { return true; }
};

}  // namespace moteur
