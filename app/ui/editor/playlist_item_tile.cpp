/*
 * Draws one programme item as a painted rounded card in the editor's list, in one of two layouts:
 * a card with thumbnail, title, edit and delete buttons, subtitle, notes, duration, fit and
 * transition rows, or a compact video header whose settings fold in and out. Everything shown
 * comes from an ItemTileFace, built from the item, the round flag, the trim flag and the clock's
 * date. setFace compares the new face with the current one and either builds the content widget
 * again or only updates its widgets. The user's edits leave as signals; the face changes only
 * through setItem or setFace.
 */
#include "ui/editor/playlist_item_tile.h"

#include "models/item_titles.h"
#include "models/item_transition.h"
#include "models/legal/legal_board_item.h"
#include "models/modules/info_item.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "platform/clock.h"
#include "ui/items/item_thumbnail.h"
#include "ui/items/round_unfit_note.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/duration_field.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/secondary_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Side in pixels of the card layout's thumbnail.
constexpr int kCardThumbnail = 64;
// Side of the video thumbnail; the folded-out settings are also indented by it plus the header
// spacing, so they line up under the name.
constexpr int kVideoThumbnail = 40;
constexpr int kDefaultDuration = ItemTileFace::kDefaultDuration;
constexpr int kDefaultVideoDuration = ItemTileFace::kDefaultVideoDuration;

// Plain text, so a subtitle or label that holds '<' or tags is shown as typed and not read as rich
// text.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void makeSemiBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setWeight(QFont::DemiBold);
    widget->setFont(font);
}

void makeSmall(QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(12);
    widget->setFont(font);
}

} // namespace

// The face is computed once here from today's date on the clock; setItem recomputes it with the
// date of that call.
PlaylistItemTile::PlaylistItemTile(const PlaylistItem &item, bool round, bool trimVideo,
                                   const Clock &clock, QWidget *parent)
    : PlaylistItemTile(ItemTileFace::of(item, round, trimVideo, clock.now().date()), clock, parent)
{}

PlaylistItemTile::PlaylistItemTile(const ItemTileFace &face, const Clock &clock, QWidget *parent)
    : QFrame(parent), m_face(face), m_clock(clock)
{
    setObjectName(QStringLiteral("playlistItemTile"));
    // Painted, border included (hence the margins one pixel wider): a style sheet per tile would
    // be parsed and polished again, with every widget inside, for each of hundreds of rows.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(13, 11, 9, 11);
    build();
}

// Only the rounded surface and its outline are painted; QFrame's own frame drawing is skipped, and
// the child widgets draw on top.
void PlaylistItemTile::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = appColorScheme();
    paintRoundedSurface(this, scheme.surfaceContainerLowest, 12, scheme.outlineVariant);
}

// Goes through setFace, so an item whose face comes out unchanged leaves the widgets as they are.
void PlaylistItemTile::setItem(const PlaylistItem &item, bool round, bool trimVideo)
{
    setFace(ItemTileFace::of(item, round, trimVideo, m_clock.now().date()));
}

void PlaylistItemTile::setFace(const ItemTileFace &face)
{
    // An equal face does nothing at all, so refreshing a whole list of unchanged rows costs no
    // widget updates.
    if (face == m_face) return;
    // The video layout and the subtitle's label type (eliding for addresses, wrapping otherwise)
    // are fixed when the content is built, so a change in either needs a new content widget; any
    // other difference is only copied into the existing widgets. Video is compared with what was
    // built, the subtitle kind with the previous face.
    const bool kindChanged =
        face.video != m_builtAsVideo || face.addressSubtitle != m_face.addressSubtitle;
    m_face = face;
    if (kindChanged)
        build();
    else
        refresh();
}

QString PlaylistItemTile::titleOf(const PlaylistItem &item)
{
    return vp::titleOf(item);
}

// Images and videos never get an edit button; an item of unknown type gets one only when it is
// recognised as a legal board, round, info or service module; every other type has one.
bool PlaylistItemTile::hasEditButton(const PlaylistItem &item)
{
    switch (item.type) {
    case PlaylistItemType::image:
    case PlaylistItemType::video:
        return false;
    case PlaylistItemType::unknown:
        return LegalBoardItem::isLegalBoard(item) || RoundItem::isRoundModule(item) ||
               InfoItem::isInfoModule(item) || ServiceItem::isServiceModule(item);
    default:
        return true;
    }
}

// Items whose subtitle is an address (html, rss, QR code and the round QR kind) get a single
// eliding line instead of a wrapping one.
bool PlaylistItemTile::hasAddressSubtitle(const PlaylistItem &item)
{
    return item.type == PlaylistItemType::html || item.type == PlaylistItemType::rss ||
           item.type == PlaylistItemType::qrCode || isKind(item, KindId::roundQr);
}

