/*
 * Runs the rubrics page: a scrolling lazy column of rubric faces (each home rubric followed by its
 * sub-folders, then the strays), a drop mark, a drag-scroll timer and a button for a new rubric.
 * refresh() turns the board into faces through facesOf and hands them to RubricList, which
 * announces the rows that changed, keyed by rubric id. RubricRows then makes or reuses the rows
 * and measures their heights on hidden samples. A row's drag goes through drag, followDrag and
 * drop, which map a screen point to a place among the home rubrics with dropAt and dropTarget and
 * apply it with reorderTop inside editor().change. editRubric and deleteRubric await dialogs, then
 * check that the page and the editor still exist before they change the board.
 */
#include "ui/legal_board/legal_rubrics_tab.h"

#include "models/legal/legal_duration.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/lazy_row_widgets.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/legal_rubric_dialog.h"
#include "ui/legal_board/legal_rubric_row.h"
#include "utils/french_number.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace vp {

namespace {

// "1 document", "2 documents".
QString counted(int count, const QString &noun)
{
    // Only 2 and above take the plural s, so counted(0, "document") gives "0 document" and
    // counted(3, "document") gives "3 documents".
    return frenchInteger(count) + QLatin1Char(' ') + noun +
           (count >= 2 ? QStringLiteral("s") : QString());
}

// A drag that comes this near an end of the view scrolls the list by a step, again at each tick
// of the drag's timer while it stays there.
constexpr int kDragScrollEdge = 32;
// Held at an edge, a drag scrolls 16 pixels every 50 ms, which is about 320 pixels a second.
constexpr int kDragScrollStep = 16;
constexpr int kDragScrollTick = 50;

} // namespace

// The rubrics as the page lists them, each keyed by its id: each show() announces the rubrics
// that came, went or moved since the last one, and those whose row shows something else.
class LegalRubricsTab::RubricList : public LazyColumnModel
{
  public:
    using LazyColumnModel::LazyColumnModel;

    // The list is taken by value and moved in; the old list is kept only so announceRows can
    // compare it with the new one by rubric id.
    void show(QList<LegalRubricFace> faces)
    {
        // m_faces already holds the new list when announceRows runs, so count(), key() and face()
        // answer with the new rows during the announcement.
        const QList<LegalRubricFace> before = std::exchange(m_faces, std::move(faces));
        announceRows(before, m_faces, [](const LegalRubricFace &face) { return face.rubric.id; });
    }
    const QList<LegalRubricFace> &faces() const { return m_faces; }

    int count() const override { return int(m_faces.size()); }
    QString key(int row) const override { return m_faces.at(row).rubric.id; }
    // The kind is the Kind value as an int, which also picks the sample that measures the row.
    int kind(int row) const override { return m_faces.at(row).kind; }
    // The height of a row follows its texts.
    std::size_t face(int row) const override
    {
        const LegalRubricFace &face = m_faces.at(row);
        // Only the name and the subtitle feed the value, so a change of icon alone does not ask
        // for a new height. The set low bit keeps the value nonzero.
        return qHashMulti(0, face.rubric.name, face.subtitle) | 1;
    }

  private:
    QList<LegalRubricFace> m_faces;
};

// The rubrics' rows. A row kept across a change shows its rubric again in place, so that the
// focus in it stays on the control it was on; its height is its texts', measured on a sample of
// its kind.
class LegalRubricsTab::RubricRows : public LazyRowWidgets
{
  public:
    RubricRows(LegalRubricsTab &tab, const RubricList &rubrics, QWidget *samples)
        : m_tab(tab), m_rubrics(rubrics)
    {
        // A stray always has a parent id, since facesOf marks only rubrics with a parentId as
        // strays. The stray sample gets one so that it is built as a stray.
        LegalRubric stray;
        stray.parentId.emplace(QStringLiteral("-"));
        // There is one sample per Kind, in the enum's order: home, subFolder, stray.
        for (int kind = 0; kind < int(m_samples.size()); ++kind) {
            LegalRubricFace face;
            face.kind = LegalRubricFace::Kind(kind);
            if (face.kind == LegalRubricFace::stray) face.rubric = stray;
            m_samples[kind] = new LegalRubricRow(face, {}, {}, samples);
        }
        // Nothing a search for the rows could find.
        for (QObject *child : samples->findChildren<QObject *>())
            child->setObjectName(QString());
        // Polishing applies the style to the samples before any measure; heights taken from an
        // unpolished sample could differ from those of a shown row.
        samples->ensurePolished();
    }

