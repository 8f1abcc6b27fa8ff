#pragma once

#include "models/legal/legal_rubric.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QBoxLayout;
class QListWidget;
class QTimer;

namespace vp {

// The "Rubriques" page: the home rubrics in the kiosk's order, each with its sub-folders, which
// the user drags into a new order, or moves with Alt or Ctrl and the arrows; the rubrics whose
// parent is missing below them, in the same scrolling list but fixed; and the button of a new
// rubric. Each row opens the rubric dialog, adds a sub-folder or deletes.
//
// Only the rows in view and a screenful around them are made, as the list scrolls; the others are
// measured on samples and kept as blank space of their size. After a change of the board, only
// the rows whose rubric, counts or picture changed are made again.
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
    // Moves the entry at `entry` among the home rubrics one place up (`step` -1) or down (+1), as
    // the keyboard does; the entry stays the list's current one.
    void moveEntry(int entry, int step);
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

  protected:
    void build() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    // One rubric's row as drawn.
    struct Row
    {
        LegalRubric rubric;
        bool subFolder = false;
        QString subtitle;
        std::optional<QString> imagePath;
        QSize size;

        bool sameLook(const Row &other) const;
    };
    // One entry of the list: a home rubric with its sub-folders, or the strays (no key).
    struct Entry
    {
        QString key;
        QList<Row> rows;
        QSize size;
        // Made once the entry comes near the view; its rows are blank space until they do.
        QPointer<QWidget> widget;
        QBoxLayout *rowsLayout = nullptr;
        std::vector<QPointer<QWidget>> made;
    };

    QList<Entry> entriesOf(const LegalBoardConfig &board);
    // Moves the entry that holds the rubric `rubricId` by `step`.
    void stepRubric(const QString &rubricId, int step);
    // Brings the entry of the rubric `rubricId` into view and gives the focus to the control
    // named `controlName` (the list, or a control of the rubric's row), or else to its row.
    void focusRubric(const QString &rubricId, const QString &controlName);
    QWidget *rubricRow(const Row &row, QWidget *parent);
    // The size of a row or an entry, measured on a sample of its kind.
    QSize rowSize(const Row &row);
    QSize entrySize(const Entry &entry);
    // Puts every entry in the list again, none of them made.
    void rebuildEntries(QList<Entry> entries);
    // Brings entry `index` to `updated`, of the same key: only the rows that changed are made
    // again; false when its rows changed in number or size, the entry then to be made anew.
    bool updateEntry(int index, Entry &updated);
    void makeEntry(int index);
    void makeRow(Entry &entry, int row);
    // Makes the rows in view, and when `wholeBand` those of a screenful around them; these
    // otherwise a turn of the event loop later.
    void fill(bool wholeBand = false);

    QListWidget *m_list = nullptr;
    QList<Entry> m_entries;
    // The samples rows and entries are measured on, hidden: a home rubric, a sub-folder, a stray,
    // a home entry and the strays.
    QWidget *m_samples = nullptr;
    QWidget *m_sampleRows[3] = {};
    QWidget *m_sampleEntries[2] = {};
    QTimer *m_band = nullptr;
    // A change made while another page was shown: the list is drawn when this page shows again.
    bool m_stale = false;
};

} // namespace vp