// The fit choice is offered only for images and videos, and only on a screen that is not round.
bool PlaylistItemTile::hasFitRow(const PlaylistItem &item, bool round)
{
    return !round && (item.type == PlaylistItemType::image || item.type == PlaylistItemType::video);
}

bool PlaylistItemTile::hasTransitionRow(const PlaylistItem &item)
{
    return item.type == PlaylistItemType::image || item.type == PlaylistItemType::video ||
           RoundItem::isRoundModule(item) || InfoItem::isInfoModule(item);
}

// The last path part after either separator, e.g. "/clips/a.mp4" gives "a.mp4" and "C:\v\b.mov"
// gives "b.mov"; with no separator both searches give -1 and the whole path is kept. A path ending
// in a separator yields an empty name and falls through to fileName, then to the title.
QString PlaylistItemTile::videoName(const PlaylistItem &item)
{
    if (item.localFilePath) {
        const QString &path = *item.localFilePath;
        const qsizetype cut =
            qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        const QString name = path.mid(cut + 1);
        if (!name.isEmpty()) return name;
    }
    if (item.fileName && !item.fileName->isEmpty()) return *item.fileName;
    return titleOf(item);
}

// E.g. a trimmed video with no duration set and fit "contain" gives "<kDefaultVideoDuration> s ·
// proportions conservées · <transition label>"; an untrimmed one starts with "lue en entier"
// instead.
QString PlaylistItemTile::videoSummary(const PlaylistItem &item, bool trimVideo)
{
    QStringList parts;
    parts << (trimVideo
                  ? QStringLiteral("%1 s").arg(item.durationSec.value_or(kDefaultVideoDuration))
                  : QStringLiteral("lue en entier"));
    if (item.fit == QLatin1String("contain")) parts << QStringLiteral("proportions conservées");
    parts << ItemTransition::labelOf(item.transition);
    return parts.join(QStringLiteral(" · "));
}