    bool measured(int) const override { return true; }

    // This estimate, for a row not yet measured, is the height of a row of that kind with a
    // one-letter title and no subtitle.
    int sizeHint(int kind, int) override { return heightOf(kind, QStringLiteral("A"), {}); }

    int measure(int row, int) override
    {
        const LegalRubricFace &face = m_rubrics.faces().at(row);
        // Rows are measured with the same index as in the model, from the faces the last show()
        // stored.
        return heightOf(face.kind, face.rubric.name, face.subtitle);
    }

    QWidget *make(int row, QWidget *parent) override
    {
        // The actions look the rubric up by id at the moment of the tap, so a row made earlier
        // acts on the board as it is then. For open and remove, an id that has left the board does
        // nothing.
        LegalRubricsTab &tab = m_tab;
        LegalRubricRow::Actions actions;
        actions.open = [&tab](const QString &id) {
            if (const LegalRubric *rubric = tab.editor().board().rubricById(id))
                tab.editRubric(*rubric);
        };
        // Opens the dialog for a new rubric, proposing the tapped rubric as its parent.
        actions.addSubFolder = [&tab](const QString &id) { tab.editRubric(std::nullopt, id); };
        actions.remove = [&tab](const QString &id) {
            if (const LegalRubric *rubric = tab.editor().board().rubricById(id))
                tab.deleteRubric(*rubric);
        };
        actions.step = [&tab](const QString &id, int step) { tab.stepRubric(id, step); };
        actions.drag = [&tab](const QString &id, QPoint at) { tab.drag(id, at); };
        actions.drop = [&tab](const QString &id, QPoint at) { tab.drop(id, at); };
        actions.cancelDrag = [&tab] { tab.cancelDrag(); };
        return new LegalRubricRow(m_rubrics.faces().at(row), tab.editor().board().files,
                                  std::move(actions), parent);
    }

    bool reuse(int row, QWidget *widget) override
    {
        // When show() refuses because the face is of another kind, the column gets false and makes
        // the row anew.
        return static_cast<LegalRubricRow *>(widget)->show(m_rubrics.faces().at(row),
                                                           m_tab.editor().board().files);
    }

  private:
    // The height a row of `kind` takes with these texts: a hidden sample's layouts are not told
    // that its texts changed.
    int heightOf(int kind, const QString &title, const QString &subtitle)
    {
        // The sample's own texts are overwritten at each measure; only its size hint is read.
        LegalRubricRow *sample = m_samples.at(kind);
        sample->setTexts(title, subtitle);
        for (QLayout *layout : sample->findChildren<QLayout *>())
            layout->invalidate();
        return sample->sizeHint().height();
    }

    LegalRubricsTab &m_tab;
    const RubricList &m_rubrics;
    // A home rubric's, a sub-folder's and a stray's, never shown.
    std::array<LegalRubricRow *, 3> m_samples{};
};

LegalRubricsTab::LegalRubricsTab(LegalBoardEditing &editor, QWidget *parent)
    : LegalBoardPage(editor, parent)
{
    // Nothing is built here: build() makes the widgets.
    setObjectName(QStringLiteral("legalRubricsPage"));
}

LegalRubricsTab::~LegalRubricsTab() = default;

