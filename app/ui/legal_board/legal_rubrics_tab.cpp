#include "ui/legal_board/legal_rubrics_tab.h"

#include "models/legal/legal_duration.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/tappable_frame.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/legal_rubric_dialog.h"
#include "ui/legal_board/legal_rubric_entry_list.h"
#include "utils/french_number.h"
#include "utils/french_spaces.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace vp {

namespace {

// "1 document", "2 documents".
QString counted(int count, const QString &noun)
{
    return frenchInteger(count) + QLatin1Char(' ') + noun +
           (count >= 2 ? QStringLiteral("s") : QString());
}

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

// A rubric's row in the list, as tall as the sample of its kind measured it with its texts. An
// entry holds up to every rubric of the board, and lays them out each time one of its rows is made
// or shown: its rows' heights are known, not worked out again from their wrapped texts, so that
// laying out an entry costs the same whatever it already holds.
class RubricRow : public TappableFrame
{
  public:
    using TappableFrame::TappableFrame;

    bool hasHeightForWidth() const override { return false; }

    // Alt or Ctrl with an arrow on the row or one of its buttons: the row's entry moves by
    // `step`.
    std::function<void(int step)> stepped;

    // Takes the moving keys before the buttons of the row, which move the focus on an arrow.
    void watchButtons()
    {
        for (QWidget *button : findChildren<QAbstractButton *>())
            button->installEventFilter(this);
    }

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!moved(event)) TappableFrame::keyPressEvent(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && moved(static_cast<QKeyEvent *>(event)))
            return true;
        return TappableFrame::eventFilter(watched, event);
    }

  private:
    bool moved(QKeyEvent *event)
    {
        const int step = legalRubricMoveStep(event);
        if (step == 0 || !stepped) return false;
        event->accept();
        // The move draws the list again, this row gone with it: run it from a copy.
        const std::function<void(int)> move = stepped;
        move(step);
        return true;
    }
};

// The kinds of rows, each measured on its own sample.
constexpr int kHomeRow = 0;
constexpr int kSubFolderRow = 1;
constexpr int kStrayRow = 2;
// The labels of a row whose texts a sample takes.
constexpr char kTitleProperty[] = "vpRubricTitle";
constexpr char kSubtitleProperty[] = "vpRubricSubtitle";
// Before the view is laid out, or for a short one, the band of rows made around it is this tall.
constexpr int kLeastBand = 800;

// The blank space of a row not made yet.
QSpacerItem *rowSpace(QSize size)
{
    return new QSpacerItem(size.width(), size.height(), QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// The size `widget` asks for now that texts or rows of it changed: a hidden sample's layouts
// are not told.
QSize sizeAfterChange(QWidget *widget)
{
    for (QLayout *layout : widget->findChildren<QLayout *>())
        layout->invalidate();
    return widget->sizeHint();
}

// The entry of the home rubric `key`, moved by its drag handle, or of the strays when `key` is
// empty; with the layout its rows go in.
std::pair<QWidget *, QBoxLayout *> entryWidget(const QString &key, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    if (key.isEmpty()) {
        entry->setObjectName(QStringLiteral("rubricStrays"));
        entry->setLayout(rows);
        rows->setContentsMargins(0, 0, 12, 0);
        return {entry, rows};
    }
    entry->setObjectName(QStringLiteral("rubricEntry_") + key);
    auto *entryLayout = new QHBoxLayout(entry);
    entryLayout->setContentsMargins(0, 0, 12, 0);
    entryLayout->setSpacing(0);
    entryLayout->addLayout(rows, 1);
    // Dragged by its handle: presses on it reach the list, which starts the drag.
    entryLayout->addWidget(
        makeIconLabel(QStringLiteral("drag_handle"), 24, appColorScheme().onSurfaceVariant, entry));
    return {entry, rows};
}

// The layout of an entry's rows.
QBoxLayout *rowsLayoutOf(QWidget *entry)
{
    auto *outer = static_cast<QBoxLayout *>(entry->layout());
    if (outer->direction() == QBoxLayout::TopToBottom) return outer;
    return static_cast<QBoxLayout *>(outer->itemAt(0)->layout());
}

} // namespace

LegalRubricsTab::LegalRubricsTab(LegalBoardEditing &editor, QWidget *parent)
    : LegalBoardPage(editor, parent)
{
    setObjectName(QStringLiteral("legalRubricsPage"));
}

void LegalRubricsTab::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *list = new LegalRubricEntryList(this);
    list->setObjectName(QStringLiteral("rubricList"));
    list->moved = [this](int from, int to) { reorderTop(from, to); };
    list->stepped = [this](int entry, int step) { moveEntry(entry, step); };
    list->pressed = [this](int entry) {
        if (entry >= static_cast<LegalRubricEntryList *>(m_list)->movable) return;
        if (const LegalRubric *home = editor().board().rubricById(m_entries.at(entry).key))
            editRubric(*home);
    };
    m_list = list;
    layout->addWidget(m_list, 1);
    m_list->viewport()->installEventFilter(this);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });

    // The rows around the view are made after the frame that shows the list.
    m_band = new QTimer(this);
    m_band->setSingleShot(true);
    m_band->setInterval(0);
    connect(m_band, &QTimer::timeout, this, [this] { fill(true); });

    // Samples of each kind of row and entry, never shown, with nothing a search could find.
    m_samples = new QWidget(this);
    m_samples->hide();
    LegalRubric stray;
    stray.parentId.emplace(QStringLiteral("-"));
    for (int kind = 0; kind < 3; ++kind) {
        const Row sample{
            kind == kStrayRow ? stray : LegalRubric(), kind == kSubFolderRow, {}, {}, {}};
        m_sampleRows[kind] = rubricRow(sample, m_samples);
    }
    m_sampleEntries[0] = entryWidget(QStringLiteral("sample"), m_samples).first;
    m_sampleEntries[1] = entryWidget(QString(), m_samples).first;
    for (QObject *child : m_samples->findChildren<QObject *>())
        child->setObjectName(QString());
    m_samples->ensurePolished();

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
    connect(add, &QPushButton::clicked, this, [this] { editRubric(); });
    bottomLayout->addWidget(add);
    layout->addWidget(bottom);
}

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
    return count;
}

