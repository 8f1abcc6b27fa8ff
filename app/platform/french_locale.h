#pragma once

class QCoreApplication;

namespace vp {

// Makes French (France) the program's only locale and loads Qt's own French texts, so standard
// buttons and dialogs ("Annuler", "Ouvrir"…) speak the same language as our screens.
// Returns false when Qt's translation file could not be found; the program still runs.
bool installFrenchLocale(QCoreApplication &application);

} // namespace vp
