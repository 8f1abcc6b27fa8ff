#include "ui/editor/editor_row_list.h"

#include "models/playlist_edit_session.h"
#include "platform/clock.h"
#include "ui/editor/playlist_item_tile.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/secondary_label.h"
#include "utils/french_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vp {

namespace {

QToolButton *smallIconButton(const QString &icon, const QString &tooltip, const char *name,
                             QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(materialIcon(icon, appColorScheme().onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

// `key`, or, when an earlier row of the same redraw already has it (a programme file may repeat
// an item id), the same key told apart by its rank, so that no two rows share one widget.
template <typename T> QString distinctKey(const QString &key, const QHash<QString, T> &taken)
{
    if (!taken.contains(key)) return key;
    for (int rank = 2;; ++rank) {
        const QString ranked = key + QLatin1Char('#') + QString::number(rank);
        if (!taken.contains(ranked)) return ranked;
    }
}

// Where the item of a tile stands in the item list since the last redraw, which its signals act on.
const char *const kItemPosition = "itemPosition";

void setTilePosition(PlaylistItemTile *tile, int position)
{
    tile->setProperty(kItemPosition, position);
}

// A row that is not laid out has no width to be measured at: it stands in for its height until it
// is. Tall, so that only a few rows are made meanwhile.
constexpr int kUnmeasuredRowHeight = 200;

} // namespace

// The card of a batch of photos: its count, the summary of their durations, and, unfolded, one
// indented tile per member. Member tiles are kept by item id like the rows.
class EditorRowList::BatchCard : public QFrame
{
  public:
    // `sample`: the card is only measured, for one batch after another.
    BatchCard(EditorRowList *list, const QString &groupId, QWidget *parent, bool sample = false)
        : QFrame(parent), m_list(list), m_groupId(groupId), m_sample(sample)
    {
        setObjectName(QStringLiteral("photoBatchCard"));
        const ColorScheme &scheme = appColorScheme();
        // Painted: a style sheet per card would be parsed and polished again for each batch.
        m_background = scheme.surfaceContainerLow;
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 8, 8, 8);
        layout->setSpacing(6);

        auto *head = new QHBoxLayout;
        head->setSpacing(12);
        head->addWidget(makeIconLabel(QStringLiteral("photo_library"), 28, scheme.primary, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("batchTitle"));
        m_title->setTextFormat(Qt::PlainText);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        texts->addWidget(m_title);
        m_summary = makeSecondaryLabel(QString(), this);
        m_summary->setObjectName(QStringLiteral("batchSummary"));
        texts->addWidget(m_summary);
        head->addLayout(texts, 1);
        m_toggle = smallIconButton(QStringLiteral("expand_more"), QString(), "batchToggle", this);
        connect(m_toggle, &QToolButton::clicked, this, [this] {
            if (m_list) m_list->toggleExpanded(m_groupId);
        });
        head->addWidget(m_toggle);
        QToolButton *remove =
            smallIconButton(QStringLiteral("delete_sweep"), QStringLiteral("Supprimer tout le lot"),
                            "batchDeleteAll", this);
        connect(remove, &QToolButton::clicked, this, [this] {
            if (m_list) m_list->m_actions.deleteItems(m_start, m_count);
        });
        head->addWidget(remove);
        layout->addLayout(head);

        m_members = new QWidget(this);
        m_members->setObjectName(QStringLiteral("batchMembers"));
        m_membersLayout = new QVBoxLayout(m_members);
        m_membersLayout->setContentsMargins(24, 0, 0, 0);
        m_membersLayout->setSpacing(6);
        layout->addWidget(m_members);
    }

    // The batch of the session's `count` items from `start`.
    void update(int start, int count, bool expanded)
    {
        const QList<PlaylistItem> &items = m_list->m_session.items();
        m_start = start;
        m_count = count;
        m_title->setText(QStringLiteral("%1 photos").arg(frenchInteger(m_count)));
        m_summary->setText(batchDurationSummary(items.mid(start, count)));
        if (!m_expanded || *m_expanded != expanded) {
            m_expanded = expanded;
            const QString tip =
                expanded ? QStringLiteral("Replier le lot") : QStringLiteral("Déplier le lot");
            m_toggle->setToolTip(tip);
            m_toggle->setAccessibleName(tip);
            m_toggle->setIcon(materialIcon(expanded ? QStringLiteral("expand_less")
                                                    : QStringLiteral("expand_more"),
                                           appColorScheme().onSurfaceVariant, 20));
            m_members->setVisible(expanded);
        }
        if (!expanded) return; // tiles are made when they are first shown

        QHash<QString, PlaylistItemTile *> kept;
        for (int k = 0; k < count; ++k) {
            const ItemTileFace &member = m_list->faceOf(start + k);
            // A sample's tiles serve each batch measured in turn, by their place.
            const QString key = m_sample ? QString::number(k) : distinctKey(member.id, kept);
            PlaylistItemTile *tile = m_tiles.take(key);
            if (!tile) {
                tile = new PlaylistItemTile(member, m_list->m_clock, m_members);
                m_list->wireTile(tile, true);
            } else {
                tile->setFace(member);
            }
            tile->setExpanded(m_list->m_unfoldedVideos.contains(member.id));
            if (m_membersLayout->indexOf(tile) != k) {
                m_membersLayout->removeWidget(tile);
                m_membersLayout->insertWidget(k, tile);
            }
            tile->show();
            kept.insert(key, tile);
            setTilePosition(tile, start + k);
        }
        for (PlaylistItemTile *gone : std::as_const(m_tiles)) {
            if (m_sample) {
                delete gone;
                continue;
            }
            gone->hide();
            gone->deleteLater();
        }
        m_tiles = kept;
    }

  protected:
    void paintEvent(QPaintEvent *) override { paintRoundedSurface(this, m_background, 12); }

  private:
    QColor m_background;
    QPointer<EditorRowList> m_list;
    QString m_groupId;
    bool m_sample;
    int m_start = 0;
    int m_count = 0;
    std::optional<bool> m_expanded;
    QLabel *m_title = nullptr;
    QLabel *m_summary = nullptr;
    QToolButton *m_toggle = nullptr;
    QWidget *m_members = nullptr;
    QVBoxLayout *m_membersLayout = nullptr;
    QHash<QString, PlaylistItemTile *> m_tiles;
};

// One line of the list: the item's tile or the batch card, with the three move buttons.
class EditorRowList::Row : public QWidget
{
  public:
    Row(EditorRowList *list, const QString &key, bool isBatch, QWidget *parent)
        : QWidget(parent), m_key(key), m_isBatch(isBatch)
    {
        setObjectName(QStringLiteral("editorRow"));
        setProperty("rowKey", key);
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(4);

        auto *moves = new QVBoxLayout;
        moves->setSpacing(0);
        QPointer<EditorRowList> guard(list);
        m_up = smallIconButton(QStringLiteral("arrow_upward"), QStringLiteral("Monter d’un cran"),
                               "moveUpButton", this);
        connect(m_up, &QToolButton::clicked, this, [this, guard] {
            if (guard) guard->m_actions.moveRow(m_position, -1);
        });
        m_move = smallIconButton(QStringLiteral("swap_vert"), QStringLiteral("Déplacer"),
                                 "moveToButton", this);
        connect(m_move, &QToolButton::clicked, this, [this, guard] {
            if (guard) guard->m_actions.pickPosition(m_position);
        });
        m_down = smallIconButton(QStringLiteral("arrow_downward"),
                                 QStringLiteral("Descendre d’un cran"), "moveDownButton", this);
        connect(m_down, &QToolButton::clicked, this, [this, guard] {
            if (guard) guard->m_actions.moveRow(m_position, +1);
        });
        moves->addWidget(m_up);
        moves->addWidget(m_move);
        moves->addWidget(m_down);
        moves->addStretch(1);
        m_layout->addLayout(moves);
    }

    bool isBatch() const { return m_isBatch; }
    const QString &key() const { return m_key; }

    void setContent(QWidget *content) { m_layout->insertWidget(0, content, 1); }

    void setPosition(int position, int rowCount)
    {
        m_position = position;
        m_up->setEnabled(position > 0);
        m_move->setEnabled(rowCount >= 2);
        m_down->setEnabled(position < rowCount - 1);
    }

    PlaylistItemTile *tile = nullptr;
    BatchCard *card = nullptr;

  private:
    QString m_key;
    bool m_isBatch;
    int m_position = 0;
    QHBoxLayout *m_layout = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_move = nullptr;
    QToolButton *m_down = nullptr;
};

// The rows as the column asks them: those of the last redraw, measured on samples; the column
// keeps their heights by key and face.
class EditorRowList::RowModel : public LazyColumnModel
{
  public:
    explicit RowModel(EditorRowList &list) : LazyColumnModel(&list), m_list(list) {}

    void redrawn() { emit reset(); }

    int count() const override { return int(m_list.m_shownRows.size()); }
    std::size_t face(int row) const override { return m_list.rowFace(row); }
    QString key(int row) const override { return m_list.m_rowKeys.at(row); }

  private:
    EditorRowList &m_list;
};

// A row per item or heading, each as tall as its texts: measured on samples.
class EditorRowList::RowWidgets : public LazyRowWidgets
{
  public:
    explicit RowWidgets(EditorRowList &list) : m_list(list) {}

    bool measured(int) const override { return true; }
    int sizeHint(int, int) override { return kUnmeasuredRowHeight; }
    int measure(int row, int width) override { return m_list.measureRow(row, width); }
    QWidget *make(int row, QWidget *parent) override { return m_list.makeRow(row, parent); }

    bool reuse(int row, QWidget *widget) override
    {
        return m_list.showRow(row, static_cast<Row *>(widget));
    }

  private:
    EditorRowList &m_list;
};

EditorRowList::EditorRowList(const PlaylistEditSession &session, const Clock &clock,
                             QScrollArea *scroll, Actions actions, QWidget *parent)
    : QWidget(parent), m_session(session), m_clock(clock), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("rowList"));
    auto *rowsLayout = new QVBoxLayout(this);
    rowsLayout->setContentsMargins(0, 4, 0, 0);
    m_rowColumn = new LazyColumn(scroll, this, 8);
    rowsLayout->addWidget(m_rowColumn);
    m_samples = new QWidget(m_rowColumn);
    m_samples->hide();
    m_rows = new RowModel(*this);
    m_rowColumn->setModel(m_rows, std::make_unique<RowWidgets>(*this));
}

EditorRowList::~EditorRowList() = default;

void EditorRowList::wireTile(PlaylistItemTile *tile, bool inBatch)
{
    // The tile acts on the place its item has now, which the last redraw recorded.
    const auto at = [tile] { return tile->property(kItemPosition).toInt(); };
    connect(tile, &PlaylistItemTile::editRequested, this, [this, at] { m_actions.editItem(at()); });
    connect(tile, &PlaylistItemTile::deleteRequested, this,
            [this, at] { m_actions.deleteItem(at()); });
    connect(tile, &PlaylistItemTile::durationChanged, this,
            [this, at](std::optional<int> seconds) { m_actions.setDuration(at(), seconds); });
    connect(tile, &PlaylistItemTile::keepAspectToggled, this,
            [this, at](bool keep) { m_actions.setKeepAspect(at(), keep); });
    connect(tile, &PlaylistItemTile::transitionChanged, this,
            [this, at](const QString &transition) { m_actions.setTransition(at(), transition); });
    connect(tile, &PlaylistItemTile::expandedToggled, this, [this, tile](bool expanded) {
        if (expanded) {
            m_unfoldedVideos.insert(tile->itemId());
        } else {
            m_unfoldedVideos.remove(tile->itemId());
        }
        // The row is taller or shorter now.
        refresh();
    });
    // Members of a batch are never cut: they are photos.
    if (!inBatch) {
        connect(tile, &PlaylistItemTile::trimVideoToggled, this,
                [this, at](bool on) { m_actions.setTrimmed(at(), on); });
    }
}

void EditorRowList::refresh()
{
    const QList<PlaylistItem> &items = m_session.items();
    m_shownRows = buildRows(items);
    const int rowCount = static_cast<int>(m_shownRows.size());
    QStringList keys;
    keys.reserve(rowCount);
    QHash<QString, int> indexes;
    indexes.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString key = distinctKey(m_shownRows.at(r).key(items), indexes);
        indexes.insert(key, r);
        keys.append(key);
    }
    m_rowKeys = std::move(keys);
    m_rowIndexes = std::move(indexes);