QWidget *LegalRubricsTab::rubricRow(const Row &spec, QWidget *parent)
{
    const LegalRubric &rubric = spec.rubric;
    const bool subFolder = spec.subFolder;
    auto *row = new RubricRow(parent);
    row->setObjectName(QStringLiteral("rubricRow_") + rubric.id);
    // The samples take the height of their texts.
    if (spec.size.isValid()) row->setFixedHeight(spec.size.height());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(subFolder ? 16 + 40 : 16, 6, 0, 6);
    layout->setSpacing(12);
    layout->addWidget(
        new LegalRubricIcon(rubric, editor().board().files, subFolder ? 32 : 40, row));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(rubric.name, row);
    title->setObjectName(QStringLiteral("rubricTitle_") + rubric.id);
    title->setTextFormat(Qt::PlainText);
    title->setProperty(kTitleProperty, true);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    texts->addWidget(title);
    QLabel *subtitle = makeSecondaryLabel(spec.subtitle, row, 12);
    subtitle->setObjectName(QStringLiteral("rubricSubtitle_") + rubric.id);
    subtitle->setProperty(kSubtitleProperty, true);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);

    const QString id = rubric.id;
    if (!subFolder && !rubric.parentId) {
        QToolButton *addSub =
            rowButton(QStringLiteral("rubricAddSub_") + id, QStringLiteral("create_new_folder"),
                      QStringLiteral("Ajouter un sous-dossier"), row);
        connect(addSub, &QToolButton::clicked, this, [this, id] { editRubric(std::nullopt, id); });
        layout->addWidget(addSub);
    }
    QToolButton *edit = rowButton(QStringLiteral("rubricEdit_") + id, QStringLiteral("edit"),
                                  QStringLiteral("Modifier"), row);
    QToolButton *remove = rowButton(QStringLiteral("rubricDelete_") + id, QStringLiteral("delete"),
                                    QStringLiteral("Supprimer"), row);
    layout->addWidget(edit);
    layout->addWidget(remove);
    // Keeps the buttons clear of the drag handle.
    layout->addSpacing(24);

    const auto editThis = [this, id] {
        if (const LegalRubric *current = editor().board().rubricById(id)) editRubric(*current);
    };
    connect(edit, &QToolButton::clicked, this, editThis);
    row->setAction(editThis);
    row->stepped = [this, id](int step) { stepRubric(id, step); };
    row->watchButtons();
    connect(remove, &QToolButton::clicked, this, [this, id] {
        if (const LegalRubric *current = editor().board().rubricById(id)) deleteRubric(*current);
    });
    return row;
}