void LegalRubricsTab::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The column has no margins and no spacing, so each row's top is the sum of the heights above
    // it, as dropAt counts it.
    m_scroll = setUpVerticalScroll(new QScrollArea(this), QStringLiteral("rubricList"));
    m_column = new LazyColumn(m_scroll, QMargins(), 0);
    auto *samples = new QWidget(this);
    // The samples' parent is hidden and owned by the page, so they are never shown and are deleted
    // with it.
    samples->hide();
    m_rubrics = new RubricList(this);
    // The column owns the RubricRows, which keeps references to this page and to m_rubrics for its
    // whole life.
    m_column->setModel(m_rubrics, std::make_unique<RubricRows>(*this, *m_rubrics, samples));
    // As a child of the column, the drop mark is placed in column coordinates, the same ones
    // dropAt returns its height in.
    m_dropMark = new QWidget(m_column);
    m_dropMark->setObjectName(QStringLiteral("rubricDropMark"));
    m_dropMark->setAutoFillBackground(true);
    QPalette mark = m_dropMark->palette();
    mark.setColor(QPalette::Window, appColorScheme().primary);
    m_dropMark->setPalette(mark);
    m_dropMark->hide();
    m_dragScroll = new QTimer(this);
    m_dragScroll->setInterval(kDragScrollTick);
    connect(m_dragScroll, &QTimer::timeout, this, [this] {
        // A drag whose handle went away with its row has no release to end it.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return cancelDrag();
        // While the button is held, each tick replays the last known drag point, so the list keeps
        // scrolling without further mouse moves.
        followDrag();
    });
    layout->addWidget(m_scroll, 1);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 8, 16, 12);
    QLabel *hint = makeSecondaryLabel(
        QStringLiteral("Glissez pour changer l'ordre sur la borne, ou, au clavier, Alt+↑ et "
                       "Alt+↓ sur une rubrique. Le bouton dossier ajoute un sous-dossier (ex. "
                       "État civil › Décès)."),
        bottom, 12);
    bottomLayout->addWidget(hint, 1);
    auto *add = new QPushButton(QStringLiteral("Nouvelle rubrique"), bottom);
    add->setObjectName(QStringLiteral("rubricAdd"));
    add->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().onPrimary, 20));
    applyFilledButtonStyle(add);
    // With no arguments, the dialog opens for a new rubric with no proposed parent.
    connect(add, &QPushButton::clicked, this, [this] { editRubric(); });
    bottomLayout->addWidget(add);
    layout->addWidget(bottom);
}

// For a home rubric with 5 documents across itself and its sub-folders and 2 sub-folders, this
// gives "Durée par défaut : <label> · 5 documents · 2 sous-dossiers". A sub-folder counts only its
// own documents and never lists sub-folders.
QString LegalRubricsTab::subtitleOf(const LegalBoardIndex &board, const LegalRubric &rubric,
                                    bool subFolder)
{
    QStringList parts;
    if (subFolder) parts << QStringLiteral("Sous-dossier");
    parts << QStringLiteral("Durée par défaut : ") + LegalDuration::label(rubric.defaultDuration);
    const int documents =
        subFolder ? board.documentCount(rubric.id) : board.documentCountWithChildren(rubric.id);
    parts << counted(documents, QStringLiteral("document"));
    const auto children = board.childrenOf(rubric.id).size();
    if (!subFolder && children > 0)
        parts << counted(static_cast<int>(children), QStringLiteral("sous-dossier"));
    return parts.join(QStringLiteral(" · "));
}

// Example with from 0: "on" row 2 gives 3, which reorderTop reads as taking row 2's place. With
// from 4, "on" row 2 gives 2, in front of it. A row of -1 or "outside" gives count, the end.
int LegalRubricsTab::dropTarget(int row, DropPlace place, int from, int count)
{
    if (row < 0) return count;
    switch (place) {
    case DropPlace::above:
        return row;
    case DropPlace::below:
        return row + 1;
    // Onto a row: the dragged entry takes that row's place.
    case DropPlace::on:
        return row > from ? row + 1 : row;
    case DropPlace::outside:
        return count;
    }
    // This is reached only for a value outside the enum's four.
    return count;
}