    m_today = m_clock.now().date();
    // The faces of items gone are forgotten once they outnumber those left.
    if (m_faces.size() > 2 * items.size()) {
        QSet<quint64> stamps;
        stamps.reserve(items.size());
        for (int i = 0; i < items.size(); ++i)
            stamps.insert(m_session.itemStamp(i));
        for (auto it = m_faces.begin(); it != m_faces.end();)
            it = stamps.contains(it.key()) ? std::next(it) : m_faces.erase(it);
    }

    setVisible(!items.isEmpty());
    m_rows->redrawn();
}

QWidget *EditorRowList::makeRow(int index, QWidget *parent)
{
    const PlaylistRow &row = m_shownRows.at(index);
    auto *widget = new Row(this, m_rowKeys.at(index), row.isBatch, parent);
    if (row.isBatch) {
        widget->card = new BatchCard(this, row.groupId, widget);
        widget->setContent(widget->card);
    } else {
        widget->tile = new PlaylistItemTile(faceOf(row.start), m_clock, widget);
        wireTile(widget->tile, false);
        widget->setContent(widget->tile);
    }
    fillRow(index, widget, true);
    return widget;
}

bool EditorRowList::showRow(int index, Row *widget)
{
    if (widget->isBatch() != m_shownRows.at(index).isBatch) return false;
    fillRow(index, widget, true);
    return true;
}