bool LegalRubricsTab::Row::sameLook(const Row &other) const
{
    return rubric == other.rubric && subFolder == other.subFolder && subtitle == other.subtitle &&
           imagePath == other.imagePath;
}

QSize LegalRubricsTab::rowSize(const Row &row)
{
    QWidget *sample = m_sampleRows[row.subFolder         ? kSubFolderRow
                                   : row.rubric.parentId ? kStrayRow
                                                         : kHomeRow];
    for (QLabel *label : sample->findChildren<QLabel *>()) {
        if (label->property(kTitleProperty).toBool()) label->setText(row.rubric.name);
        if (label->property(kSubtitleProperty).toBool())
            label->setText(withNonBreakingSpaces(row.subtitle));
    }
    return sizeAfterChange(sample);
}

QSize LegalRubricsTab::entrySize(const Entry &entry)
{
    QWidget *sample = m_sampleEntries[entry.key.isEmpty() ? 1 : 0];
    QBoxLayout *rows = rowsLayoutOf(sample);
    while (QLayoutItem *item = rows->takeAt(0))
        delete item;
    for (const Row &row : entry.rows)
        rows->addItem(rowSpace(row.size));
    return sizeAfterChange(sample);
}

QList<LegalRubricsTab::Entry> LegalRubricsTab::entriesOf(const LegalBoardConfig &board)
{
    const LegalBoardIndex index(board);
    const auto rowOf = [&](const LegalRubric &rubric, bool subFolder) {
        Row row{rubric,
                subFolder,
                subtitleOf(index, rubric, subFolder),
                LegalRubricIcon::localPath(board.files, rubric.iconFileName),
                {}};
        row.size = rowSize(row);
        return row;
    };
    QList<Entry> entries;
    const QList<const LegalRubric *> tops = board.topRubrics();
    QSet<QString> topIds;
    for (const LegalRubric *top : tops) {
        topIds.insert(top->id);
        Entry &entry = entries.emplaceBack();
        entry.key = top->id;
        entry.rows.append(rowOf(*top, false));
        for (const LegalRubric *child : index.childrenOf(top->id))
            entry.rows.append(rowOf(*child, true));
    }
    // The rubrics whose parent is missing or is itself a sub-folder (a parent loop among them)
    // scroll with the list, below the home rubrics, and are not dragged.
    Entry strays;
    for (const LegalRubric &rubric : board.rubrics) {
        if (rubric.parentId && !topIds.contains(*rubric.parentId))
            strays.rows.append(rowOf(rubric, false));
    }
    if (!strays.rows.isEmpty()) entries.append(std::move(strays));
    for (Entry &entry : entries)
        entry.size = entrySize(entry);
    return entries;
}

void LegalRubricsTab::showEvent(QShowEvent *event)
{
    LegalBoardPage::showEvent(event);
    if (m_stale) refresh();
}

void LegalRubricsTab::refresh()
{
    // Measuring every row takes a while: a change made on another page does not wait for a list
    // nobody sees.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    QList<Entry> entries = entriesOf(editor().board());
    const bool sameEntries =
        entries.size() == m_entries.size() &&
        std::equal(entries.cbegin(), entries.cend(), m_entries.cbegin(),
                   [](const Entry &a, const Entry &b) { return a.key == b.key; });
    if (!sameEntries) {
        rebuildEntries(std::move(entries));
    } else {
        for (int i = 0; i < entries.size(); ++i) {
            if (updateEntry(i, entries[i])) continue;
            // Made again from blank space, as it comes into view.
            if (QWidget *old = m_entries[i].widget) {
                releaseWidget(old);
                m_list->removeItemWidget(m_list->item(i));
            }
            m_entries[i] = std::move(entries[i]);
            m_list->item(i)->setSizeHint(m_entries[i].size);
        }
    }
    fill();
}

void LegalRubricsTab::rebuildEntries(QList<Entry> entries)
{
    // The old rows may still be answering their own click: they go later, nameless and hidden.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.widget) releaseWidget(entry.widget);
    }
    m_list->clear();
    m_entries = std::move(entries);
    int movable = 0;
    for (const Entry &entry : std::as_const(m_entries)) {
        auto *item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, entry.key);
        item->setSizeHint(entry.size);
        if (entry.key.isEmpty()) {
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            ++movable;
        }
    }
    static_cast<LegalRubricEntryList *>(m_list)->movable = movable;
}