QList<LegalRubricFace> LegalRubricsTab::facesOf(const LegalBoardConfig &board) const
{
    const LegalBoardIndex index(board);
    // Every face gets its subtitle and the icon's local path, worked out from the board's files.
    const auto faceOf = [&](const LegalRubric &rubric, LegalRubricFace::Kind kind) {
        return LegalRubricFace{rubric, kind,
                               subtitleOf(index, rubric, kind == LegalRubricFace::subFolder),
                               LegalRubricIcon::localPath(board.files, rubric.iconFileName)};
    };
    QList<LegalRubricFace> faces;
    // The home rubrics come in their kiosk order, and each one's sub-folders follow it right away.
    const QList<const LegalRubric *> tops = board.topRubrics();
    QSet<QString> topIds;
    for (const LegalRubric *top : tops) {
        topIds.insert(top->id);
        faces.append(faceOf(*top, LegalRubricFace::home));
        for (const LegalRubric *child : index.childrenOf(top->id))
            faces.append(faceOf(*child, LegalRubricFace::subFolder));
    }
    // The rubrics whose parent is missing or is itself a sub-folder (a parent loop among them)
    // scroll with the list, below the home rubrics, and are not dragged.
    for (const LegalRubric &rubric : board.rubrics) {
        // A rubric whose parent is a home rubric is not taken here.
        if (rubric.parentId && !topIds.contains(*rubric.parentId))
            faces.append(faceOf(rubric, LegalRubricFace::stray));
    }
    return faces;
}

void LegalRubricsTab::showEvent(QShowEvent *event)
{
    LegalBoardPage::showEvent(event);
    // A change made while the page was hidden is shown now.
    if (m_stale) refresh();
}

void LegalRubricsTab::refresh()
{
    // The lines of a board of thousands of rubrics take a while to write: a change made on
    // another page does not wait for a list nobody sees.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // Every face is rebuilt from the whole board; RubricList then passes on only what differs.
    m_rubrics->show(facesOf(editor().board()));
}

// With the faces [home A, sub A1, home B, stray S], A and A1 give 0, B gives 1, and S or an
// unknown id gives -1. The loop stops at the first stray, since facesOf puts all strays last.
int LegalRubricsTab::entryOf(const QString &rubricId) const
{
    int entry = -1;
    for (const LegalRubricFace &face : m_rubrics->faces()) {
        if (face.kind == LegalRubricFace::stray) return -1;
        if (face.kind == LegalRubricFace::home) ++entry;
        if (face.rubric.id == rubricId) return entry;
    }
    return -1;
}

void LegalRubricsTab::stepRubric(const QString &rubricId, int step)
{
    const int entry = entryOf(rubricId);
    // Strays and unknown ids are not moved.
    if (entry >= 0) moveEntry(entry, step);
}

void LegalRubricsTab::moveEntry(int from, int step)
{
    const auto &faces = m_rubrics->faces();
    const int homes = int(std::count_if(faces.cbegin(), faces.cend(), [](const auto &face) {
        return face.kind == LegalRubricFace::home;
    }));
    const int to = from + step;
    // Moving up or down past either end does nothing. reorderTop counts `to` with the moved rubric
    // still in place, so going down one needs to + 1: from 1 with step +1 calls reorderTop(1, 3).
    if (from < 0 || from >= homes || to < 0 || to >= homes) return;
    // The rows move with their rubrics, the focus in them with them.
    reorderTop(from, step < 0 ? to : to + 1);
}