void EditorRowList::fillRow(int index, Row *widget, bool live)
{
    const PlaylistRow &row = m_shownRows.at(index);
    if (row.isBatch) {
        widget->card->update(row.start, row.count, m_expandedGroups.contains(row.groupId));
    } else {
        const ItemTileFace &face = faceOf(row.start);
        widget->tile->setFace(face);
        widget->tile->setExpanded(m_unfoldedVideos.contains(face.id));
        setTilePosition(widget->tile, row.start);
    }
    if (live) widget->setPosition(index, static_cast<int>(m_shownRows.size()));
}

const ItemTileFace &EditorRowList::faceOf(int index)
{
    const PlaylistItem &item = m_session.items().at(index);
    const bool round = m_session.isRound();
    const bool trim = m_session.isTrimmed(item.id);
    KnownFace &known = m_faces[m_session.itemStamp(index)];
    if (!known.read || known.round != round || known.trim != trim || known.today != m_today)
        known = {ItemTileFace::of(item, round, trim, m_today), round, trim, m_today, true};
    return known.face;
}

void EditorRowList::knowFace(quint64 stamp, ItemTileFace face, bool round, bool trim,
                             const QDate &today)
{
    m_faces[stamp] = {std::move(face), round, trim, today, true};
}

void EditorRowList::lendFace(quint64 from, quint64 to)
{
    const auto known = m_faces.constFind(from);
    if (known == m_faces.cend() || !known->read) return;
    // Copied first: the insertion may move what `known` points to.
    KnownFace lent = *known;
    m_faces.insert(to, std::move(lent));
}

