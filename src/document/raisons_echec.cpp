/*
 * Turns the error code of a failed file operation into a French reason to put in a message. The
 * code is brought to the generic category, then looked up in a constant table; reading uses the
 * same route with one exception for a missing file.
 */
#include "document/raisons_echec.h"

#include <cerrno>

namespace document {

namespace {

// The table is scanned from the top and the first matching number wins, so the order of the
// entries would matter only if two shared a number.
struct Raison {
    int numero;
    const char* texte;
};

// Errors of open, read, write, fsync, fallocate, ftruncate, rename, unlink, mkdir, chmod and
// chown on files, folders, pipes and devices.
constexpr Raison RAISONS[] = {
    {ENOENT, "le dossier n'existe pas"},
    {EACCES, "permission refusée"},
    {EPERM, "permission refusée"},
    {ENOSPC, "disque plein"},
    {EDQUOT, "quota de disque dépassé"},
    {EROFS, "système de fichiers en lecture seule"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "c'est un dossier"},
    {ENAMETOOLONG, "nom de fichier trop long"},
    {ELOOP, "trop de liens symboliques"},
    {EFBIG, "fichier trop volumineux"},
    {EIO, "erreur d'entrée-sortie"},
    {EBUSY, "fichier ou périphérique occupé"},
    {ETXTBSY, "fichier en cours d'exécution"},
    {EEXIST, "le fichier existe déjà"},
    {ENOTEMPTY, "le dossier n'est pas vide"},
    {EXDEV, "déplacement impossible entre deux systèmes de fichiers"},
    {EMLINK, "trop de liens vers ce fichier"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts sur le système"},
    {ENOMEM, "mémoire insuffisante"},
    {EINTR, "opération interrompue"},
    {EAGAIN, "ressource momentanément indisponible"},
    {EINVAL, "opération impossible sur ce fichier"},
    {EBADF, "flux fermé"},
    {EPIPE, "le programme qui lisait s'est arrêté"},
    {ENXIO, "aucun programme ne lit ce tube, ou périphérique absent"},
    {ENODEV, "périphérique absent"},
    {ENOTSUP, "opération non prise en charge par ce système de fichiers"},
    {ESTALE, "fichier réseau qui n'est plus accessible"},
    {ENOTCONN, "système de fichiers déconnecté"},
    {ETIMEDOUT, "délai dépassé"},
    {ESPIPE, "fichier sans positionnement (tube ou périphérique)"},
    {EOVERFLOW, "fichier trop volumineux"},
    {EFAULT, "adresse invalide"},
    {ENOLCK, "aucun verrou disponible"},
    {EILSEQ, "nom de fichier invalide"},
};

}  // namespace

std::string raison_echec(std::error_code code) {
    // Both the system's and the generic category name errno values.
    const int numero = code.default_error_condition().value();
    // Codes that do not map to the generic category are not looked up: their number could equal an
    // errno value by chance and give an unrelated reason.
    if (code.default_error_condition().category() == std::generic_category())
        for (const Raison& raison : RAISONS)
            if (raison.numero == numero) return raison.texte;
    // The system's own text is kept, so an unlisted error can still be identified.
    return "erreur du système (" + code.message() + ")";
}

std::string raison_echec_lecture(std::error_code code) {
    // The table's text for this error blames the folder, which suits a write that creates its
    // file. For a read, the file itself is what the user looks for.
    if (code.default_error_condition() == std::errc::no_such_file_or_directory)
        return "le fichier n'existe pas";
    return raison_echec(code);
}

}  // namespace document