std::pair<int, int> LegalRubricsTab::dropAt(const QString &rubricId, QPoint global) const
{
    const int from = entryOf(rubricId);
    if (from < 0) return {-1, -1};
    // The home rubrics' spans in the column, each with its sub-folders.
    struct Span
    {
        int top = 0;
        int bottom = 0;
    };
    QList<Span> spans;
    int top = 0;
    const QList<LegalRubricFace> &faces = m_rubrics->faces();
    // Each home row opens a span, and its sub-folders stretch that span's bottom. Strays add
    // height without a span, so a point over them lands past every span.
    for (int i = 0; i < faces.size(); ++i) {
        const int height = m_column->rowHeight(i);
        if (faces.at(i).kind == LegalRubricFace::home) spans.append({top, top});
        if (faces.at(i).kind != LegalRubricFace::stray) spans.last().bottom = top + height;
        top += height;
    }
    // Column coordinates match the spans, which are summed from the column's top at 0.
    const int y = m_column->mapFromGlobal(global).y();
    int row = -1;
    DropPlace place = DropPlace::outside;
    // A point above the first span, which starts at 0, drops above the first home rubric.
    if (!spans.isEmpty() && y < spans.first().top) {
        row = 0;
        place = DropPlace::above;
    }
    for (int i = 0; i < spans.size() && row < 0; ++i) {
        const Span &span = spans.at(i);
        if (y >= span.bottom) continue;
        // For a span from 0 to 90, the third is 30: y below 30 is above, 60 or more is below, and
        // anything between is on.
        const int third = (span.bottom - span.top) / 3;
        row = i;
        place = y < span.top + third       ? DropPlace::above
                : y >= span.bottom - third ? DropPlace::below
                                           : DropPlace::on;
    }
    const int to = dropTarget(row, place, from, int(spans.size()));
    // A target of from or from + 1 leaves the rubric where it is, so no mark is shown and the drop
    // does nothing.
    if (to == from || to == from + 1) return {-1, -1};
    // The mark goes at the top of the span the rubric would go before, or at the last span's
    // bottom for the end. Spans is never empty here, because from ≥ 0 needs a home rubric.
    return {to, to < spans.size() ? spans.at(to).top : spans.last().bottom};
}

void LegalRubricsTab::drag(const QString &rubricId, QPoint global)
{
    m_dragged = rubricId;
    // The rubric and the point are kept so that the timer's ticks can replay the drag.
    m_dragAt = global;
    followDrag();
}

void LegalRubricsTab::followDrag()
{
    // Near an end of the view, the list scrolls towards it.
    QWidget *view = m_scroll->viewport();
    const int y = view->mapFromGlobal(m_dragAt).y();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The timer runs only while the point stays within kDragScrollEdge of an end; leaving that
    // band stops it.
    const bool nearEnd = y < kDragScrollEdge || y > view->height() - kDragScrollEdge;
    if (y < kDragScrollEdge) {
        bar->setValue(bar->value() - kDragScrollStep);
    } else if (y > view->height() - kDragScrollEdge) {
        bar->setValue(bar->value() + kDragScrollStep);
    }
    if (nearEnd && !m_dragScroll->isActive()) {
        m_dragScroll->start();
    } else if (!nearEnd) {
        m_dragScroll->stop();
    }
    const auto [to, at] = dropAt(m_dragged, m_dragAt);
    if (to < 0) return m_dropMark->hide();
    // The 2-pixel line is centred on the target height, and kept at 0 or below it at the top.
    m_dropMark->setGeometry(0, std::max(0, at - 1), m_column->width(), 2);
    // Raising the mark keeps it above the rows, which are made later as the list scrolls.
    m_dropMark->raise();
    m_dropMark->show();
}

void LegalRubricsTab::cancelDrag()
{
    m_dragScroll->stop();
    m_dropMark->hide();
}

void LegalRubricsTab::drop(const QString &rubricId, QPoint global)
{
    // The drop point is worked out again at release, with the mark and the scrolling stopped
    // first.
    cancelDrag();
    const auto [to, at] = dropAt(rubricId, global);
    if (to >= 0) reorderTop(entryOf(rubricId), to);
}