std::size_t EditorRowList::rowFace(int index)
{
    const QList<PlaylistItem> &items = m_session.items();
    const PlaylistRow &row = m_shownRows.at(index);
    if (!row.isBatch) {
        const ItemTileFace &face = faceOf(row.start);
        return qHashMulti(1, face.heightHash(), m_unfoldedVideos.contains(face.id));
    }
    const bool expanded = m_expandedGroups.contains(row.groupId);
    std::size_t face = qHashMulti(2, row.count, expanded);
    for (int k = row.start; k < row.start + row.count; ++k) {
        // The card sums up the members' durations; unfolded, it shows their tiles.
        face = qHashMulti(face, items.at(k).durationSec.value_or(-1));
        if (!expanded) continue;
        const ItemTileFace &member = faceOf(k);
        face = qHashMulti(face, member.heightHash(), m_unfoldedVideos.contains(member.id));
    }
    return face;
}

int EditorRowList::measureRow(int index, int width)
{
    const PlaylistRow &row = m_shownRows.at(index);
    // One sample per face that a change of item would make again: a batch, and a single item
    // by video or not and address or not.
    const ItemTileFace *first = row.isBatch ? nullptr : &faceOf(row.start);
    const int kind =
        row.isBatch ? 0 : 1 + (first->video ? 1 : 0) + (first->addressSubtitle ? 2 : 0);
    Row *sample = m_sampleRows.value(kind);
    if (!sample) {
        sample = new Row(this, QString(), row.isBatch, m_samples);
        if (row.isBatch) {
            sample->card = new BatchCard(this, QString(), sample, true);
            sample->setContent(sample->card);
        } else {
            sample->tile = new PlaylistItemTile(*first, m_clock, sample);
            sample->setContent(sample->tile);
        }
        m_sampleRows.insert(kind, sample);
    }
    fillRow(index, sample, false);
    // Never shown, the sample gets no layout requests: every size its layouts remember is
    // forgotten before it is measured. Its names are dropped so that no search finds it.
    sample->ensurePolished();
    for (QWidget *widget : sample->findChildren<QWidget *>()) {
        widget->setObjectName(QString());
        widget->updateGeometry();
    }
    for (QLayout *layout : sample->findChildren<QLayout *>())
        layout->invalidate();
    sample->setObjectName(QString());
    return sample->hasHeightForWidth() ? sample->heightForWidth(width)
                                       : sample->sizeHint().height();
}

QWidget *EditorRowList::rowWidget(const QString &key) const
{
    return m_rowColumn->rowWidget(m_rowIndexes.value(key, -1));
}

void EditorRowList::toggleExpanded(const QString &groupId)
{
    if (!m_expandedGroups.remove(groupId)) m_expandedGroups.insert(groupId);
    refresh();
}

} // namespace vp
