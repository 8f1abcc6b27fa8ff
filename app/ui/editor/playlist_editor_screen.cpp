#include "ui/editor/playlist_editor_screen.h"

#include "ui/editor/dialog_registry.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"

#include "app_services.h"
#include "models/round_item.h"
#include "models/screen_type.h"
#include "services/device_api.h"
#include "services/local_store.h"
#include "services/manifest_builder.h"
#include "services/send_manifest.h"
#include "ui/editor/item_dispatch.h"
#include "ui/editor/overlay_settings_sheet.h"
#include "ui/editor/playlist_item_tile.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/card_row.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/painted_shadow.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/spinner.h"
#include "ui/kit/switch_row.h"
#include "ui/players/device_picker_sheet.h"
#include "ui/players/screen_type_schematic.h"
#include "ui/players/send_to_player.h"
#include "utils/user_error.h"
#include "utils/uuid.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace vp {

namespace {

const QString kRoundWire = QStringLiteral("round");
// The floating add button's place: a band of its own between the list and the send bar, so it
// never lies over a row's controls wherever the list is scrolled.
constexpr int kAddButtonSize = 56;
constexpr int kAddButtonBelow = 16;
constexpr int kAddButtonBand = kAddButtonSize + kAddButtonBelow + 8;
// The position sheet never takes more of the window than this.
constexpr qreal kPositionSheetHeightRatio = 0.8;

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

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

QString shapeTitle(bool round)
{
    return round ? QStringLiteral("Format de l'écran : rond")
                 : QStringLiteral("Format de l'écran : rectangulaire");
}

QString shapeSubtitle(bool round)
{
    return round ? QStringLiteral("Seuls les éléments faits pour un écran rond sont proposés")
                 : QStringLiteral("Paysage, portrait, bandeau… Touchez pour un écran rond");
}

QString unfitMessage(int count)
{
    if (count == 1) {
        return QStringLiteral("1 élément n'est pas adapté à l'écran rond : il est signalé en "
                              "orange.");
    }
    return QStringLiteral("%1 éléments ne sont pas adaptés à l'écran rond : ils sont signalés en "
                          "orange.")
        .arg(count);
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

// Store writes of this screen, with the store's French reason on failure; empty when done.
QCoro::Task<QString> failureOf(QCoro::Task<> write)
{
    try {
        co_await write;
    } catch (const UserError &error) {
        co_return error.message();
    }
    co_return QString();
}

} // namespace

// A line of the screen or of its dialogs that reacts to a click as a whole: whatever the caller
// lays out in it, with the light veil of the kit's list rows under the pointer.
class PlaylistEditorScreen::ClickableLine : public QAbstractButton
{
  public:
    explicit ClickableLine(QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(16, 8, 16, 8);
        m_layout->setSpacing(16);
    }

    QHBoxLayout *lineLayout() const { return m_layout; }

    QSize sizeHint() const override { return m_layout->sizeHint().expandedTo(QSize(240, 48)); }
    QSize minimumSizeHint() const override { return m_layout->minimumSize(); }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!isEnabled() || (!underMouse() && !hasFocus() && !isDown())) return;
        QPainter painter(this);
        QColor veil = appColorScheme().onSurface;
        veil.setAlphaF(isDown() ? 0.12f : 0.08f);
        painter.fillRect(rect(), veil);
    }

  private:
    QHBoxLayout *m_layout = nullptr;
};

namespace {

// A title over a grey subtitle, for the clickable lines.
std::pair<QLabel *, QLabel *> addTexts(QHBoxLayout *line, QWidget *parent, const QString &title,
                                       const QString &subtitle, const char *titleName,
                                       const char *subtitleName)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *head = plainLabel(title, parent, titleName);
    texts->addWidget(head);
    QLabel *sub = makeSecondaryLabel(subtitle, parent);
    sub->setObjectName(QLatin1String(subtitleName));
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    return {head, sub};
}

} // namespace

