#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

// Memory for the count's large tables in huge pages where the system offers them (Linux's
// transparent huge pages). A table touched for the first time costs one page fault per page;
// with 2 MiB pages instead of 4 KiB ones, a count that fills 100 MB of tables takes some fifty
// faults instead of twenty-five thousand, which on a virtual machine was a third of its time.
namespace moteur {

namespace grandes_pages {

constexpr std::size_t TAILLE_PAGE = std::size_t{1} << 21;

// Blocks of at least this size are taken in huge pages; smaller ones come from the heap.
constexpr std::size_t SEUIL = TAILLE_PAGE;

// A block of `octets` (>= SEUIL), aligned on a huge page. Raises std::bad_alloc.
void* allouer(std::size_t octets);
// Gives back a block from allouer(octets).
void liberer(void* bloc, std::size_t octets) noexcept;

}  // namespace grandes_pages

template <typename T>
class AllocateurGrandesPages {
  public:
    using value_type = T;

    AllocateurGrandesPages() = default;
    template <typename U>
    AllocateurGrandesPages(const AllocateurGrandesPages<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < grandes_pages::SEUIL) return std::allocator<T>{}.allocate(n);
        return static_cast<T*>(grandes_pages::allouer(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < grandes_pages::SEUIL)
            std::allocator<T>{}.deallocate(p, n);
        else
            grandes_pages::liberer(p, n * sizeof(T));
    }

    template <typename U>
    bool operator==(const AllocateurGrandesPages<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using VecteurGrandesPages = std::vector<T, AllocateurGrandesPages<T>>;

}  // namespace moteur
