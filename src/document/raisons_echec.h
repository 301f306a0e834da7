#pragma once

#include <string>
#include <system_error>

// The French reasons of failed file operations, shared by the writer, the reader of documents
// and the command line's output.
namespace document {

// The reason of a failed write or of a failed file operation in general ("permission refusée",
// "disque plein"...). Every error the system can give a file operation has its own French text;
// an unknown one is named as such, with the system's own text in parentheses.
std::string raison_echec(std::error_code code);

// The same, for a file being read: a missing file is "le fichier n'existe pas".
std::string raison_echec_lecture(std::error_code code);

}  // namespace document
