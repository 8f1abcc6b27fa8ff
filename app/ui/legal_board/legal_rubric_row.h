#pragma once

#include "models/legal/legal_rubric.h"
#include "ui/kit/tappable_frame.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;

namespace vp {

class LegalRubricIcon;

// How far the keyboard moves the focused rubric: Alt or Ctrl with Up (-1) or Down (+1); 0 for
// any other key.
int legalRubricMoveStep(const QKeyEvent *event);

// What a rubric's row shows.
struct LegalRubricFace
{
    // A home rubric, one of its sub-folders, or a rubric whose parent is missing.
    enum Kind { home, subFolder, stray };

    LegalRubric rubric;
    Kind kind = home;
    QString subtitle;
    std::optional<QString> imagePath;

    bool operator==(const LegalRubricFace &) const = default;
};

// The row of a rubric in the rubrics page: its tile, its name and the line under it, the buttons
// of a new sub-folder (home rubrics only), of its dialog and of its deletion, and, for a home
// rubric, the handle it is dragged by. A tap or a press key opens its dialog; Alt or Ctrl with an
// arrow, on the row or one of its buttons, moves it.
class LegalRubricRow : public TappableFrame
{
  public:
    // What the row's controls do, each told the rubric's id.
    struct Actions
    {
        std::function<void(const QString &id)> open;
        std::function<void(const QString &id)> addSubFolder;
        std::function<void(const QString &id)> remove;
        std::function<void(const QString &id, int step)> step;
        // The handle moved while pressed, and released, at a point of the screen; or the drag
        // given up with Escape.
        std::function<void(const QString &id, QPoint global)> drag;
        std::function<void(const QString &id, QPoint global)> drop;
        std::function<void()> cancelDrag;
    };
    using Files = QList<std::pair<QString, QString>>;

    LegalRubricRow(const LegalRubricFace &face, const Files &files, Actions actions,
                   QWidget *parent);

    // Shows `face`, of the same rubric, in place; false when it is of another kind, the row
    // then to be made anew.
    bool show(const LegalRubricFace &face, const Files &files);
    // Sets the texts alone, as a sample measured for them.
    void setTexts(const QString &title, const QString &subtitle);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Takes Alt or Ctrl with an arrow: the row moves.
    bool moved(QKeyEvent *event);

    const QString m_id;
    const LegalRubricFace::Kind m_kind;
    const Actions m_actions;
    LegalRubricIcon *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace vp
