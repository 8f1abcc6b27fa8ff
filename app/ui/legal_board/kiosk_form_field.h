#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QBoxLayout;
class QWidget;

namespace vp {

// How one text field of a kiosk screen looks.
struct KioskFieldSpec
{
    QString objectName;
    QString label;
    QString help{};
    QString hint{};
    // At most this many characters, counted under the field; 0: no limit, no counter.
    int maxLength = 0;
    // An address or a host name: no correction, no capitals.
    bool address = false;
};

// A field of a kiosk screen with its label above, and under it the help text, the counter and
// the line where its rule's message shows (named objectName + "Error", hidden while empty).
struct KioskField
{
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;

    // Shows `message` under the field, or nothing for an empty one.
    void showError(const QString &message) const;
};

KioskField addKioskField(QBoxLayout *column, QWidget *parent, const KioskFieldSpec &spec);

// Small grey text between the parts of a kiosk screen.
QLabel *makeKioskNote(const QString &text, QWidget *parent);

} // namespace vp
