/*
 * Builds one row of the rubrics list: an icon, a title and subtitle, and buttons to edit or
 * remove; home rubrics also get a sub-folder button and a drag handle. The row keeps only the
 * rubric's id and kind, and reports every button, drag and keyboard move through m_actions with
 * that id, leaving changes to the board to the owner. show() refreshes the texts and icon in place
 * when given the same rubric and kind, and returns false otherwise so that the caller builds a new
 * row. Alt or Ctrl with the arrows is caught on the row itself and, through an event filter, on
 * its buttons.
 */
#include "ui/legal_board/legal_rubric_row.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "utils/french_spaces.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// An icon-only flat button, so the tooltip also serves as its accessible name.
QToolButton *rowButton(const QString &name, const QString &icon, const QString &tooltip,
                       QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(materialIcon(icon, appColorScheme().onSurfaceVariant, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The handle a home rubric is dragged by: it tells where the pointer goes while pressed, and
// where it is released. Escape during the drag gives it up, as in any drag.
class DragHandle : public QLabel
{
  public:
    using Moved = std::function<void(QPoint global)>;

    DragHandle(Moved drag, Moved drop, std::function<void()> cancel, QWidget *parent)
        : QLabel(parent), m_drag(std::move(drag)), m_drop(std::move(drop)),
          m_cancel(std::move(cancel))
    {
        setObjectName(QStringLiteral("rubricDragHandle"));
        // The text is the ligature name that the Material icon font draws as a handle.
        setText(QStringLiteral("drag_handle"));
        setFont(materialIconFont(24));
        setFixedSize(24, 24);
        setAlignment(Qt::AlignCenter);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, appColorScheme().onSurfaceVariant);
        setPalette(colours);
        setCursor(Qt::OpenHandCursor);
    }

  protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only the left button starts a drag; other buttons go on to QLabel.
        if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
        m_pressed = true;
        setCursor(Qt::ClosedHandCursor);
        // Escape goes to the control with the focus, wherever it is.
        qApp->installEventFilter(this);
        event->accept();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShortcutOverride is accepted first, so the Escape is delivered as a key press instead of
        // firing the screen's shortcut; that key press then ends the drag here.
        const bool escape =
            (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        // Outside a drag, and for any other event, the filter passes everything through.
        if (!m_pressed || !escape) return QLabel::eventFilter(watched, event);
        // Taken from the screen's own Escape, which would leave the page.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        release();
        // Run from a copy, as a drop is: what it does may draw this row again.
        const std::function<void()> cancel = m_cancel;
        if (cancel) cancel();
        return true;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Moves are reported only between press and release, in global coordinates, so the owner
        // can place the pointer over any row.
        if (!m_pressed) return QLabel::mouseMoveEvent(event);
        event->accept();
        if (m_drag) m_drag(event->globalPosition().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release of another button during a drag neither ends it nor drops.
        if (!m_pressed || event->button() != Qt::LeftButton)
            return QLabel::mouseReleaseEvent(event);
        release();
        event->accept();
        // The drop moves the rubric, which may draw this row again: run it from a copy.
        const Moved drop = m_drop;
        if (drop) drop(event->globalPosition().toPoint());
    }

  private:
    // Every end of a drag, drop or Escape, goes through here, so the application-wide filter is
    // always removed again.
    void release()
    {
        m_pressed = false;
        setCursor(Qt::OpenHandCursor);
        qApp->removeEventFilter(this);
    }

    const Moved m_drag;
    const Moved m_drop;
    const std::function<void()> m_cancel;
    bool m_pressed = false;
};

} // namespace

// The keypad modifier is ignored, so keypad arrows count too; Alt and Ctrl together, or either
// with Shift, give 0.
int legalRubricMoveStep(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (held != Qt::AltModifier && held != Qt::ControlModifier) return 0;
    switch (event->key()) {
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

LegalRubricRow::LegalRubricRow(const LegalRubricFace &face, const Files &files, Actions actions,
                               QWidget *parent)
    : TappableFrame(parent), m_id(face.rubric.id), m_kind(face.kind), m_actions(std::move(actions))
{
    const LegalRubric &rubric = face.rubric;
    const bool subFolder = face.kind == LegalRubricFace::subFolder;
    const QString &id = m_id;
    setObjectName(QStringLiteral("rubricRow_") + id);
    auto *layout = new QHBoxLayout(this);
    // A sub-folder is indented by the width of a home icon (16 + 40 = 56 pixels) and uses a
    // smaller, 32-pixel icon.
    layout->setContentsMargins(subFolder ? 16 + 40 : 16, 6, 12, 6);
    layout->setSpacing(12);
    m_icon = new LegalRubricIcon(rubric, files, subFolder ? 32 : 40, this);
    layout->addWidget(m_icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("rubricTitle_") + id);
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    texts->addWidget(m_title);
    m_subtitle = makeSecondaryLabel(QString(), this, 12);
    m_subtitle->setObjectName(QStringLiteral("rubricSubtitle_") + id);
    texts->addWidget(m_subtitle);
    layout->addLayout(texts, 1);
    // Set through setTexts, like show(), so a new row and a refreshed row format the subtitle the
    // same way.
    setTexts(rubric.name, face.subtitle);

    if (face.kind == LegalRubricFace::home) {
        // Only home rubrics get the sub-folder button.
        QToolButton *addSub =
            rowButton(QStringLiteral("rubricAddSub_") + id, QStringLiteral("create_new_folder"),
                      QStringLiteral("Ajouter un sous-dossier"), this);
        connect(addSub, &QToolButton::clicked, this, [this] { m_actions.addSubFolder(m_id); });
        layout->addWidget(addSub);
    }
    QToolButton *edit = rowButton(QStringLiteral("rubricEdit_") + id, QStringLiteral("edit"),
                                  QStringLiteral("Modifier"), this);
    QToolButton *remove = rowButton(QStringLiteral("rubricDelete_") + id, QStringLiteral("delete"),
                                    QStringLiteral("Supprimer"), this);
    layout->addWidget(edit);
    layout->addWidget(remove);
    // Keeps the buttons clear of the drag handle.
    layout->addSpacing(24);
    if (face.kind == LegalRubricFace::home) {
        layout->addWidget(new DragHandle(
            [this](QPoint at) {
                if (m_actions.drag) m_actions.drag(m_id, at);
            },
            [this](QPoint at) {
                if (m_actions.drop) m_actions.drop(m_id, at);
            },
            [this] {
                if (m_actions.cancelDrag) m_actions.cancelDrag();
            },
            this));
    } else {
        // Sub-folder rows leave an empty space as wide as the handle so that their buttons line up
        // with those of home rows.
        layout->addSpacing(24);
    }

    connect(edit, &QToolButton::clicked, this, [this] { m_actions.open(m_id); });
    connect(remove, &QToolButton::clicked, this, [this] { m_actions.remove(m_id); });
    // Tapping the row opens the rubric like the edit button, only when an open action is given.
    if (m_actions.open) setAction([this] { m_actions.open(m_id); });
    // Takes the moving keys before the buttons of the row, which move the focus on an arrow.
    for (QWidget *button : findChildren<QAbstractButton *>())
        button->installEventFilter(this);
}

bool LegalRubricRow::show(const LegalRubricFace &face, const Files &files)
{
    // A different id or kind gives false. For example, a rubric moved from home into a sub-folder
    // needs a new row, with its own indent and buttons.
    if (face.kind != m_kind || face.rubric.id != m_id) return false;
    setTexts(face.rubric.name, face.subtitle);
    m_icon->setLook(LegalRubricIcon::lookOf(face.rubric, files));
    return true;
}

void LegalRubricRow::setTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    // The subtitle gets non-breaking spaces; the title is shown as it is.
    m_subtitle->setText(withNonBreakingSpaces(subtitle));
}

void LegalRubricRow::keyPressEvent(QKeyEvent *event)
{
    // Keys that are not moves keep the frame's own handling.
    if (!moved(event)) TappableFrame::keyPressEvent(event);
}

bool LegalRubricRow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a focused button from moving the focus on the arrow.
    if (event->type() == QEvent::KeyPress && moved(static_cast<QKeyEvent *>(event))) return true;
    return TappableFrame::eventFilter(watched, event);
}

bool LegalRubricRow::moved(QKeyEvent *event)
{
    const int step = legalRubricMoveStep(event);
    // Without a step action, moving keys are not taken and go on as usual.
    if (step == 0 || !m_actions.step) return false;
    event->accept();
    m_actions.step(m_id, step);
    return true;
}

} // namespace vp
