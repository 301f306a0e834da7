#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "document/raisons_echec.h"

namespace document {

// What stands at a path that is about to be written, once symbolic links are followed.
enum class NatureCible { absente, fichier, dossier, tube, caracteres, blocs, socket, autre };

struct EtatCible {
    NatureCible nature = NatureCible::absente;
    int erreur_acces = 0;              // errno of the check that the target can be written
    int erreur_dossier = 0;            // errno of the check that its folder takes a new file
    bool sans_droit_ecriture = false;  // its mode lets nobody write it (0444)
    std::uintmax_t nb_liens = 1;       // hard links of a file
};

// How a target is written.
enum class Ecriture {
    creation,      // a new file: a temporary file, renamed into place
    remplacement,  // a plain file: a temporary file renamed over it; owner, group, mode kept
    sur_place,     // a file with several hard links: rewritten in place, so every link sees it
    directe,       // a pipe or a character device (/dev/null, a terminal): written into
    refus,
};

struct Decision {
    Ecriture ecriture = Ecriture::refus;
    std::string raison;  // why it is refused, in French
};

// The writer's rule: a file is replaced whole, never written over in part, except when hard
// links share it; what is not a file (a device, a pipe) is never replaced; a read-only file is
// left alone, whoever asks.
Decision decider_ecriture(const EtatCible& cible);

// The target as it stands now: `fichier` is the path once links are followed.
EtatCible etat_cible(const std::filesystem::path& fichier);

// Writes a file safely. The content is complete in memory before anything is touched. A file is
// written to a temporary file in its folder, checked, flushed to the disk and renamed over the
// target, so that a failure never leaves a truncated file; it keeps its mode, and its owner and
// group where the system allows. The folder is created with its parents when missing. A
// symbolic link is written through: its target is replaced and the link stays a link. See
// decider_ecriture for targets that are not plain files. On any failure the temporary file is
// removed, the target keeps its earlier content (or stays absent), and moteur::Erreur is
// raised with a French text that names the target.
void ecrire_atomiquement(const std::filesystem::path& cible, std::string_view contenu);
void ecrire_atomiquement(const std::filesystem::path& cible,
                         const std::function<void(std::ostream&)>& ecrire);

// Raises the error that writing `cible` would meet in its target, its links and its folder,
// without writing anything: a command can check all its outputs before it writes the first.
void verifier_ecriture(const std::filesystem::path& cible);

}  // namespace document
