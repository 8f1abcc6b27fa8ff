#include "app_entry.h"

#include "config/api_keys.h"
#include "utils/french_locale.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardPaths>

namespace vp {

int runApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QApplication::setOrganizationName(QStringLiteral("Vitrel"));
    installFrenchLocale(*qApp);

    const ApiKeysLoad keys = ApiKeys::loadOrCreate(ApiKeys::defaultPath());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vitrel Pannex"));
    window.resize(1280, 720);
    window.setCentralWidget(new QLabel(QStringLiteral("Vitrel Pannex"), &window));
    window.show();

    if (!keys.error.isEmpty()) {
        QMessageBox::warning(&window, QStringLiteral("Réglages"), keys.error);
    }
    return QApplication::exec();
}

} // namespace vp