void LegalRubricsTab::reorderTop(int from, int to)
{
    // The whole reorder is one change of the editor. An out-of-range from returns from the lambda,
    // leaving the rubrics as they were.
    editor().change([&] {
        LegalBoardConfig &board = editor().board();
        QList<LegalRubric> tops;
        for (const LegalRubric *top : board.topRubrics())
            tops << *top;
        if (from < 0 || from >= tops.size()) return;
        // Example with 4 home rubrics, from 0 and to 3: to becomes 2, and the move puts the first
        // one third.
        if (from < to) --to;
        // The clamp keeps both of move's indices inside the list, for example a to that is past
        // the end while from is not below it.
        to = std::clamp(to, 0, static_cast<int>(tops.size()) - 1);
        QSet<QString> topIds;
        QHash<QString, QList<LegalRubric>> children;
        const LegalBoardIndex index(board);
        for (const LegalRubric &top : tops) {
            topIds.insert(top.id);
            // The sub-folders are copied before the list is cleared, each under its parent's id.
            for (const LegalRubric *child : index.childrenOf(top.id))
                children[top.id] << *child;
        }
        QList<LegalRubric> strays;
        for (const LegalRubric &rubric : board.rubrics) {
            // The strays keep the order they had in board.rubrics.
            if (rubric.parentId && !topIds.contains(*rubric.parentId)) strays << rubric;
        }
        tops.move(from, to);
        // The list is rebuilt as each home rubric followed by its sub-folders, and the strays
        // last.
        board.rubrics.clear();
        for (const LegalRubric &top : tops) {
            board.rubrics << top;
            board.rubrics << children.value(top.id);
        }
        board.rubrics << strays;
    });
}

QCoro::Task<> LegalRubricsTab::editRubric(std::optional<LegalRubric> rubric,
                                          std::optional<QString> parentId)
{
    // After each co_await, the page may be gone, so self is checked. The editor is kept as a
    // pointer rather than reached through the page.
    QPointer<LegalRubricsTab> self(this);
    LegalBoardEditing *ed = &editor();
    const LegalBoardConfig &board = ed->board();
    // The limit stops only new rubrics; editing an existing one goes on even at the limit.
    if (!rubric && board.rubrics.size() >= kLegalMaxRubrics) {
        ed->showMessage(QStringLiteral("Un affichage légal compte au plus %1 rubriques.")
                            .arg(frenchInteger(kLegalMaxRubrics)));
        co_return;
    }

    LegalRubricDialog::Inputs inputs;
    inputs.rubric = rubric;
    inputs.files = &ed->board().files;
    inputs.pickImage = [ed] { return ed->pickImage(QStringLiteral("legal_icon")); };
    for (const LegalRubric *top : board.topRubrics()) {
        // The rubric being edited is left out of its own list of possible parents.
        if (!rubric || top->id != rubric->id) inputs.parents << *top;
    }
    inputs.hasSubFolders = rubric && !board.childrenOf(rubric->id).isEmpty();
    // An edited rubric proposes its own parent; otherwise the parentId given is proposed, if any.
    inputs.proposedParent = rubric && rubric->parentId ? rubric->parentId : parentId;

    const std::optional<LegalRubric> result =
        co_await LegalRubricDialog::show(ed->dialogContext(), std::move(inputs));
    // A cancelled dialog, a destroyed page or a closed editor ends the coroutine with the board
    // unchanged.
    if (!result || !self || !ed->isOpen()) co_return;

    ed->change([&] {
        QList<LegalRubric> &rubrics = ed->board().rubrics;
        const auto same = std::find_if(rubrics.begin(), rubrics.end(),
                                       [&](const LegalRubric &r) { return r.id == result->id; });
        // A result whose id is already on the board replaces that rubric; any other is appended.
        if (same != rubrics.end()) {
            *same = *result;
        } else {
            rubrics.append(*result);
        }
    });
    // An edited rubric's row showed the change in place, the focus staying where it was; a new
    // rubric's row takes it, for the keyboard to go on from there (Alt and the arrows move it).
    if (!rubric) {
        // The new row is looked for among the faces the page holds after the change; if it is not
        // there, no row takes the focus.
        const QList<LegalRubricFace> &faces = m_rubrics->faces();
        const auto made = std::find_if(faces.cbegin(), faces.cend(), [&](const auto &face) {
            return face.rubric.id == result->id;
        });
        if (made != faces.cend())
            m_column->focusRow(int(made - faces.cbegin()), Qt::OtherFocusReason);
    }

    // Offer the new duration to the documents already in the rubric (not those of its
    // sub-folders): "until" has no day to give them.
    const QString code = result->defaultDuration;
    // The question is asked only when an existing rubric's duration changed, and never for
    // "until".
    if (!rubric || rubric->defaultDuration == code || code == QLatin1String("until")) co_return;
    // Only the rubric's own documents are counted; those of its sub-folders are not.
    const int count = ed->board().documentCount(result->id);
    if (count == 0) co_return;
    const QString label = LegalDuration::label(code);
    const QString text =
        QStringLiteral("« ") + result->name + QStringLiteral(" » contient ") +
        counted(count, QStringLiteral("document")) +
        QStringLiteral(". Leur donner aussi la durée « ") + label +
        QStringLiteral(" », comptée à partir de leur date de publication ?\n\n"
                       "Sinon, la nouvelle durée ne vaudra que pour les prochains documents.");
    const QStringList buttons = {QStringLiteral("Seulement les prochains"),
                                 QStringLiteral("Appliquer aux documents")};
    const std::optional<int> answer = co_await askChoice(
        ed->dialogContext(), QStringLiteral("Appliquer la nouvelle durée ?"), text, buttons);
    // Only index 1, "Appliquer aux documents", changes the documents. The other button, or a
    // dialog closed without a choice, keeps them.
    if (answer != 1 || !self || !ed->isOpen()) co_return;
    const QString id = result->id;
    ed->change([&] {
        for (LegalDocument &document : ed->board().documents) {
            if (document.rubricId != id) continue;
            // "none" clears the last day; any other code works it out again from each document's
            // publication date.
            document.lastDay = code == QLatin1String("none")
                                   ? std::nullopt
                                   : LegalDuration::lastDay(document.publishedAt, code);
        }
    });
    ed->showMessage(QStringLiteral("Durée « ") + label + QStringLiteral(" » appliquée à ") +
                    counted(count, QStringLiteral("document")) + QLatin1Char('.'));
}