// The card of a batch of photos: its count, the summary of their durations, and, unfolded, one
// indented tile per member. Member tiles are kept by item id like the rows.
class PlaylistEditorScreen::BatchCard : public QFrame
{
  public:
    // `sample`: the card is only measured, for one batch after another.
    BatchCard(PlaylistEditorScreen *screen, const QString &groupId, QWidget *parent,
              bool sample = false)
        : QFrame(parent), m_screen(screen), m_groupId(groupId), m_sample(sample)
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
        m_title = plainLabel(QString(), this, "batchTitle");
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
            if (m_screen) m_screen->toggleExpanded(m_groupId);
        });
        head->addWidget(m_toggle);
        QToolButton *remove =
            smallIconButton(QStringLiteral("delete_sweep"), QStringLiteral("Supprimer tout le lot"),
                            "batchDeleteAll", this);
        connect(remove, &QToolButton::clicked, this, [this] {
            if (m_screen) m_screen->deleteGroup(m_start, m_count);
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

    void update(const QList<PlaylistItem> &members, int start, bool round, bool expanded)
    {
        m_start = start;
        m_count = static_cast<int>(members.size());
        m_title->setText(QStringLiteral("%1 photos").arg(m_count));
        m_summary->setText(batchDurationSummary(members));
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
        for (int k = 0; k < members.size(); ++k) {
            const PlaylistItem &member = members.at(k);
            // A sample's tiles serve each batch measured in turn, by their place.
            const QString key = m_sample ? QString::number(k) : distinctKey(member.id, kept);
            PlaylistItemTile *tile = m_tiles.take(key);
            if (!tile) {
                tile = new PlaylistItemTile(member, round, false, *m_screen->m_services.clock,
                                            m_members);
                m_screen->wireTile(tile, true);
            } else if (!(tile->item() == member) || m_round != round) {
                tile->setItem(member, round, false);
            }
            tile->setExpanded(m_screen->m_unfoldedVideos.contains(member.id));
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
        m_round = round;
    }

  protected:
    void paintEvent(QPaintEvent *) override { paintRoundedSurface(this, m_background, 12); }

  private:
    QColor m_background;
    QPointer<PlaylistEditorScreen> m_screen;
    QString m_groupId;
    bool m_sample;
    int m_start = 0;
    int m_count = 0;
    bool m_round = false;
    std::optional<bool> m_expanded;
    QLabel *m_title = nullptr;
    QLabel *m_summary = nullptr;
    QToolButton *m_toggle = nullptr;
    QWidget *m_members = nullptr;
    QVBoxLayout *m_membersLayout = nullptr;
    QHash<QString, PlaylistItemTile *> m_tiles;
};

// One line of the list: the item's tile or the batch card, with the three move buttons.
class PlaylistEditorScreen::Row : public QWidget
{
  public:
    Row(PlaylistEditorScreen *screen, const QString &key, bool isBatch, QWidget *parent)
        : QWidget(parent), m_key(key), m_isBatch(isBatch)
    {
        setObjectName(QStringLiteral("editorRow"));
        setProperty("rowKey", key);
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(4);

        auto *moves = new QVBoxLayout;
        moves->setSpacing(0);
        QPointer<PlaylistEditorScreen> guard(screen);
        m_up = smallIconButton(QStringLiteral("arrow_upward"), QStringLiteral("Monter d’un cran"),
                               "moveUpButton", this);
        connect(m_up, &QToolButton::clicked, this, [this, guard] {
            if (guard) guard->moveRow(m_position, -1);
        });
        m_move = smallIconButton(QStringLiteral("swap_vert"), QStringLiteral("Déplacer"),
                                 "moveToButton", this);
        connect(m_move, &QToolButton::clicked, this, [this, guard] {
            if (guard) guard->pickPosition(m_position);
        });
        m_down = smallIconButton(QStringLiteral("arrow_downward"),
                                 QStringLiteral("Descendre d’un cran"), "moveDownButton", this);
        connect(m_down, &QToolButton::clicked, this, [this, guard] {
            if (guard) guard->moveRow(m_position, +1);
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
    // What a single row's tile was last given besides its item.
    bool shownRound = false;
    bool shownTrim = false;

  private:
    QString m_key;
    bool m_isBatch;
    int m_position = 0;
    QHBoxLayout *m_layout = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_move = nullptr;
    QToolButton *m_down = nullptr;
};

PlaylistEditorScreen::PlaylistEditorScreen(AppServices &services, DialogRegistry &dialogs,
                                           std::optional<SavedPlaylist> playlist,
                                           std::optional<Device> device, QWidget *parent)
    : QWidget(parent), m_services(services), m_dialogs(dialogs), m_api(services.makeDeviceApi()),
      m_playlist(std::move(playlist)), m_device(std::move(device))
{
    setObjectName(QStringLiteral("playlistEditorScreen"));
    if (m_playlist) {
        m_localId = m_playlist->localId;
        m_loop = m_playlist->loop;
        m_items = m_playlist->items;
        m_overlay = m_playlist->overlay;
        m_theme = m_playlist->theme;
    } else {
        m_localId = newUuid();
        m_theme = QStringLiteral("noir");
    }
    for (const PlaylistItem &item : std::as_const(m_items)) {
        if (item.type == PlaylistItemType::video) {
            m_trimmedVideos.insert(item.id, item.durationSec.has_value());
        }
    }
    m_round =
        (m_playlist && m_playlist->roundScreen) || (m_device && m_device->screenType == kRoundWire);

    buildLayout();
    refresh();
    m_storedContent = contentOf(buildSavedPlaylist());

    if (!m_round && !m_device && m_playlist && m_playlist->lastSentToDeviceId) {
        detectRound(*m_playlist->lastSentToDeviceId);
    }
}

PlaylistEditorScreen::~PlaylistEditorScreen() = default;

void PlaylistEditorScreen::buildLayout()
{
    const ColorScheme &scheme = appColorScheme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar's title place holds the name field.
    auto *bar = new AppBar(QString(), this);
    bar->titleLabel()->hide();
    m_nameField = new QLineEdit(m_playlist ? m_playlist->name : QString(), bar);
    m_nameField->setObjectName(QStringLiteral("playlistNameField"));
    m_nameField->setPlaceholderText(QStringLiteral("Nom du programme"));
    m_nameField->setFrame(false);
    QFont nameFont = m_nameField->font();
    nameFont.setPixelSize(20);
    m_nameField->setFont(nameFont);
    static_cast<QHBoxLayout *>(bar->layout())->insertWidget(1, m_nameField, 1);
    m_saveButton = bar->addAction(QStringLiteral("save"), QStringLiteral("Enregistrer"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_saveButton, &QToolButton::clicked, this, [this] { saveLocally(); });
    connect(bar, &AppBar::backRequested, this, [this] { leave(); });
    layout->addWidget(bar);

    auto *scroll = setUpVerticalScroll(new QScrollArea(this), QStringLiteral("editorScroll"));
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(4);

    m_loopSwitch = new SwitchRow(QStringLiteral("Lecture en boucle"), QString(), m_loop, page);
    m_loopSwitch->setObjectName(QStringLiteral("loopSwitch"));
    connect(m_loopSwitch, &SwitchRow::toggled, this, [this](bool on) { m_loop = on; });
    column->addWidget(m_loopSwitch);

    m_overlayLine = new ClickableLine(page);
    m_overlayLine->setObjectName(QStringLiteral("overlayLine"));
    m_overlayLine->lineLayout()->addWidget(
        makeIconLabel(QStringLiteral("layers"), 24, scheme.onSurfaceVariant, m_overlayLine));
    m_overlaySummary = addTexts(m_overlayLine->lineLayout(), m_overlayLine,
                                QStringLiteral("Superposition (logo + horloge)"), QString(),
                                "overlayTitle", "overlaySummary")
                           .second;
    connect(m_overlayLine, &QAbstractButton::clicked, this, [this] { editOverlay(); });
    column->addWidget(m_overlayLine);

    m_shapeLine = new ClickableLine(page);
    m_shapeLine->setObjectName(QStringLiteral("shapeLine"));
    std::tie(m_shapeTitle, m_shapeSubtitle) =
        addTexts(m_shapeLine->lineLayout(), m_shapeLine, QString(), QString(), "shapeTitle",
                 "shapeSubtitle");
    connect(m_shapeLine, &QAbstractButton::clicked, this, [this] { pickShape(); });
    column->addWidget(m_shapeLine);

    m_roundBand = new QLabel(
        QStringLiteral("Écran rond : photos et vidéos remplissent le cercle et leurs angles ne se "
                       "voient pas (gardez le sujet au centre). Les modules « Faits pour cet "
                       "écran rond » (bouton +) tiennent dans le cercle."),
        page);
    m_roundBand->setObjectName(QStringLiteral("roundBand"));
    m_roundBand->setWordWrap(true);
    m_roundBand->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 10px 12px;")
            .arg(scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name()));
    column->addWidget(m_roundBand);

    m_rowList = new QWidget(page);
    m_rowList->setObjectName(QStringLiteral("rowList"));
    auto *rowsLayout = new QVBoxLayout(m_rowList);
    rowsLayout->setContentsMargins(0, 4, 0, 0);
    m_rowColumn = new LazyColumn(scroll, m_rowList, 8);
    rowsLayout->addWidget(m_rowColumn);
    m_samples = new QWidget(m_rowColumn);
    m_samples->hide();
    column->addWidget(m_rowList);

    m_emptyText = new QLabel(QStringLiteral("Ce programme est vide.\nAppuyez sur + pour ajouter "
                                            "des photos/vidéos (plusieurs à la fois), un texte ou "
                                            "une horloge."),
                             page);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setContentsMargins(24, 48, 24, 48);
    column->addWidget(m_emptyText, 1);
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    layout->addSpacing(kAddButtonBand);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("sendBar"));
    keepClearOfSnackBars(bottom);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 8, 16, 12);
    m_sendButton = new QPushButton(QStringLiteral("Envoyer à l'écran"), bottom);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setIcon(materialIcon(QStringLiteral("send"), scheme.onPrimary, 20));
    m_sendButton->setIconSize(QSize(20, 20));
    applyFilledButtonStyle(m_sendButton);
    connect(m_sendButton, &QPushButton::clicked, this, [this] { send(); });
    m_sendSpinner = new Spinner(18, 2, Qt::white, m_sendButton);
    m_sendSpinner->setObjectName(QStringLiteral("sendSpinner"));
    m_sendSpinner->hide();
    bottomLayout->addWidget(m_sendButton, 1);
    layout->addWidget(bottom);

    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addItemButton"));
    m_addButton->setToolTip(QStringLiteral("Ajouter un élément"));
    m_addButton->setAccessibleName(QStringLiteral("Ajouter un élément"));
    m_addButton->setIcon(materialIcon(QStringLiteral("add"), scheme.onPrimaryContainer, 24));
    m_addButton->setIconSize(QSize(24, 24));
    m_addButton->setFixedSize(kAddButtonSize, kAddButtonSize);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 16px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:disabled { background: %3; }")
            .arg(scheme.primaryContainer.name(), scheme.primaryContainer.darker(106).name(),
                 scheme.surfaceVariant.name()));
    castPaintedShadow(m_addButton, 16, 12, QPointF(0, 3), QColor(0, 0, 0, 70));
    connect(m_addButton, &QPushButton::clicked, this, [this] { addItem(); });
    m_addButton->raise();
    placeAddButton();
}

void PlaylistEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void PlaylistEditorScreen::placeAddButton()
{
    if (!m_addButton || !m_sendButton) return;
    const int bottomBar = m_sendButton->parentWidget()->sizeHint().height();
    m_addButton->move(width() - m_addButton->width() - 24,
                      height() - bottomBar - m_addButton->height() - kAddButtonBelow);
    m_addButton->raise();
}

QString PlaylistEditorScreen::overlaySummary(const ProgramOverlay &overlay)
{
    QStringList parts;
    if (overlay.enabled) {
        parts << (overlay.hasLogo() ? QStringLiteral("logo") : QStringLiteral("pas de logo"));
        parts << (overlay.showClock ? QStringLiteral("heure") : QStringLiteral("pas d'heure"));
    } else {
        parts << QStringLiteral("logo+heure désactivés");
    }
    parts << (overlay.hasNewsTicker() ? QStringLiteral("bandeau actu")
                                      : QStringLiteral("pas de bandeau"));
    return parts.join(QStringLiteral(", "));
}

void PlaylistEditorScreen::refresh()
{
    m_overlayLine->setVisible(!m_round);
    m_overlaySummary->setText(overlaySummary(m_overlay));

    // The drawing has no setter for its shape: a new one replaces it.
    delete m_shapeDrawing;
    m_shapeDrawing = new ScreenTypeSchematic(m_round ? ScreenType::round : ScreenType::landscape,
                                             26, std::nullopt, m_shapeLine);
    m_shapeDrawing->setObjectName(QStringLiteral("shapeSchematic"));
    m_shapeDrawing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shapeLine->lineLayout()->insertWidget(0, m_shapeDrawing);
    m_shapeTitle->setText(shapeTitle(m_round));
    m_shapeSubtitle->setText(shapeSubtitle(m_round));

    m_roundBand->setVisible(m_round);
    refreshRows();
    refreshBusy();
}

void PlaylistEditorScreen::refreshBusy()
{
    const bool busy = isBusy();
    m_saveButton->setEnabled(!busy);
    m_overlayLine->setEnabled(!busy);
    m_shapeLine->setEnabled(!busy);
    m_addButton->setEnabled(!busy);
    m_sendButton->setEnabled(!busy);
    m_sendButton->setIcon(
        m_sending ? QIcon() : materialIcon(QStringLiteral("send"), appColorScheme().onPrimary, 20));
    if (m_sending) {
        m_sendSpinner->move(16, (m_sendButton->height() - m_sendSpinner->sizeHint().height()) / 2);
    }
    m_sendSpinner->setVisible(m_sending);
}

void PlaylistEditorScreen::wireTile(PlaylistItemTile *tile, bool inBatch)
{
    // The tile acts on the place its item has now, which the last redraw recorded.
    const auto at = [tile] { return tile->property(kItemPosition).toInt(); };
    connect(tile, &PlaylistItemTile::editRequested, this, [this, at] { editItem(at()); });
    connect(tile, &PlaylistItemTile::deleteRequested, this, [this, at] { deleteItem(at()); });
    connect(tile, &PlaylistItemTile::durationChanged, this,
            [this, at](std::optional<int> seconds) { onDurationChanged(at(), seconds); });
    connect(tile, &PlaylistItemTile::keepAspectToggled, this,
            [this, at](bool keep) { onToggleKeepAspect(at(), keep); });
    connect(tile, &PlaylistItemTile::transitionChanged, this,
            [this, at](const QString &transition) { onTransitionChanged(at(), transition); });
    connect(tile, &PlaylistItemTile::expandedToggled, this, [this, tile](bool expanded) {
        if (expanded) {
            m_unfoldedVideos.insert(tile->item().id);
        } else {
            m_unfoldedVideos.remove(tile->item().id);
        }
        // The row is taller or shorter now.
        refreshRows();
    });
    // Members of a batch are never cut: they are photos.
    if (!inBatch) {
        connect(tile, &PlaylistItemTile::trimVideoToggled, this,
                [this, at](bool on) { onToggleTrimVideo(at(), on); });
    }
}

void PlaylistEditorScreen::refreshRows()
{
    m_shownRows = buildRows(m_items);
    const int rowCount = static_cast<int>(m_shownRows.size());
    QStringList keys;
    keys.reserve(rowCount);
    QHash<QString, int> indexes;
    indexes.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString key = distinctKey(m_shownRows.at(r).key(m_items), indexes);
        indexes.insert(key, r);
        keys.append(key);
    }
    m_rowKeys = keys;
    m_rowIndexes = std::move(indexes);

    m_rowList->setVisible(!m_items.isEmpty());
    m_emptyText->setVisible(m_items.isEmpty());
    m_rowColumn->setKeyedRows(
        std::move(keys), [this](int width) { return rowHeights(width); },
        [this](int index, QWidget *parent) { return makeRow(index, parent); },
        [this](int index, QWidget *widget) { return showRow(index, static_cast<Row *>(widget)); });
}

QWidget *PlaylistEditorScreen::makeRow(int index, QWidget *parent)
{
    const PlaylistRow &row = m_shownRows.at(index);
    auto *widget = new Row(this, m_rowKeys.at(index), row.isBatch, parent);
    if (row.isBatch) {
        widget->card = new BatchCard(this, row.groupId, widget);
        widget->setContent(widget->card);
    } else {
        const PlaylistItem &item = m_items.at(row.start);
        widget->tile =
            new PlaylistItemTile(item, m_round, isTrimmed(item.id), *m_services.clock, widget);
        wireTile(widget->tile, false);
        widget->setContent(widget->tile);
    }
    fillRow(index, widget, true);
    return widget;
}

bool PlaylistEditorScreen::showRow(int index, Row *widget)
{
    if (widget->isBatch() != m_shownRows.at(index).isBatch) return false;
    fillRow(index, widget, true);
    return true;
}

void PlaylistEditorScreen::fillRow(int index, Row *widget, bool live)
{
    const PlaylistRow &row = m_shownRows.at(index);
    if (row.isBatch) {
        widget->card->update(m_items.mid(row.start, row.count), row.start, m_round,
                             m_expandedGroups.contains(row.groupId));
    } else {
        const PlaylistItem &item = m_items.at(row.start);
        const bool trim = isTrimmed(item.id);
        // setItem redraws the tile: skipped when nothing it shows changed.
        if (!(widget->tile->item() == item) || widget->shownRound != m_round ||
            widget->shownTrim != trim) {
            widget->tile->setItem(item, m_round, trim);
        }
        widget->tile->setExpanded(m_unfoldedVideos.contains(item.id));
        setTilePosition(widget->tile, row.start);
        widget->shownRound = m_round;
        widget->shownTrim = trim;
    }
    if (live) widget->setPosition(index, static_cast<int>(m_shownRows.size()));
}

QList<int> PlaylistEditorScreen::rowHeights(int width)
{
    const int rowCount = static_cast<int>(m_shownRows.size());
    if (!m_rowColumn->isVisible()) return QList<int>(rowCount, kUnmeasuredRowHeight);
    QList<int> heights;
    heights.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const PlaylistRow &row = m_shownRows.at(r);
        const PlaylistItem &first = m_items.at(row.start);
        MeasuredRow face;
        face.round = m_round;
        face.width = width;
        if (row.isBatch) {
            face.unfolded = m_expandedGroups.contains(row.groupId);
            for (int k = 0; face.unfolded && k < row.count; ++k)
                face.unfoldedMembers.append(
                    m_unfoldedVideos.contains(m_items.at(row.start + k).id));
        } else {
            face.trim = isTrimmed(first.id);
            face.unfolded = m_unfoldedVideos.contains(first.id);
        }
        // Compared in place: copying every item at each change would cost more than the rest.
        MeasuredRow &known = m_measuredRows[m_rowKeys.at(r)];
        if (!known.sameFaceAs(face) || known.items.size() != row.count ||
            !std::equal(known.items.cbegin(), known.items.cend(), m_items.cbegin() + row.start)) {
            face.items = m_items.mid(row.start, row.count);
            face.height = measureRow(r, width);
            known = std::move(face);
        }
        heights.append(known.height);
    }
    // Rows gone are forgotten once they outnumber those left.
    if (m_measuredRows.size() > 2 * rowCount) {
        for (auto it = m_measuredRows.begin(); it != m_measuredRows.end();) {
            it = m_rowIndexes.contains(it.key()) ? std::next(it) : m_measuredRows.erase(it);
        }
    }
    return heights;
}

