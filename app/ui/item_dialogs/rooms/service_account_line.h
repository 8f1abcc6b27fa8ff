#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace vp {

class Clipboard;

// What a service account line says. By default the address itself, a copy icon and "Adresse
// copiée"; with `lead`, that sentence stands in place of the address, which is not shown, and the
// button reads `button`.
struct ServiceAccountLineTexts
{
    QString lead{};
    QString button{};
    QString copied = QStringLiteral("Adresse copiée");
};

// The calendar service account's address under a Google help box (meeting room, door sign):
// the address as selectable bold text and a button that copies it, saying "Adresse copiée".
// When the setting is empty there is nothing to share the calendar with: the line then says the
// address is missing from the settings file, names that file, and the button is disabled, so it
// never claims a copy that did not happen.
class ServiceAccountLine : public QWidget
{
    Q_OBJECT

  public:
    // `settingsPath` is where the settings are read from, named when the address is missing.
    ServiceAccountLine(const QString &address, Clipboard *clipboard, const QString &settingsPath,
                       QWidget *parent = nullptr,
                       ServiceAccountLineTexts texts = ServiceAccountLineTexts{});

    QLabel *text() const { return m_text; }
    QToolButton *copyButton() const { return m_copy; }

    // The sentence shown when the address is missing.
    static QString missingText(const QString &settingsPath);

  private:
    void copy();

    QString m_address;
    Clipboard *m_clipboard;
    QString m_copied;
    QLabel *m_text = nullptr;
    QToolButton *m_copy = nullptr;
};

} // namespace vp
