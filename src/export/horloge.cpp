/*
 * Supplies the date and time as a callable and formats it through a fixed buffer.
 */
#include "export/horloge.h"

#include <array>

namespace rapports {

Horloge horloge_systeme() {
    return [] {
        const std::time_t maintenant = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &maintenant);
#else
        localtime_r(&maintenant, &local);
#endif
        return local;
    };
}

Horloge horloge_fixe(const std::tm& moment) {
    // The function holds its own copy, so `moment` need not outlive the clock.
    return [moment] { return moment; };
}

std::string formater_moment(const std::tm& moment, const char* format) {
    std::array<char, 128> tampon{};
    // strftime returns 0 when the result does not fit in the buffer, which gives an empty string.
    const std::size_t longueur = std::strftime(tampon.data(), tampon.size(), format, &moment);
    return std::string(tampon.data(), longueur);
}

}  // namespace rapports
