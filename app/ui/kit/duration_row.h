#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace vp {

// "Durée (secondes)" of an item dialog. The text is kept as typed (a numeric keyboard is only
// asked for); it is read when the item is built, falling back to the dialog's default.
class DurationRow : public QWidget
{
    Q_OBJECT

  public:
    DurationRow(int initial, int fallback, int lowest, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    int seconds() const;

    // Some dialogs name the duration otherwise ("Durée à l'écran (secondes)"), or change its
    // name with a mode.
    void setLabel(const QString &text);

  private:
    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
    int m_fallback;
    int m_lowest;
};

} // namespace vp
