/*
 * Sets French (France) as the default QLocale and installs Qt's qtbase translation from Qt's
 * translation folder.
 */
#include "platform/french_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vp {

bool installFrenchLocale(QCoreApplication &application)
{
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);

    // Parented to the application, so it lives as long as the application and its translations.
    auto *translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        // A translator that found no file is deleted rather than installed, so a failure leaves
        // nothing behind.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace vp
