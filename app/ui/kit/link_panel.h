#pragma once

#include "services/accounts/account_linking.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vp {

// The frame of the panels that draw the link of an account to a web service: a rounded surface
// with a heading (a mark and a title), the body of the link's phase, made again at each change
// with the failure line under it, and the field of the 6-digit code, which outlives the bodies so
// that what was typed and the focus stay. The parts are named after `part`: "<part>Code",
// "<part>Error", "<part>Loading", "<part>Validate", "<part>Title".
class LinkPanel : public QWidget
{
    Q_OBJECT

  public:
    using Phase = AccountLinking::Phase;

    QLineEdit *codeField() const { return m_code; }

  protected:
    // The panel is named `name` and drawn on `background`; `mark` stands before the title.
    LinkPanel(const QString &name, const QString &part, const QColor &background, QWidget *mark,
              const QString &title, QWidget *parent);

    const QString &part() const { return m_part; }
    // The body shown, if any.
    QWidget *body() const { return m_body; }

    // The phase last drawn.
    Phase shownPhase() const { return m_shownPhase; }
    // Takes the shown body away, and the code field back under the panel, hidden, then shows the
    // body of `phase` (a spinner while the records are read) with the failure `error` under it
    // in the error colour; `phase` is the one shown from then on.
    void showPhase(Phase phase, const std::optional<QString> &error);

    // The body of each phase but loading, made again at each change.
    virtual QWidget *disconnectedBody() = 0;
    virtual QWidget *waitingBody() = 0;
    virtual QWidget *confirmBody() = 0;
    virtual QWidget *connectedBody() = 0;

    // A new body and its column.
    QWidget *newBody(QVBoxLayout *&layout);
    // A spinner alone, while the records are read.
    QWidget *loadingBody();
    // A spinner and `text`, added to `layout`; the text's label.
    QLabel *addWaitingLine(QVBoxLayout *layout, QWidget *body, const QString &text);
    // The code step: its line, then the code field (disabled while busy), then the row `buttons`,
    // which the caller fills, `validate` among them.
    QWidget *codeStepBody(bool busy, QHBoxLayout *&buttons, QPushButton *&validate);

    // Plain text that wraps.
    static QLabel *line(const QString &text, QWidget *parent);
    // A text button, named "<part><suffix>" when a suffix is given.
    QPushButton *textButton(const QString &label, QWidget *parent, const QString &suffix = {});

  private:
    QString m_part;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_code = nullptr;
    Phase m_shownPhase = Phase::loading;

    void clearBody();
    void showBody(QWidget *body, const std::optional<QString> &error);
};

} // namespace vp
