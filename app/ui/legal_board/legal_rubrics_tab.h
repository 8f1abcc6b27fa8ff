#pragma once

#include "models/legal/legal_rubric.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QListWidget;

namespace vp {

// The "Rubriques" page: the home rubrics in the kiosk's order, each with its sub-folders, which
// the user drags into a new order; the rubrics whose parent is missing below them, in the same
// scrolling list but fixed; and the button of a new rubric. Each row opens the rubric dialog, adds
// a sub-folder or deletes.
class LegalRubricsTab : public LegalBoardPage
{
    Q_OBJECT

  public:
    explicit LegalRubricsTab(LegalBoardEditing &editor, QWidget *parent = nullptr);

    void refresh() override;

    // Moves the home rubric at `from` to `to`, both positions among the home rubrics and `to`
    // counted while the moved one is still in place (moving the first below the third is 0 → 3).
    // Each home rubric keeps its sub-folders right after it; the strays go last.
    void reorderTop(int from, int to);
    // Opens the rubric dialog on `rubric`, or for a new one (under `parentId` when given), then
    // offers to give a changed duration to the rubric's documents.
    QCoro::Task<> editRubric(std::optional<LegalRubric> rubric = std::nullopt,
                             std::optional<QString> parentId = std::nullopt);
    // Asks, then deletes `rubric` with its documents; its sub-folders come to the home page.
    QCoro::Task<> deleteRubric(LegalRubric rubric);

    // The line under a rubric's name.
    static QString subtitleOf(const LegalBoardIndex &board, const LegalRubric &rubric,
                              bool subFolder);
    // Where the list marks a drop, relative to the row under it.
    enum class DropPlace { above, below, on, outside };
    // Where a drop in the list puts the entry dragged from `from`, in reorderTop's terms, from
    // the row under the drop (-1 for none) and where the list marks it.
    static int dropTarget(int row, DropPlace place, int from, int count);

  private:
    QWidget *rubricRow(const LegalBoardIndex &index, const LegalRubric &rubric, bool subFolder,
                       QWidget *parent);

    QListWidget *m_list = nullptr;
};

} // namespace vp