bool LegalRubricsTab::updateEntry(int index, Entry &updated)
{
    Entry &entry = m_entries[index];
    if (entry.rows.size() != updated.rows.size() || entry.size != updated.size) return false;
    for (qsizetype i = 0; i < entry.rows.size(); ++i) {
        const Row &row = entry.rows.at(i);
        if (row.rubric.id != updated.rows.at(i).rubric.id || row.size != updated.rows.at(i).size)
            return false;
    }
    for (qsizetype i = 0; i < entry.rows.size(); ++i) {
        if (entry.rows.at(i).sameLook(updated.rows.at(i))) continue;
        entry.rows[i] = updated.rows.at(i);
        QWidget *old = entry.made[size_t(i)];
        if (!old) continue;
        QWidget *row = rubricRow(entry.rows.at(i), entry.widget);
        delete entry.rowsLayout->replaceWidget(old, row);
        releaseWidget(old);
        entry.made[size_t(i)] = row;
        row->show();
    }
    return true;
}

void LegalRubricsTab::makeEntry(int index)
{
    Entry &entry = m_entries[index];
    std::tie(entry.widget, entry.rowsLayout) = entryWidget(entry.key, nullptr);
    for (const Row &row : std::as_const(entry.rows))
        entry.rowsLayout->addItem(rowSpace(row.size));
    entry.made.assign(size_t(entry.rows.size()), nullptr);
    m_list->setItemWidget(m_list->item(index), entry.widget);
}

void LegalRubricsTab::makeRow(Entry &entry, int index)
{
    QWidget *row = rubricRow(entry.rows.at(index), entry.widget);
    delete entry.rowsLayout->takeAt(index);
    entry.rowsLayout->insertWidget(index, row);
    entry.made[size_t(index)] = row;
    // Shown now rather than a turn later: each row shown later would lay out its entry again.
    row->show();
}

bool LegalRubricsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fill();
    return LegalBoardPage::eventFilter(watched, event);
}

void LegalRubricsTab::fill(bool wholeBand)
{
    // Rows are made for a list on screen, whose view has its size.
    if (!m_list->isVisible()) return;
    const int shown = std::min(m_list->viewport()->height(), window()->height());
    const int page = std::max(shown, kLeastBand);
    bool leftOut = false;
    for (int i = 0; i < m_entries.size(); ++i) {
        const QRect place = m_list->visualItemRect(m_list->item(i));
        if (place.top() + place.height() <= -page || place.top() >= shown + page) continue;
        Entry &entry = m_entries[i];
        int top = place.top();
        for (int r = 0; r < entry.rows.size(); ++r) {
            const int rowTop = top;
            top += entry.rows.at(r).size.height();
            if (top <= -page || rowTop >= shown + page) continue;
            if (entry.widget && entry.made[size_t(r)]) continue;
            if (!wholeBand && (top <= 0 || rowTop >= shown)) {
                leftOut = true;
                continue;
            }
            if (!entry.widget) makeEntry(i);
            makeRow(entry, r);
        }
    }
    if (leftOut && !m_band->isActive()) m_band->start();
}

void LegalRubricsTab::stepRubric(const QString &rubricId, int step)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        for (const Row &row : std::as_const(m_entries.at(i).rows)) {
            if (row.rubric.id == rubricId) return moveEntry(i, step);
        }
    }
}

void LegalRubricsTab::focusRubric(const QString &rubricId, const QString &controlName)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const QList<Row> &rows = m_entries.at(i).rows;
        if (std::none_of(rows.cbegin(), rows.cend(),
                         [&](const Row &row) { return row.rubric.id == rubricId; }))
            continue;
        QListWidgetItem *item = m_list->item(i);
        if (i < static_cast<LegalRubricEntryList *>(m_list)->movable) m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
        fill();
        QWidget *back = controlName.isEmpty() ? nullptr
                        : controlName == m_list->objectName()
                            ? m_list
                            : m_list->findChild<QWidget *>(controlName);
        if (!back || !back->isVisible())
            back = m_list->findChild<QWidget *>(QStringLiteral("rubricRow_") + rubricId);
        if (back) back->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void LegalRubricsTab::moveEntry(int from, int step)
{
    const int movable = static_cast<LegalRubricEntryList *>(m_list)->movable;
    const int to = from + step;
    if (from < 0 || from >= movable || to < 0 || to >= movable) return;
    // The entry's rows are made again where it goes: the control that had the focus in them, or
    // the list, has it back there.
    QWidget *focus = QApplication::focusWidget();
    const QString focusName =
        focus && m_list->isAncestorOf(focus) ? focus->objectName() : QString();
    reorderTop(from, step < 0 ? to : to + 1);
    QListWidgetItem *moved = m_list->item(to);
    if (!moved) return;
    m_list->setCurrentItem(moved);
    m_list->scrollToItem(moved);
    fill();
    QWidget *back = focusName.isEmpty() ? nullptr : m_list->findChild<QWidget *>(focusName);
    (back ? back : m_list)->setFocus(Qt::OtherFocusReason);
}

