#include "ui/kit/busy_button.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/pressed_focus.h"
#include "ui/kit/spinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace vp {

namespace {

const QString kFaceName = QStringLiteral("busyFace");

// What a busy button shows over itself, and what it showed before, given back when the wait is
// over.
class BusyFace : public QWidget
{
  public:
    BusyFace(QPushButton *button, const QString &text)
        : QWidget(button), m_button(button), m_text(button->text()), m_icon(button->icon()),
          m_accessibleName(button->accessibleName()), m_minimumSize(button->minimumSize()),
          m_enabled(!button->testAttribute(Qt::WA_ForceDisabled))
    {
        setObjectName(kFaceName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const ColorScheme &scheme = appColorScheme();
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(8, 0, 8, 0);
        line->setSpacing(8);
        line->addStretch(1);
        line->addWidget(new Spinner(16, 2, scheme.primary, this), 0, Qt::AlignVCenter);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("busyText"));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
        line->addWidget(label, 0, Qt::AlignVCenter);
        line->addStretch(1);

        // The button keeps the size its own text gave it, so nothing around it moves.
        button->setMinimumSize(button->minimumSize().expandedTo(button->sizeHint()));
        button->setAccessibleName(text);
        m_focus.disable(button, [button] { button->setEnabled(false); });
        button->setText(QString());
        button->setIcon(QIcon());
        button->installEventFilter(this);
        setGeometry(button->rect());
        show();
    }

    // Shows the button as it was, and goes.
    void end()
    {
        m_button->removeEventFilter(this);
        m_button->setText(m_text);
        m_button->setIcon(m_icon);
        m_button->setAccessibleName(m_accessibleName);
        m_button->setMinimumSize(m_minimumSize);
        m_button->setEnabled(m_enabled);
        m_focus.restore();
        hide();
        deleteLater();
        setObjectName(QString());
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::Resize) setGeometry(m_button->rect());
        return false;
    }

  private:
    QPushButton *m_button;
    const QString m_text;
    const QIcon m_icon;
    const QString m_accessibleName;
    const QSize m_minimumSize;
    // Its own state, not its parent's: a button disabled for another reason stays so.
    const bool m_enabled;
    PressedFocus m_focus;
};

BusyFace *faceOf(const QPushButton *button)
{
    return static_cast<BusyFace *>(
        button->findChild<QWidget *>(kFaceName, Qt::FindDirectChildrenOnly));
}

} // namespace

void setButtonBusy(QPushButton *button, bool busy, const QString &text)
{
    if (!button) return;
    BusyFace *face = faceOf(button);
    if (busy && !face) new BusyFace(button, text);
    if (!busy && face) face->end();
}

bool isButtonBusy(const QPushButton *button)
{
    return button && faceOf(button) != nullptr;
}

} // namespace vp
