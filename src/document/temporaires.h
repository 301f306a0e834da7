#pragma once

#include <filesystem>

// The writer's temporary files: their names, their removal when the program is stopped during
// a write, and the removal of those that a killed program left behind.
namespace document {

// A new temporary name beside `fichier`: ".hx", four characters drawn from the target's name and
// six random ones. Short, so that any name the file system accepts can still be written.
std::filesystem::path nom_temporaire(const std::filesystem::path& fichier);

// Removes the temporary files of `fichier` (same folder and pattern) older than an hour: no
// write lasts that long, so they were left by a program that was killed while writing.
// Failures are ignored.
void effacer_temporaires_perimes(const std::filesystem::path& fichier);

// Keeps a temporary file's name, while it exists, where effacer_temporaires_inscrits finds it.
class InscriptionTemporaire {
  public:
    explicit InscriptionTemporaire(const std::filesystem::path& temporaire);
    ~InscriptionTemporaire();
    InscriptionTemporaire(const InscriptionTemporaire&) = delete;
    InscriptionTemporaire& operator=(const InscriptionTemporaire&) = delete;

  private:
    int emplacement_;
};

// Removes every temporary file being written. Safe in a signal handler (the command line calls
// it on SIGINT, SIGTERM and SIGHUP before stopping).
void effacer_temporaires_inscrits() noexcept;

}  // namespace document