int PlaylistEditorScreen::measureRow(int index, int width)
{
    const PlaylistRow &row = m_shownRows.at(index);
    // One sample per face that a change of item would make again: a batch, and a single item
    // by video or not and address or not.
    const PlaylistItem &first = m_items.at(row.start);
    const int kind = row.isBatch ? 0
                                 : 1 + (first.type == PlaylistItemType::video ? 1 : 0) +
                                       (PlaylistItemTile::hasAddressSubtitle(first) ? 2 : 0);
    Row *sample = m_sampleRows.value(kind);
    if (!sample) {
        sample = new Row(this, QString(), row.isBatch, m_samples);
        if (row.isBatch) {
            sample->card = new BatchCard(this, QString(), sample, true);
            sample->setContent(sample->card);
        } else {
            sample->tile = new PlaylistItemTile(first, m_round, isTrimmed(first.id),
                                                *m_services.clock, sample);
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

QWidget *PlaylistEditorScreen::rowWidget(const QString &key) const
{
    return m_rowColumn->rowWidget(m_rowIndexes.value(key, -1));
}

void PlaylistEditorScreen::setItems(QList<PlaylistItem> items)
{
    m_items = std::move(items);
    refreshRows();
}

void PlaylistEditorScreen::moveRow(int row, int delta)
{
    setItems(vp::moveRow(m_items, row, delta));
}

void PlaylistEditorScreen::moveRowTo(int from, int to)
{
    setItems(vp::moveRowTo(m_items, from, to));
}

QCoro::Task<> PlaylistEditorScreen::pickPosition(int row)
{
    const QList<PlaylistRow> rows = buildRows(m_items);
    if (row < 0 || row >= rows.size()) co_return;
    QPointer<PlaylistEditorScreen> self(this);

    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(QStringLiteral("positionSheet"));
    QLabel *title = sheet->addTitle(QStringLiteral("Déplacer « ") +
                                    rowLabel(rows.at(row), m_items) + QStringLiteral(" »"));
    title->setObjectName(QStringLiteral("positionTitle"));
    title->setTextFormat(Qt::PlainText);
    QLabel *help =
        makeSecondaryLabel(QStringLiteral("Touchez la place où le mettre."), sheet->body());
    help->setObjectName(QStringLiteral("positionHelp"));
    sheet->contentLayout()->addWidget(help);

    std::optional<int> chosen;
    for (int r = 0; r < rows.size(); ++r) {
        auto *line = new ClickableLine(sheet->body());
        line->setObjectName(QStringLiteral("positionLine%1").arg(r));
        QLabel *number = makeNumberAvatar(r + 1, line);
        number->setObjectName(QStringLiteral("positionNumber"));
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->lineLayout()->addWidget(number);
        auto *label = new ElidedLabel(rowLabel(rows.at(r), m_items), line);
        label->setObjectName(QStringLiteral("positionLabel"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->lineLayout()->addWidget(label, 1);
        const QString where = r == row  ? QStringLiteral("ici")
                              : r < row ? QStringLiteral("mettre ici ↑")
                                        : QStringLiteral("mettre ici ↓");
        line->lineLayout()->addWidget(plainLabel(where, line, "positionAction"));
        line->setEnabled(r != row);
        connect(line, &QAbstractButton::clicked, sheet, [sheet, &chosen, r] {
            chosen = r;
            sheet->accept();
        });
        sheet->contentLayout()->addWidget(line);
    }
    if (QWidget *window = this->window()) {
        sheet->scrollArea()->setMaximumHeight(
            qMax(120, qRound(window->height() * kPositionSheetHeightRatio) - 48));
    }

    const int result = co_await sheet->run();
    if (!stillShown(self) || result != OverlayDialog::Accepted || !chosen) co_return;
    moveRowTo(row, *chosen);
}

void PlaylistEditorScreen::onTransitionChanged(int index, const QString &transition)
{
    if (index < 0 || index >= m_items.size()) return;
    m_items[index] = m_items.at(index).copyWith({.transition = transition});
    refreshRows();
}

void PlaylistEditorScreen::onToggleKeepAspect(int index, bool keep)
{
    if (index < 0 || index >= m_items.size()) return;
    m_items[index] = m_items.at(index).copyWith(
        {.fit = keep ? QStringLiteral("contain") : QStringLiteral("cover")});
    refreshRows();
}

void PlaylistEditorScreen::onDurationChanged(int index, std::optional<int> seconds)
{
    if (index < 0 || index >= m_items.size() || !seconds || *seconds <= 0) return;
    m_items[index] = m_items.at(index).copyWith({.durationSec = *seconds});
    refreshRows();
}

void PlaylistEditorScreen::onToggleTrimVideo(int index, bool on)
{
    if (index < 0 || index >= m_items.size()) return;
    const PlaylistItem &item = m_items.at(index);
    m_trimmedVideos.insert(item.id, on);
    if (on) {
        m_items[index] = item.copyWith({.durationSec = item.durationSec.value_or(10)});
    } else {
        m_items[index] = item.copyWith({.clearDurationSec = true});
    }
    refreshRows();
}

void PlaylistEditorScreen::deleteItem(int index)
{
    if (index < 0 || index >= m_items.size()) return;
    QList<PlaylistItem> items = m_items;
    m_trimmedVideos.remove(items.takeAt(index).id);
    setItems(std::move(items));
}

void PlaylistEditorScreen::deleteGroup(int start, int count)
{
    if (start < 0 || count <= 0 || start + count > m_items.size()) return;
    QList<PlaylistItem> items = m_items;
    items.remove(start, count);
    setItems(std::move(items));
}

void PlaylistEditorScreen::toggleExpanded(const QString &groupId)
{
    if (!m_expandedGroups.remove(groupId)) m_expandedGroups.insert(groupId);
    refreshRows();
}

QCoro::Task<> PlaylistEditorScreen::pickShape()
{
    QPointer<PlaylistEditorScreen> self(this);
    auto *dialog = new OverlayDialog(this, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("shapeDialog"));
    QLabel *title = makeDialogTitle(QStringLiteral("Format de l'écran"), dialog->body());
    title->setObjectName(QStringLiteral("shapeDialogTitle"));
    dialog->bodyLayout()->addWidget(title);

    struct Option
    {
        bool round;
        const char *name;
        QString title;
        QString subtitle;
    };
    const Option options[] = {
        {false, "shapeOptionRectangular", QStringLiteral("Rectangulaire"),
         QStringLiteral("Paysage, portrait, bandeau, double face")},
        {true, "shapeOptionRound", QStringLiteral("Rond"),
         QStringLiteral("Seuls les éléments faits pour un écran rond sont proposés")},
    };
    std::optional<bool> chosen;
    for (const Option &option : options) {
        auto *line = new ClickableLine(dialog->body());
        line->setObjectName(QLatin1String(option.name));
        auto *drawing = new ScreenTypeSchematic(
            option.round ? ScreenType::round : ScreenType::landscape, 36, std::nullopt, line);
        drawing->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->lineLayout()->addWidget(drawing);
        addTexts(line->lineLayout(), line, option.title, option.subtitle, "shapeOptionTitle",
                 "shapeOptionSubtitle");
        if (option.round == m_round) {
            QLabel *check =
                makeIconLabel(QStringLiteral("check_circle"), 24, QColor(0x2e, 0x7d, 0x32), line);
            check->setObjectName(QStringLiteral("shapeCheck"));
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->lineLayout()->addWidget(check);
        }
        connect(line, &QAbstractButton::clicked, dialog, [dialog, &chosen, round = option.round] {
            chosen = round;
            dialog->accept();
        });
        dialog->bodyLayout()->addWidget(line);
    }

    const int result = co_await dialog->run();
    if (!stillShown(self) || result != OverlayDialog::Accepted || !chosen || *chosen == m_round)
        co_return;
    m_round = *chosen;
    refresh();
    if (!m_round) co_return;
    const auto unfit =
        std::count_if(m_items.cbegin(), m_items.cend(),
                      [](const PlaylistItem &item) { return !fitsRoundScreen(item); });
    if (unfit > 0) showSnackBar(this, unfitMessage(static_cast<int>(unfit)));
}

QCoro::Task<> PlaylistEditorScreen::editOverlay()
{
    QPointer<PlaylistEditorScreen> self(this);
    const std::optional<ProgramOverlay> edited =
        co_await OverlaySettingsSheet::show(this, m_services, m_overlay);
    if (!stillShown(self) || !edited) co_return;
    m_overlay = *edited;
    m_overlaySummary->setText(overlaySummary(m_overlay));
}

QCoro::Task<> PlaylistEditorScreen::addItem()
{
    if (isBusy()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    const QList<PlaylistItem> added =
        co_await ItemDispatch::add(this, m_services, m_dialogs, m_round);
    if (!stillShown(self) || added.isEmpty()) co_return;
    // Imported videos play in full until the user cuts them.
    for (const PlaylistItem &item : added) {
        if (item.type == PlaylistItemType::video) m_trimmedVideos.insert(item.id, false);
    }
    setItems(m_items + added);
    // The new items go at the end, maybe below the fold: the list shows its end, now and once it
    // has grown with them.
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("editorScroll"));
    QScrollBar *bar = scroll->verticalScrollBar();
    const auto showEnd = [bar] { bar->setValue(bar->maximum()); };
    showEnd();
    // The list's new height reaches the page's layout only at its next pass: told now, so that
    // the page's size hint below is already the new one.
    m_rowList->updateGeometry();
    if (scroll->widget()->sizeHint().height() > scroll->widget()->height())
        connect(bar, &QScrollBar::rangeChanged, this, showEnd, Qt::SingleShotConnection);
}

QCoro::Task<> PlaylistEditorScreen::editItem(int index)
{
    if (index < 0 || index >= m_items.size()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    const QString id = m_items.at(index).id;
    const std::optional<PlaylistItem> edited =
        co_await ItemDispatch::edit(this, m_dialogs, m_items.at(index));
    // The dialog covered the list, so the item is still where it was; checked all the same.
    if (!stillShown(self) || !edited || index >= m_items.size() || m_items.at(index).id != id)
        co_return;
    m_items[index] = *edited;
    refreshRows();
}

QCoro::Task<> PlaylistEditorScreen::detectRound(QString lastDeviceId)
{
    QPointer<PlaylistEditorScreen> self(this);
    QList<Device> devices;
    try {
        devices = co_await m_services.store.loadDevices();
    } catch (const std::exception &) {
        // The shape stays as stored: a lookup that fails is not worth a message.
    }
    if (!stillShown(self)) co_return;
    for (const Device &device : std::as_const(devices)) {
        if (device.id == lastDeviceId && device.screenType == kRoundWire && !m_round) {
            m_round = true;
            refresh();
            break;
        }
    }
}

SavedPlaylist PlaylistEditorScreen::buildSavedPlaylist() const
{
    SavedPlaylist saved;
    saved.localId = m_localId;
    const QString name = m_nameField->text().trimmed();
    saved.name = name.isEmpty() ? QStringLiteral("Programme sans nom") : name;
    saved.loop = m_loop;
    saved.items = m_items;
    saved.overlay = m_overlay;
    saved.theme = m_theme;
    saved.updatedAt = PreciseDateTime(m_services.clock->now());
    if (m_playlist) {
        saved.lastSentToDeviceId = m_playlist->lastSentToDeviceId;
        saved.lastSentVersion = m_playlist->lastSentVersion;
    }
    saved.roundScreen = m_round;
    return saved;
}

QCoro::Task<> PlaylistEditorScreen::saveLocally()
{
    if (isBusy()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    m_saving = true;
    refreshBusy();
    const SavedPlaylist saved = buildSavedPlaylist();
    const QString failure = co_await failureOf(m_services.store.upsertPlaylist(saved));
    if (!self) co_return;
    if (failure.isNull()) m_storedContent = contentOf(saved);
    if (!stillShown(self)) co_return;
    m_saving = false;
    refreshBusy();
    // Told only once the store has it: a failure must not read as a save.
    if (failure.isNull()) {
        showSnackBar(this, QStringLiteral("Programme enregistré."));
    } else {
        co_await showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
    }
}

QCoro::Task<std::optional<Device>> PlaylistEditorScreen::resolveTargetDevice()
{
    if (m_device) co_return m_device;
    QPointer<PlaylistEditorScreen> self(this);
    QList<Device> devices;
    QString failure;
    try {
        devices = co_await m_services.store.loadDevices();
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return std::nullopt;
    if (!failure.isNull()) {
        co_await showAlert(this, QStringLiteral("Envoi impossible"), failure);
        co_return std::nullopt;
    }
    std::optional<Device> chosen = co_await showDevicePickerSheet(this, devices);
    if (!stillShown(self)) co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<> PlaylistEditorScreen::send()
{
    if (isBusy()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    if (m_items.isEmpty()) {
        showSnackBar(this, QStringLiteral("Ajoutez au moins un élément avant d'envoyer."));
        emit sendFinished();
        co_return;
    }
    const std::optional<Device> target = co_await resolveTargetDevice();
    if (!stillShown(self)) co_return;
    if (!target) {
        emit sendFinished();
        co_return;
    }

    // Stored before anything is asked, so the programme is kept whatever the send becomes.
    const SavedPlaylist saved = buildSavedPlaylist();
    const QString failure = co_await failureOf(m_services.store.upsertPlaylist(saved));
    if (!self) co_return;
    if (failure.isNull()) m_storedContent = contentOf(saved);
    if (!stillShown(self)) co_return;
    if (!failure.isNull()) {
        co_await showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
        if (stillShown(self)) emit sendFinished();
        co_return;
    }

    const Device device = *target;
    SendToPlayerOptions options;
    options.device = device;
    options.roundScreenItems = saved.items;
    AppServices &services = m_services;
    options.buildManifest = [&services, saved] {
        return SendManifest::fromProgramme(ManifestBuilder::build(saved, *services.clock),
                                           services.apiKeys);
    };
    options.progressTitle = QStringLiteral("Envoi à « ") + device.name + QStringLiteral(" »…");
    options.onAttemptStarting = [self] {
        if (!stillShown(self)) return;
        self->m_sending = true;
        self->refreshBusy();
    };
    options.recordSend = [&services, saved, device](const SendManifest &manifest) {
        return services.store.upsertPlaylist(saved.copyWith({
            .updatedAt = PreciseDateTime(services.clock->now()),
            .lastSentToDeviceId = device.id,
            .lastSentVersion = manifest.version,
            .roundScreen = saved.roundScreen || device.screenType == kRoundWire,
        }));
    };

    const SendOutcome outcome = co_await sendToPlayer(this, *m_api, std::move(options));
    if (!stillShown(self)) co_return;
    m_sending = false;
    refreshBusy();
    emit sendFinished();
    if (outcome == SendOutcome::sent) {
        showSnackBar(this,
                     QStringLiteral("Programme envoyé à « ") + device.name + QStringLiteral(" »."));
        leave();
    }
}

QByteArray PlaylistEditorScreen::contentOf(const SavedPlaylist &saved) const
{
    SavedPlaylist undated = saved;
    undated.updatedAt = {};
    return QByteArray::fromStdString(undated.toJson(m_services.apiKeys).dump());
}

bool PlaylistEditorScreen::hasUnsavedChanges() const
{
    return contentOf(buildSavedPlaylist()) != m_storedContent;
}

void PlaylistEditorScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The back keys and the mouse's back button ask too, as the arrow does.
    if (ScreenStack *stack = ScreenStack::of(this)) {
        stack->setBackHandler(this, [self = QPointer<PlaylistEditorScreen>(this)] {
            if (self) self->leave();
        });
    }
}

QCoro::Task<> PlaylistEditorScreen::leave()
{
    // One question at a time: a second back press while it is open does nothing more.
    if (m_asking) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    if (hasUnsavedChanges()) {
        m_asking = true;
        const bool leaving = co_await askToLeaveUnsaved(
            this, QStringLiteral("Les modifications du programme seront perdues."));
        if (!self) co_return;
        m_asking = false;
        if (!stillShown(self) || !leaving) co_return;
    }
    if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
}

} // namespace vp
