#pragma once

#include <QString>

namespace vp {

// The French texts of failures met on files of this computer. The system's own wording is never
// shown: it is English on most machines, and its code in parentheses is enough for a technician.

// The code of the system error left by the file call that just failed (errno, or the last
// Windows error). Read it right after the failing call, before anything else can replace it.
int lastSystemError();
// Forgets the last system error, before a call that may fail on its own account (Qt refuses some
// names without asking the system), so that no older code is reported for it.
void clearSystemError();

// The common cases said in French (permission refused, disk full, read-only medium, missing file
// or folder), without the code: "disque plein". A code it does not know gives a general phrase.
QString frenchSystemError(int code);

// The common cases said in French (permission refused, disk full, read-only medium, missing file
// or folder), then the code in parentheses: "disque plein (erreur système 28)".
QString systemFailureReason(int code);

// "Impossible de lire le fichier « path » : reason" and its writing twin.
QString cannotReadFile(const QString &path, const QString &reason);
QString cannotWriteFile(const QString &path, const QString &reason);

} // namespace vp