QCoro::Task<> LegalRubricsTab::deleteRubric(LegalRubric rubric)
{
    QPointer<LegalRubricsTab> self(this);
    LegalBoardEditing *ed = &editor();
    // The counts for the message are taken before the question is asked.
    const int documents = ed->board().documentCount(rubric.id);
    const int children = static_cast<int>(ed->board().childrenOf(rubric.id).size());
    QString text = documents > 0
                       ? QStringLiteral("Ses ") + counted(documents, QStringLiteral("document")) +
                             QStringLiteral(" seront aussi retirés de la borne au prochain envoi.")
                       : QStringLiteral("La rubrique disparaîtra de la borne au prochain envoi.");
    if (children > 0) {
        text += QStringLiteral("\n\nSes ") + counted(children, QStringLiteral("sous-dossier")) +
                QStringLiteral(" (et leurs documents) remonteront à l'accueil de la borne.");
    }
    // The rubric is held by value, so this copy stays valid across the wait whatever happens to
    // the board.
    const bool confirmed = co_await askConfirmation(
        ed->dialogContext(), QStringLiteral("Supprimer « ") + rubric.name + QStringLiteral(" » ?"),
        text, QStringLiteral("Supprimer"));
    if (!confirmed || !self || !ed->isOpen()) co_return;
    const QString id = rubric.id;
    ed->change([&] {
        LegalBoardConfig &board = ed->board();
        for (LegalRubric &other : board.rubrics) {
            // Sub-folders lose their parent first, so they become home rubrics instead of strays;
            // their documents stay.
            if (other.parentId == id) other.parentId.reset();
        }
        board.rubrics.removeIf([&](const LegalRubric &r) { return r.id == id; });
        // Only documents filed directly under the deleted rubric are removed.
        board.documents.removeIf([&](const LegalDocument &d) { return d.rubricId == id; });
    });
}

} // namespace vp