void LegalRubricsTab::reorderTop(int from, int to)
{
    editor().change([&] {
        LegalBoardConfig &board = editor().board();
        QList<LegalRubric> tops;
        for (const LegalRubric *top : board.topRubrics())
            tops << *top;
        if (from < 0 || from >= tops.size()) return;
        if (from < to) --to;
        to = std::clamp(to, 0, static_cast<int>(tops.size()) - 1);
        QSet<QString> topIds;
        QHash<QString, QList<LegalRubric>> children;
        const LegalBoardIndex index(board);
        for (const LegalRubric &top : tops) {
            topIds.insert(top.id);
            for (const LegalRubric *child : index.childrenOf(top.id))
                children[top.id] << *child;
        }
        QList<LegalRubric> strays;
        for (const LegalRubric &rubric : board.rubrics) {
            if (rubric.parentId && !topIds.contains(*rubric.parentId)) strays << rubric;
        }
        tops.move(from, to);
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
    QPointer<LegalRubricsTab> self(this);
    LegalBoardEditing *ed = &editor();
    const LegalBoardConfig &board = ed->board();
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
        if (!rubric || top->id != rubric->id) inputs.parents << *top;
    }
    inputs.hasSubFolders = rubric && !board.childrenOf(rubric->id).isEmpty();
    inputs.proposedParent = rubric && rubric->parentId ? rubric->parentId : parentId;

    const std::optional<LegalRubric> result =
        co_await LegalRubricDialog::show(ed->dialogContext(), std::move(inputs));
    if (!result || !self || !ed->isOpen()) co_return;

    // Where the keyboard was, the control the dialog gave the focus back to, whose row is made
    // again: its name, read before that.
    QWidget *focus = window()->focusWidget();
    const QString focusName = rubric && focus && (focus == m_list || m_list->isAncestorOf(focus))
                                  ? focus->objectName()
                                  : QString();
    ed->change([&] {
        QList<LegalRubric> &rubrics = ed->board().rubrics;
        const auto same = std::find_if(rubrics.begin(), rubrics.end(),
                                       [&](const LegalRubric &r) { return r.id == result->id; });
        if (same != rubrics.end()) {
            *same = *result;
        } else {
            rubrics.append(*result);
        }
    });
    // Its row was drawn again, or drawn for the first time: the keyboard goes on from it (from
    // the control it was on, for an edited rubric), where Alt and the arrows move it.
    focusRubric(result->id, focusName);

    // Offer the new duration to the documents already in the rubric (not those of its
    // sub-folders): "until" has no day to give them.
    const QString code = result->defaultDuration;
    if (!rubric || rubric->defaultDuration == code || code == QLatin1String("until")) co_return;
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
    if (answer != 1 || !self || !ed->isOpen()) co_return;
    const QString id = result->id;
    ed->change([&] {
        for (LegalDocument &document : ed->board().documents) {
            if (document.rubricId != id) continue;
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
    const bool confirmed = co_await askConfirmation(
        ed->dialogContext(), QStringLiteral("Supprimer « ") + rubric.name + QStringLiteral(" » ?"),
        text, QStringLiteral("Supprimer"));
    if (!confirmed || !self || !ed->isOpen()) co_return;
    const QString id = rubric.id;
    ed->change([&] {
        LegalBoardConfig &board = ed->board();
        for (LegalRubric &other : board.rubrics) {
            if (other.parentId == id) other.parentId.reset();
        }
        board.rubrics.removeIf([&](const LegalRubric &r) { return r.id == id; });
        board.documents.removeIf([&](const LegalDocument &d) { return d.rubricId == id; });
    });
}

} // namespace vp
