/*
 * Stacks two SwitchRow widgets, one for the programme logo and one for the time, each started from
 * the given flag and wired to its own callback. The widget keeps no flag of its own: the owner
 * learns of each toggle only through the callbacks, and can reach the switches through the
 * accessors.
 */
#include "ui/item_dialogs/header_options.h"

#include "ui/kit/switch_row.h"

#include <QVBoxLayout>

namespace vp {

HeaderOptions::HeaderOptions(bool logo, bool clock, std::function<void(bool)> onLogoChanged,
                             std::function<void(bool)> onClockChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("headerOptions"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_logo = new SwitchRow(QStringLiteral("Logo du programme en haut"),
                           QStringLiteral("Celui de la « Superposition (logo + horloge) » du "
                                          "programme, qui doit être activée."),
                           logo, this);
    m_logo->setObjectName(QStringLiteral("headerLogoSwitch"));
    m_clock = new SwitchRow(QStringLiteral("Heure en haut"),
                            QStringLiteral("Au format de la Superposition du programme (sinon "
                                           "14:30)."),
                            clock, this);
    m_clock->setObjectName(QStringLiteral("headerClockSwitch"));
    layout->addWidget(m_logo);
    layout->addWidget(m_clock);
    // Each callback is moved into its lambda, so it lives as long as the connection; an empty one
    // makes toggles do nothing.
    connect(m_logo, &SwitchRow::toggled, this, [callback = std::move(onLogoChanged)](bool on) {
        if (callback) callback(on);
    });
    connect(m_clock, &SwitchRow::toggled, this, [callback = std::move(onClockChanged)](bool on) {
        if (callback) callback(on);
    });
}

} // namespace vp