void PlaylistItemTile::build()
{
    if (m_content) {
        // The change may come from a signal of one of its widgets: delete it once that returns.
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // A new face starts folded, as a newly made tile does.
    m_expanded = false;
    // Records the layout actually built; setFace compares the next face's video flag against it.
    m_builtAsVideo = m_face.video;
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    // Both layouts create the thumbnail, title, subtitle, duration field, fit check and transition
    // row anew, but the pointers below exist in one layout only, so they are nulled rather than
    // left pointing into the content being deleted.
    m_editButton = m_toggleButton = nullptr;
    m_roundNote = m_durationRow = m_nameArea = m_settings = nullptr;
    m_boardNote = m_secondsUnit = m_untrimmedNote = nullptr;
    m_trimCheck = nullptr;
    if (m_builtAsVideo)
        buildVideo();
    else
        buildCard();
    // Fills the new widgets from m_face, since the builders only create them with empty or default
    // values.
    refresh();
}

// The tooltip doubles as the accessible name, and the object name lets the button be found by
// name.
QToolButton *PlaylistItemTile::makeIconButton(const QString &icon, const QString &tooltip,
                                              const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(materialIcon(icon, appColorScheme().onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    return button;
}

// Also sets m_duration; the field starts at the default duration until refresh writes the face's
// value.
QWidget *PlaylistItemTile::makeDurationRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("durationRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainLabel(QStringLiteral("Durée : "), row));
    m_duration = new DurationField(kDefaultDuration, row);
    layout->addWidget(m_duration);
    layout->addWidget(plainLabel(QStringLiteral(" s"), row));
    layout->addStretch(1);
    connect(m_duration, &DurationField::valueEdited, this, &PlaylistItemTile::durationChanged);
    return row;
}

QWidget *PlaylistItemTile::makeFitCheck(QWidget *parent)
{
    m_fitCheck =
        new QCheckBox(QStringLiteral("Conserver les proportions (pas de zoom/recadrage)"), parent);
    m_fitCheck->setObjectName(QStringLiteral("keepAspectCheck"));
    // clicked, not toggled: only the user's own changes are reported, never a refresh.
    connect(m_fitCheck, &QCheckBox::clicked, this,
            [this](bool checked) { emit keepAspectToggled(checked); });
    return m_fitCheck;
}

// Each entry carries the transition's wire name as its data. activated fires only on the user's
// choice, and it emits the wire name, not the label. Sets m_transitionRow and m_transitionBox.
QWidget *PlaylistItemTile::makeTransitionRow(QWidget *parent)
{
    m_transitionRow = new QWidget(parent);
    m_transitionRow->setObjectName(QStringLiteral("transitionRow"));
    auto *layout = new QHBoxLayout(m_transitionRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainLabel(QStringLiteral("Effet : "), m_transitionRow));
    m_transitionBox = new QComboBox(m_transitionRow);
    m_transitionBox->setObjectName(QStringLiteral("transitionBox"));
    for (const ItemTransition &transition : ItemTransition::all())
        m_transitionBox->addItem(transition.label, transition.wireName);
    layout->addWidget(m_transitionBox);
    layout->addStretch(1);
    connect(m_transitionBox, &QComboBox::activated, this, [this](int index) {
        emit transitionChanged(m_transitionBox->itemData(index).toString());
    });
    return m_transitionRow;
}

// Every widget that any card may show is built here, the edit button and both the duration row and
// the board note included; refresh decides which are visible from the face.
void PlaylistItemTile::buildCard()
{
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_thumbnail = new ItemThumbnail(m_face.thumbnail, kCardThumbnail, m_clock, m_content);
    // Top-aligned, so the thumbnail stays at the top edge when the subtitle wraps over several
    // lines.
    row->addWidget(m_thumbnail, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    row->addLayout(column, 1);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    m_title = new ElidedLabel(QString(), m_content);
    m_title->setObjectName(QStringLiteral("itemTitle"));
    makeSemiBold(m_title);
    titleRow->addWidget(m_title, 1);
    m_editButton =
        makeIconButton(QStringLiteral("edit"), QStringLiteral("Modifier"), "editButton", m_content);
    connect(m_editButton, &QToolButton::clicked, this, &PlaylistItemTile::editRequested);
    titleRow->addWidget(m_editButton);
    auto *deleteButton = makeIconButton(QStringLiteral("delete_outline"),
                                        QStringLiteral("Supprimer"), "deleteButton", m_content);
    connect(deleteButton, &QToolButton::clicked, this, &PlaylistItemTile::deleteRequested);
    titleRow->addWidget(deleteButton);
    column->addLayout(titleRow);

    if (m_face.addressSubtitle) {
        // An address has no spaces to wrap at: wrapped, it would be cut mid-word at the edge.
        auto *address = new ElidedLabel(QString(), m_content);
        address->setElideMode(Qt::ElideMiddle);
        m_subtitle = address;
    } else {
        m_subtitle = plainLabel(QString(), m_content);
        m_subtitle->setWordWrap(true);
    }
    m_subtitle->setObjectName(QStringLiteral("itemSubtitle"));
    makeSmall(m_subtitle);
    column->addWidget(m_subtitle);

    m_roundNote = new RoundUnfitNote(m_content);
    column->addWidget(m_roundNote);

    m_durationRow = makeDurationRow(m_content);
    column->addWidget(m_durationRow);
    m_boardNote = makeSecondaryLabel(QStringLiteral("Reste affiché (borne tactile)"), m_content);
    m_boardNote->setObjectName(QStringLiteral("boardDurationNote"));
    column->addWidget(m_boardNote);

    column->addWidget(makeFitCheck(m_content));
    column->addWidget(makeTransitionRow(m_content));
}

// The header holds the thumbnail, the clickable name and summary, the fold button and delete; the
// trim, fit and transition settings sit in m_settings, hidden while folded.
void PlaylistItemTile::buildVideo()
{
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_thumbnail = new ItemThumbnail(m_face.thumbnail, kVideoThumbnail, m_clock, m_content);
    header->addWidget(m_thumbnail, 0, Qt::AlignVCenter);

    // The name and summary fold the settings in and out too, like the button beside them.
    m_nameArea = new QWidget(m_content);
    m_nameArea->setObjectName(QStringLiteral("videoNameArea"));
    m_nameArea->setCursor(Qt::PointingHandCursor);
    // Mouse releases on the name area reach eventFilter below, which folds or unfolds the
    // settings.
    m_nameArea->installEventFilter(this);
    auto *texts = new QVBoxLayout(m_nameArea);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_title = new ElidedLabel(QString(), m_nameArea);
    m_title->setObjectName(QStringLiteral("itemTitle"));
    makeSemiBold(m_title);
    texts->addWidget(m_title);
    auto *summary = new ElidedLabel(QString(), m_nameArea);
    summary->setObjectName(QStringLiteral("itemSubtitle"));
    makeSmall(summary);
    m_subtitle = summary;
    texts->addWidget(summary);
    header->addWidget(m_nameArea, 1);

    m_toggleButton =
        makeIconButton(QStringLiteral("expand_more"), QStringLiteral("Déplier les réglages"),
                       "toggleSettingsButton", m_content);
    connect(m_toggleButton, &QToolButton::clicked, this, &PlaylistItemTile::toggleExpanded);
    header->addWidget(m_toggleButton);
    auto *deleteButton = makeIconButton(QStringLiteral("delete_outline"),
                                        QStringLiteral("Supprimer"), "deleteButton", m_content);
    connect(deleteButton, &QToolButton::clicked, this, &PlaylistItemTile::deleteRequested);
    header->addWidget(deleteButton);
    column->addLayout(header);

    m_settings = new QWidget(m_content);
    m_settings->setObjectName(QStringLiteral("videoSettings"));
    auto *settings = new QVBoxLayout(m_settings);
    // With a 40-pixel thumbnail and 12 pixels of header spacing, the settings start 52 pixels in,
    // under the name.
    settings->setContentsMargins(kVideoThumbnail + 12, 0, 0, 0);

    // Replaces the card's duration row: a trim check, then either the seconds field with its unit
    // or the "played in full" note.
    m_durationRow = new QWidget(m_settings);
    m_durationRow->setObjectName(QStringLiteral("durationRow"));
    auto *trimRow = new QHBoxLayout(m_durationRow);
    trimRow->setContentsMargins(0, 0, 0, 0);
    m_trimCheck = new QCheckBox(QStringLiteral("Rogner la durée"), m_durationRow);
    m_trimCheck->setObjectName(QStringLiteral("trimVideoCheck"));
    connect(m_trimCheck, &QCheckBox::clicked, this,
            [this](bool checked) { emit trimVideoToggled(checked); });
    trimRow->addWidget(m_trimCheck);
    m_duration = new DurationField(kDefaultVideoDuration, m_durationRow);
    connect(m_duration, &DurationField::valueEdited, this, &PlaylistItemTile::durationChanged);
    trimRow->addWidget(m_duration);
    m_secondsUnit = plainLabel(QStringLiteral(" s"), m_durationRow);
    trimRow->addWidget(m_secondsUnit);
    m_untrimmedNote = makeSecondaryLabel(QStringLiteral("  (lue en entier)"), m_durationRow);
    m_untrimmedNote->setObjectName(QStringLiteral("untrimmedNote"));
    m_untrimmedNote->setWordWrap(false);
    trimRow->addWidget(m_untrimmedNote);
    trimRow->addStretch(1);
    settings->addWidget(m_durationRow);

    settings->addWidget(makeFitCheck(m_settings));
    settings->addWidget(makeTransitionRow(m_settings));
    column->addWidget(m_settings);
}

// Writes the whole face into whichever layout was built: the first branch handles the fold state
// and trim widgets of a video, the second the card's edit button and notes; the rows after it
// exist in both layouts.
void PlaylistItemTile::refresh()
{
    m_thumbnail->setDrawing(m_face.thumbnail);
    m_title->setText(m_face.title);
    m_subtitle->setText(m_face.subtitle);
    if (m_builtAsVideo) {
        m_toggleButton->setIcon(
            materialIcon(m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                         appColorScheme().onSurfaceVariant, 20));
        const QString tip = m_expanded ? QStringLiteral("Replier les réglages")
                                       : QStringLiteral("Déplier les réglages");
        m_toggleButton->setToolTip(tip);
        m_toggleButton->setAccessibleName(tip);
        m_settings->setVisible(m_expanded);
        m_trimCheck->setChecked(m_face.trimmed);
        // A trimmed video shows its seconds field and unit; an untrimmed one hides them and shows
        // the "lue en entier" note instead.
        m_duration->setVisible(m_face.trimmed);
        m_secondsUnit->setVisible(m_face.trimmed);
        m_untrimmedNote->setVisible(!m_face.trimmed);
    } else {
        m_editButton->setVisible(m_face.editButton);
        m_roundNote->setVisible(m_face.roundNote);
        m_boardNote->setVisible(m_face.board);
        // A legal board shows its note in place of a duration, so exactly one of the two is
        // visible.
        m_durationRow->setVisible(!m_face.board);
    }
    m_duration->setValue(m_face.duration);
    m_fitCheck->setVisible(m_face.fitRow);
    m_fitCheck->setChecked(m_face.keepAspect);
    m_transitionRow->setVisible(m_face.transitionRow);
    // findData gives -1 for a transition that is not in the list, which leaves the box with no
    // selection.
    m_transitionBox->setCurrentIndex(m_transitionBox->findData(m_face.transition));
}

// Ignored on a card tile and when the state already matches; unlike toggleExpanded it emits
// nothing, so setting the state from outside is not reported back.
void PlaylistItemTile::setExpanded(bool expanded)
{
    if (!m_builtAsVideo || expanded == m_expanded) return;
    m_expanded = expanded;
    refresh();
}

// Used by both the fold button and the name area; reports the new state through expandedToggled.
void PlaylistItemTile::toggleExpanded()
{
    m_expanded = !m_expanded;
    refresh();
    emit expandedToggled(m_expanded);
}

bool PlaylistItemTile::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the name area toggles, and the event is consumed; any other
    // event on any watched object goes to QFrame.
    if (watched == m_nameArea && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        toggleExpanded();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vp
