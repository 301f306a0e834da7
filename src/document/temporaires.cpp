/*
 * Names, registers and cleans up the temporary files used while writing a target. A name carries a
 * part computed from the target's file name, so a later write can pick out leftovers of the same
 * target in its folder and delete those that have aged enough. While a file is being written, an
 * InscriptionTemporaire object holds its path in a static table, which
 * effacer_temporaires_inscrits walks to unlink what is registered. The two sides share only that
 * table, and the atomic state of each slot orders their access to the path.
 */
#include "document/temporaires.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace document {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PREFIXE = ".hx";
constexpr std::string_view ALPHABET = "abcdefghijklmnopqrstuvwxyz234567";
constexpr std::size_t SIGNES_CIBLE = 4;
constexpr std::size_t SIGNES_ALEATOIRES = 6;
constexpr std::time_t PEREMPTION_SECONDES = 3600;

// Four characters that depend only on the target's name (FNV-1a), so that a later write to the
// same target recognises its own leftovers.
std::string signature(const fs::path& fichier) {
    std::uint32_t empreinte = 2166136261u;
    for (unsigned char c : fichier.filename().string()) {
        empreinte ^= c;
        empreinte *= 16777619u;
    }
    std::string texte;
    // The alphabet has 32 signs, so each turn uses the low five bits and shifts them out. Four
    // signs cover 20 bits of the hash, so two targets can share a signature.
    for (std::size_t i = 0; i < SIGNES_CIBLE; ++i, empreinte >>= 5)
        texte += ALPHABET[empreinte % ALPHABET.size()];
    return texte;
}

// Accepts only the exact length, the expected start and a tail drawn from ALPHABET; a name with a
// digit such as 0 or 1 in its tail is refused.
bool du_motif(std::string_view nom, std::string_view debut) {
    if (nom.size() != debut.size() + SIGNES_ALEATOIRES || nom.substr(0, debut.size()) != debut)
        return false;
    for (char c : nom.substr(debut.size()))
        if (ALPHABET.find(c) == std::string_view::npos) return false;
    return true;
}

// The names being written, for the signal handler: fixed slots that it reads without taking a
// lock or allocating. A slot is free (0), being filled (1) or holds a name (2).
constexpr std::size_t NB_EMPLACEMENTS = 16;
struct Emplacement {
    std::atomic<int> etat{0};
    char chemin[4096];
};
// A signal handler may interrupt a thread inside an atomic operation, and a lock hidden in it
// could then deadlock.
static_assert(std::atomic<int>::is_always_lock_free);
std::array<Emplacement, NB_EMPLACEMENTS> emplacements;

}  // namespace

fs::path nom_temporaire(const fs::path& fichier) {
    std::random_device alea;
    std::string nom(PREFIXE);
    nom += signature(fichier);
    for (std::size_t i = 0; i < SIGNES_ALEATOIRES; ++i) nom += ALPHABET[alea() % ALPHABET.size()];
    return fichier.parent_path() / nom;
}

void effacer_temporaires_perimes(const fs::path& fichier) {
    const std::string debut = std::string(PREFIXE) + signature(fichier);
    // A bare file name has an empty parent path, which the directory iterator could not open.
    const fs::path dossier = fichier.parent_path().empty() ? fs::path(".") : fichier.parent_path();
    std::error_code code;
    fs::directory_iterator entrees(dossier, code);
    if (code) return;
    const std::time_t limite = std::time(nullptr) - PEREMPTION_SECONDES;
    for (const auto& entree : entrees) {
        if (!du_motif(entree.path().filename().string(), debut)) continue;
        // Only one's own files, and never anything but a plain file.
        struct stat etat {};
        // lstat does not follow links, so a symbolic link bearing a matching name is skipped.
        if (::lstat(entree.path().c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) continue;
        if (::geteuid() != 0 && etat.st_uid != ::geteuid()) continue;
        if (etat.st_mtime < limite) fs::remove(entree.path(), code);
    }
}

InscriptionTemporaire::InscriptionTemporaire(const fs::path& temporaire) : emplacement_(-1) {
    const std::string& chemin = temporaire.native();
    // The terminating zero needs room too: with 4096 bytes, the longest path registered has 4095.
    // A longer one leaves emplacement_ at -1, as does a full table.
    if (chemin.size() >= sizeof(Emplacement::chemin)) return;
    for (std::size_t i = 0; i < NB_EMPLACEMENTS; ++i) {
        // Reset on each turn, because a failed exchange overwrites it with the state it found.
        int libre = 0;
        if (!emplacements[i].etat.compare_exchange_strong(libre, 1)) continue;
        std::memcpy(emplacements[i].chemin, chemin.c_str(), chemin.size() + 1);
        // Published only after the copy: the release pairs with the handler's acquire, so a slot
        // seen at 2 holds a complete path.
        emplacements[i].etat.store(2, std::memory_order_release);
        emplacement_ = static_cast<int>(i);
        return;
    }
}

InscriptionTemporaire::~InscriptionTemporaire() {
    if (emplacement_ >= 0)
        emplacements[static_cast<std::size_t>(emplacement_)].etat.store(0,
                                                                        std::memory_order_release);
}

void effacer_temporaires_inscrits() noexcept {
    for (auto& emplacement : emplacements)
        if (emplacement.etat.load(std::memory_order_acquire) == 2) ::unlink(emplacement.chemin);
}

}  // namespace document
