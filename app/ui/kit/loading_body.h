#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QString>

class QScrollArea;

namespace vp {

// The body of a screen that reads something before it can show it: a centred spinner, then a
// scrolling page whose content the screen replaces each time it changes.
class LoadingBody : public QStackedWidget
{
    Q_OBJECT

  public:
    // `name` names the scroll area; the spinner is `name` followed by "Loading".
    LoadingBody(const QString &name, QWidget *parent = nullptr);

    // Shows `content` in place of the spinner or of the previous content, which goes on the next
    // turn of the event loop: the click that led here may have come from one of its buttons. In
    // place of previous content, the page stays scrolled as it was and the focus goes to the
    // widget of the same object name, when there is exactly one. When that widget is disabled,
    // the focus goes to it in the next content that has it enabled, unless it was moved meanwhile.
    void setContent(QWidget *content);

    QScrollArea *scrollArea() const { return m_scroll; }

  private:
    QScrollArea *m_scroll = nullptr;
    QString m_waitingName;
    QPointer<QWidget> m_waitingFrom;
};

} // namespace vp
