#pragma once

#include "models/legal/legal_rubric.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>
#include <utility>

class QScrollArea;
class QTimer;

namespace vp {

class LazyColumn;
struct LegalRubricFace;

// The "Rubriques" page: the home rubrics in the kiosk's order, each followed by its sub-folders,
// which the user drags into a new order by their handles, or moves with Alt or Ctrl and the
// arrows; the rubrics whose parent is missing below them, in the same scrolling list but fixed;
// and the button of a new rubric. Each row opens the rubric dialog, adds a sub-folder or deletes.
//
// The rows are those of a lazy column, each keyed by its rubric: only those in view and a
// screenful around them exist, and a change of the board says which rubrics came, went, moved or
// changed, so that a row and the focus in it stay with their rubric.
class LegalRubricsTab : public LegalBoardPage
{
    Q_OBJECT

  public:
    explicit LegalRubricsTab(LegalBoardEditing &editor, QWidget *parent = nullptr);
    ~LegalRubricsTab() override;

    void refresh() override;

    // Moves the home rubric at `from` to `to`, both positions among the home rubrics and `to`
    // counted while the moved one is still in place (moving the first below the third is 0 → 3).
    // Each home rubric keeps its sub-folders right after it; the strays go last.
    void reorderTop(int from, int to);
    // Moves the home rubric at `entry` among the home rubrics one place up (`step` -1) or down
    // (+1), as the keyboard does.
    void moveEntry(int entry, int step);
    // Opens the rubric dialog on `rubric`, or for a new one (under `parentId` when given), then
    // offers to give a changed duration to the rubric's documents. A new rubric's row takes the
    // focus.
    QCoro::Task<> editRubric(std::optional<LegalRubric> rubric = std::nullopt,
                             std::optional<QString> parentId = std::nullopt);
    // Asks, then deletes `rubric` with its documents; its sub-folders come to the home page.
    QCoro::Task<> deleteRubric(LegalRubric rubric);

    // The line under a rubric's name.
    static QString subtitleOf(const LegalBoardIndex &board, const LegalRubric &rubric,
                              bool subFolder);
    // Where a drag marks its drop, relative to the home rubric under it.
    enum class DropPlace { above, below, on, outside };
    // Where a drop puts the home rubric dragged from `from`, in reorderTop's terms, from the home
    // rubric under the drop (-1 for none) and where the drag marks it.
    static int dropTarget(int row, DropPlace place, int from, int count);

  protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

  private:
    class RubricList;
    class RubricRows;

    QList<LegalRubricFace> facesOf(const LegalBoardConfig &board) const;
    // The place among the home rubrics of the one that is, or holds as a sub-folder, the rubric
    // `rubricId`; -1 for a stray.
    int entryOf(const QString &rubricId) const;
    // Moves the home rubric that is or holds the rubric `rubricId` by `step`.
    void stepRubric(const QString &rubricId, int step);
    // Where a drop at `global` puts the home rubric `rubricId`, in reorderTop's terms, and the
    // height in the column the drag marks it at; -1 for both where it changes nothing.
    std::pair<int, int> dropAt(const QString &rubricId, QPoint global) const;
    void drag(const QString &rubricId, QPoint global);
    void drop(const QString &rubricId, QPoint global);
    void cancelDrag();
    // Marks where the drag in course would drop; near an end of the view, scrolls first.
    void followDrag();

    QScrollArea *m_scroll = nullptr;
    LazyColumn *m_column = nullptr;
    RubricList *m_rubrics = nullptr;
    // The line that marks where a dragged rubric would go.
    QWidget *m_dropMark = nullptr;
    // While a drag rests near an end of the view, the list goes on scrolling towards it.
    QTimer *m_dragScroll = nullptr;
    QString m_dragged;
    QPoint m_dragAt;
    // A change made while another page was shown: the list follows it when this page shows again.
    bool m_stale = false;
};

} // namespace vp
