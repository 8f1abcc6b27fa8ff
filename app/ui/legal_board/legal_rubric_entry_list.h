#pragma once

#include "ui/legal_board/legal_rubrics_tab.h"

#include <QListWidget>

#include <functional>

class QKeyEvent;

namespace vp {

// How far the keyboard moves the focused rubric: Alt or Ctrl with Up (-1) or Down (+1); 0 for
// any other key.
int legalRubricMoveStep(const QKeyEvent *event);

// The list of home rubrics: Qt moves a dropped row itself and reports where it went after the
// move; the page wants the target counted before it, and moves the board, not the rows. The
// keyboard moves the current entry with Alt or Ctrl and the arrows, and opens its rubric with
// Enter or Space.
class LegalRubricEntryList : public QListWidget
{
  public:
    explicit LegalRubricEntryList(QWidget *parent);

    std::function<void(int from, int to)> moved;
    // The entry at `entry` moved one place up (-1) or down (+1) from the keyboard.
    std::function<void(int entry, int step)> stepped;
    // Enter or Space on the entry at `entry`.
    std::function<void(int entry)> pressed;
    // The entries of home rubrics, first in the list; the others do not move.
    int movable = 0;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    LegalRubricsTab::DropPlace dropPlace() const;
    void dropEvent(QDropEvent *event) override;
};

} // namespace vp
