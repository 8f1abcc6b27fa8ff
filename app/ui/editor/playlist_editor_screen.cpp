/*
 * A screen that edits one programme: its name, looping, overlay, screen shape and item rows,
 * saving it to the local store and sending it to a player. Every edit goes through m_session, the
 * programme's working copy. EditorRowList draws the rows from it, and the screen calls
 * refreshRows() after changes. Long actions are coroutines that hold a QPointer to the screen and
 * check it after each await. The flags m_saving, m_sending, m_editing and m_asking keep actions
 * from overlapping. Large data, such as replaced items and the session itself, is freed on a
 * worker thread.
 */
#include "ui/editor/playlist_editor_screen.h"

#include "ui/editor/editor_row_list.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/shell/dialog_registry.h"
#include "ui/shell/open_screen.h"

#include "app_services.h"
#include "models/players/screen_type.h"
#include "platform/worker_job.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "ui/editor/item_dispatch.h"
#include "ui/editor/item_tile_face.h"
#include "ui/editor/overlay_settings_sheet.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/card_row.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/painted_shadow.h"
#include "ui/kit/pressed_focus.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/spinner.h"
#include "ui/kit/switch_row.h"
#include "ui/sending/device_picker_sheet.h"
#include "ui/sending/programme_send.h"
#include "ui/sending/screen_type_schematic.h"
#include "utils/french_number.h"
#include "utils/user_error.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace vp {

namespace {

// The floating add button's place: a band of its own between the list and the send bar, so it
// never lies over a row's controls wherever the list is scrolled.
constexpr int kAddButtonSize = 56;
// Gap between the add button's bottom edge and the send bar.
constexpr int kAddButtonBelow = 16;
// 56 + 16 + 8 = 80 pixels of spacing are reserved under the scroll area, and the button is placed
// inside that band.
constexpr int kAddButtonBand = kAddButtonSize + kAddButtonBelow + 8;
// The position sheet never takes more of the window than this.
constexpr qreal kPositionSheetHeightRatio = 0.8;

// Plain text, so a programme or item name is never read as rich text. Transparent to the mouse, so
// a click on the label reaches the clickable line under it.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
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

// Example: 1 gives the singular sentence, 3 gives "3 éléments ne sont pas adaptés…". frenchInteger
// formats the number.
QString unfitMessage(int count)
{
    if (count == 1) {
        return QStringLiteral("1 élément n'est pas adapté à l'écran rond : il est signalé en "
                              "orange.");
    }
    return QStringLiteral("%1 éléments ne sont pas adaptés à l'écran rond : ils sont signalés en "
                          "orange.")
        .arg(frenchInteger(count));
}

// Store writes of this screen, with the store's French reason on failure; empty when done.
QCoro::Task<QString> failureOf(QCoro::Task<> write)
{
    // Only UserError becomes a message. Any other exception passes on to the caller. Success
    // returns a null QString, which callers test with isNull().
    try {
        co_await write;
    } catch (const UserError &error) {
        co_return error.message();
    }
    co_return QString();
}

} // namespace

// A line of the screen or of its dialogs that reacts to a click as a whole: whatever the caller
// lays out in it, with the look of the kit's list rows.
class PlaylistEditorScreen::ClickableLine : public QAbstractButton
{
  public:
    // Strong focus and hover let keyboard focus and hovering reach paintTapRow's drawing, like the
    // kit's list rows.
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

    // At least 240×48, whatever is laid out inside.
    QSize sizeHint() const override { return m_layout->sizeHint().expandedTo(QSize(240, 48)); }
    QSize minimumSizeHint() const override { return m_layout->minimumSize(); }

  protected:
    void paintEvent(QPaintEvent *) override { paintTapRow(this); }

  private:
    QHBoxLayout *m_layout = nullptr;
};

namespace {

// A title over a grey subtitle, for the clickable lines.
std::pair<QLabel *, QLabel *> addTexts(QHBoxLayout *line, QWidget *parent, const QString &title,
                                       const QString &subtitle, const char *titleName,
                                       const char *subtitleName)
{
    // Both labels are returned so that a caller can change their texts later, as the shape line
    // does in refresh().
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

// Delegates so that isNew is taken from playlist before the target constructor takes playlist as
// an rvalue.
PlaylistEditorScreen::PlaylistEditorScreen(AppServices &services, DialogRegistry &dialogs,
                                           std::optional<SavedPlaylist> playlist,
                                           std::optional<Device> device, QWidget *parent)
    : PlaylistEditorScreen(services, dialogs, !playlist, std::move(playlist), std::move(device),
                           parent)
{}

PlaylistEditorScreen::PlaylistEditorScreen(AppServices &services, DialogRegistry &dialogs,
                                           bool isNew, std::optional<SavedPlaylist> &&playlist,
                                           std::optional<Device> &&device, QWidget *parent)
    : QWidget(parent), m_services(services), m_dialogs(dialogs), m_api(services.makeDeviceApi()),
      m_session(services.apiKeys, std::move(playlist), std::move(device))
{
    setObjectName(QStringLiteral("playlistEditorScreen"));
    buildLayout();
    // refresh() needs every widget built by buildLayout().
    refresh();
    // A new programme opens on its name, as a dialog opens on its first field: what is typed
    // first names it. The screen hands on its focus only until the field has had it once.
    if (isNew) {
        setFocusProxy(m_nameField);
        m_nameField->selectAll();
        // eventFilter removes this filter and the focus proxy on the field's first focus-in.
        m_nameField->installEventFilter(this);
    }
    // The field may not take the stored name as it is (a very long one is cut): what it shows is
    // what the store is deemed to have.
    if (m_nameField->text() != m_session.name()) {
        m_session.setName(m_nameField->text());
        // setName first, then markStored with the saved form built from it, so the cut name is
        // what the session counts as stored.
        m_session.markStored(m_session.toSaved(m_services.clock->now()));
    }
    // Connected only after the check above, so the cut applied there is not written twice.
    connect(m_nameField, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_session.setName(name); });

    // The task is started and not awaited. It may change the shape later, once the devices are
    // loaded.
    if (const std::optional<QString> lastDeviceId = m_session.playerToCheckForShape())
        detectRound(*lastDeviceId);
}

PlaylistEditorScreen::~PlaylistEditorScreen()
{
    // The session may hold a board of thousands of documents, tens of milliseconds to free: it is
    // freed on a worker, once the rows that draw from it are gone.
    delete std::exchange(m_rowList, nullptr);
    freeOnWorker(std::move(m_session));
}

void PlaylistEditorScreen::buildLayout()
{
    const ColorScheme &scheme = appColorScheme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar's title place holds the name field.
    auto *bar = new AppBar(QString(), this);
    // The bar's own title is hidden. The name field is inserted at index 1 with stretch 1, so it
    // takes the width left between the bar's other items.
    bar->titleLabel()->hide();
    m_nameField = new QLineEdit(m_session.name(), bar);
    m_nameField->setObjectName(QStringLiteral("playlistNameField"));
    m_nameField->setPlaceholderText(QStringLiteral("Nom du programme"));
    m_nameField->setFrame(false);
    QFont nameFont = m_nameField->font();
    nameFont.setPixelSize(20);
    m_nameField->setFont(nameFont);
    // Assumes the bar's layout is a QHBoxLayout.
    static_cast<QHBoxLayout *>(bar->layout())->insertWidget(1, m_nameField, 1);
    m_saveButton = bar->addAction(QStringLiteral("save"), QStringLiteral("Enregistrer"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_saveButton, &QToolButton::clicked, this, [this] { saveLocally(); });
    connect(bar, &AppBar::backRequested, this, [this] { leave(); });
    layout->addWidget(bar);

    // addItem finds the scroll area again by this object name.
    auto *scroll = setUpVerticalScroll(new QScrollArea(this), QStringLiteral("editorScroll"));
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(4);

    m_loopSwitch =
        new SwitchRow(QStringLiteral("Lecture en boucle"), QString(), m_session.loops(), page);
    m_loopSwitch->setObjectName(QStringLiteral("loopSwitch"));
    connect(m_loopSwitch, &SwitchRow::toggled, this, [this](bool on) { m_session.setLoop(on); });
    column->addWidget(m_loopSwitch);

    m_overlayLine = new ClickableLine(page);
    m_overlayLine->setObjectName(QStringLiteral("overlayLine"));
    m_overlayLine->lineLayout()->addWidget(
        makeIconLabel(QStringLiteral("layers"), 24, scheme.onSurfaceVariant, m_overlayLine));
    // Only the summary label is kept. refresh() and editOverlay() rewrite its text.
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

    // Each editing action passes on the session's answer of whether anything changed, so an edit
    // that changes nothing does not redraw the rows. moveRow always redraws.
    EditorRowList::Actions actions;
    actions.moveRow = [this](int row, int delta) { moveRow(row, delta); };
    actions.pickPosition = [this](int row) { pickPosition(row); };
    actions.editItem = [this](int index) { editItem(index); };
    actions.deleteItem = [this](int index) { redrawIf(m_session.removeItem(index)); };
    actions.deleteItems = [this](int start, int count) {
        redrawIf(m_session.removeItems(start, count));
    };
    actions.setDuration = [this](int index, std::optional<int> seconds) {
        redrawIf(m_session.setDuration(index, seconds));
    };
    actions.setKeepAspect = [this](int index, bool keep) {
        redrawIf(m_session.setKeepAspect(index, keep));
    };
    actions.setTransition = [this](int index, const QString &transition) {
        redrawIf(m_session.setTransition(index, transition));
    };
    actions.setTrimmed = [this](int index, bool on) { redrawIf(m_session.setTrimmed(index, on)); };
    // The list reads the session directly and the clock for dated texts. The screen keeps no copy
    // of the items.
    m_rowList = new EditorRowList(m_session, *m_services.clock, scroll, std::move(actions), page);
    column->addWidget(m_rowList);

    m_emptyText = new QLabel(QStringLiteral("Ce programme est vide.\nAppuyez sur + pour ajouter "
                                            "des photos/vidéos (plusieurs à la fois), un texte ou "
                                            "une horloge."),
                             page);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setContentsMargins(24, 48, 24, 48);
    // Stretch 1 lets the empty text take the free height of a short page. The trailing stretch
    // takes it when the text is hidden.
    column->addWidget(m_emptyText, 1);
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    // Reserves the band the floating button sits in. The button itself is not in any layout.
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
    // The spinner is a child of the send button, so it moves with it. refreshBusy() places and
    // shows it only while sending.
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
    drawFocusRingOver(m_addButton, 16);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addItem(); });
    // Raised above the scroll area and the send bar, which were added before it. Its position is
    // set by hand.
    m_addButton->raise();
    placeAddButton();
}

void PlaylistEditorScreen::resizeEvent(QResizeEvent *event)
{
    // The button is outside the layouts, so each resize must place it again.
    QWidget::resizeEvent(event);
    placeAddButton();
}

void PlaylistEditorScreen::placeAddButton()
{
    // Returns early until both buttons exist.
    if (!m_addButton || !m_sendButton) return;
    // Example: window height 800, send bar hint 60, button 56: y = 800 − 60 − 56 − 16 = 668, and x
    // is 24 pixels in from the right edge.
    const int bottomBar = m_sendButton->parentWidget()->sizeHint().height();
    m_addButton->move(width() - m_addButton->width() - 24,
                      height() - bottomBar - m_addButton->height() - kAddButtonBelow);
    m_addButton->raise();
}

// Examples: enabled, logo, no clock, ticker gives "logo, pas d'heure, bandeau actu". Disabled
// without ticker gives "logo+heure désactivés, pas de bandeau". The ticker part is always there,
// being independent of the overlay.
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
    // The overlay line is hidden for a round screen. The session still keeps the overlay.
    m_overlayLine->setVisible(!m_session.isRound());
    m_overlaySummary->setText(overlaySummary(m_session.overlay()));

    // The drawing has no setter for its shape: a new one replaces it.
    delete m_shapeDrawing;
    m_shapeDrawing =
        new ScreenTypeSchematic(m_session.isRound() ? ScreenType::round : ScreenType::landscape, 26,
                                std::nullopt, m_shapeLine);
    m_shapeDrawing->setObjectName(QStringLiteral("shapeSchematic"));
    m_shapeDrawing->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Index 0 puts the drawing before the title and subtitle.
    m_shapeLine->lineLayout()->insertWidget(0, m_shapeDrawing);
    m_shapeTitle->setText(shapeTitle(m_session.isRound()));
    m_shapeSubtitle->setText(shapeSubtitle(m_session.isRound()));

    m_roundBand->setVisible(m_session.isRound());
    refreshRows();
    refreshBusy();
}

void PlaylistEditorScreen::refreshBusy()
{
    // Saving or sending disables every control that starts another action. isBusy() is also
    // checked inside those actions.
    const bool busy = isBusy();
    m_saveButton->setEnabled(!busy);
    m_overlayLine->setEnabled(!busy);
    m_shapeLine->setEnabled(!busy);
    m_addButton->setEnabled(!busy);
    m_sendButton->setEnabled(!busy);
    m_sendButton->setIcon(
        m_sending ? QIcon() : materialIcon(QStringLiteral("send"), appColorScheme().onPrimary, 20));
    if (m_sending) {
        // Placed 16 pixels in and centred vertically, e.g. a 40-pixel button and an 18-pixel
        // spinner give y = 11.
        m_sendSpinner->move(16, (m_sendButton->height() - m_sendSpinner->sizeHint().height()) / 2);
    }
    m_sendSpinner->setVisible(m_sending);
}

void PlaylistEditorScreen::refreshRows()
{
    m_emptyText->setVisible(m_session.items().isEmpty());
    m_rowList->refresh();
}

void PlaylistEditorScreen::redrawIf(bool changed)
{
    // Skips the list's refresh when the session reports no change.
    if (changed) refreshRows();
}

QStringList PlaylistEditorScreen::shownRowKeys() const
{
    return m_rowList->keys();
}

QWidget *PlaylistEditorScreen::rowWidget(const QString &key) const
{
    return m_rowList->rowWidget(key);
}

void PlaylistEditorScreen::moveRow(int row, int delta)
{
    m_session.moveRow(row, delta);
    refreshRows();
}

void PlaylistEditorScreen::moveRowTo(int from, int to)
{
    m_session.moveRowTo(from, to);
    refreshRows();
}

QCoro::Task<> PlaylistEditorScreen::pickPosition(int row)
{
    // row counts in the rows from buildRows, not in item indices. An index outside them ends the
    // task without a sheet.
    const QList<PlaylistItem> &items = m_session.items();
    const QList<PlaylistRow> rows = buildRows(items);
    if (row < 0 || row >= rows.size()) co_return;
    QPointer<PlaylistEditorScreen> self(this);

    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(QStringLiteral("positionSheet"));
    QLabel *title = sheet->addTitle(QStringLiteral("Déplacer « ") + rowLabel(rows.at(row), items) +
                                    QStringLiteral(" »"));
    title->setObjectName(QStringLiteral("positionTitle"));
    title->setTextFormat(Qt::PlainText);
    QLabel *help =
        makeSecondaryLabel(QStringLiteral("Touchez la place où le mettre."), sheet->body());
    help->setObjectName(QStringLiteral("positionHelp"));
    sheet->contentLayout()->addWidget(help);

    // Lives in the coroutine frame, which stays alive while run() is awaited. The click handlers
    // write it by reference.
    std::optional<int> chosen;
    for (int r = 0; r < rows.size(); ++r) {
        auto *line = new ClickableLine(sheet->body());
        line->setObjectName(QStringLiteral("positionLine%1").arg(r));
        QLabel *number = makeNumberAvatar(r + 1, line);
        number->setObjectName(QStringLiteral("positionNumber"));
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->lineLayout()->addWidget(number);
        auto *label = new ElidedLabel(rowLabel(rows.at(r), items), line);
        label->setObjectName(QStringLiteral("positionLabel"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->lineLayout()->addWidget(label, 1);
        const QString where = r == row  ? QStringLiteral("ici")
                              : r < row ? QStringLiteral("mettre ici ↑")
                                        : QStringLiteral("mettre ici ↓");
        line->lineLayout()->addWidget(plainLabel(where, line, "positionAction"));
        line->setEnabled(r != row);
        // The sheet is the connection's context, so the handler goes with the sheet and never
        // writes chosen after the frame has moved on.
        connect(line, &QAbstractButton::clicked, sheet, [sheet, &chosen, r] {
            chosen = r;
            sheet->accept();
        });
        sheet->contentLayout()->addWidget(line);
    }
    if (QWidget *window = this->window()) {
        // Example: a 700-pixel window gives 0.8 × 700 − 48 = 512. The floor of 120 keeps a tiny
        // window usable.
        sheet->scrollArea()->setMaximumHeight(
            qMax(120, qRound(window->height() * kPositionSheetHeightRatio) - 48));
    }

    const int result = co_await sheet->run();
    // An acceptance without a line pressed leaves chosen empty and moves nothing.
    if (!stillShown(self) || result != OverlayDialog::Accepted || !chosen) co_return;
    moveRowTo(row, *chosen);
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
        if (option.round == m_session.isRound()) {
            QLabel *check =
                makeIconLabel(QStringLiteral("check_circle"), 24, QColor(0x2e, 0x7d, 0x32), line);
            check->setObjectName(QStringLiteral("shapeCheck"));
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->lineLayout()->addWidget(check);
        }
        // As in pickPosition, the dialog is the context of the handler that writes chosen in the
        // frame.
        connect(line, &QAbstractButton::clicked, dialog, [dialog, &chosen, round = option.round] {
            chosen = round;
            dialog->accept();
        });
        dialog->bodyLayout()->addWidget(line);
    }

    const int result = co_await dialog->run();
    // Choosing the current shape again changes nothing and skips the refresh.
    if (!stillShown(self) || result != OverlayDialog::Accepted || !chosen ||
        *chosen == m_session.isRound())
        co_return;
    m_session.setRound(*chosen);
    refresh();
    // Unfit items are counted only after switching to round. Going back to rectangular shows no
    // message.
    if (!m_session.isRound()) co_return;
    const int unfit = m_session.unfitForRound();
    if (unfit > 0) showSnackBar(this, unfitMessage(unfit));
}

QCoro::Task<> PlaylistEditorScreen::editOverlay()
{
    QPointer<PlaylistEditorScreen> self(this);
    const std::optional<ProgramOverlay> edited =
        co_await OverlaySettingsSheet::show(this, m_services, m_session.overlay());
    // The overlay changes only on confirmation. Only the summary depends on it, so the full
    // refresh() is not needed.
    if (!stillShown(self) || !edited) co_return;
    m_session.setOverlay(*edited);
    m_overlaySummary->setText(overlaySummary(m_session.overlay()));
}

QCoro::Task<> PlaylistEditorScreen::addItem()
{
    // Busy means a save or send is running, during which the add button is also disabled.
    if (isBusy()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    const QList<PlaylistItem> added =
        co_await ItemDispatch::add(this, m_services, m_dialogs, m_session.isRound());
    if (!stillShown(self) || added.isEmpty()) co_return;
    m_session.addItems(added);
    refreshRows();
    // The new items go at the end, maybe below the fold: the list shows its end, now and once it
    // has grown with them.
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("editorScroll"));
    QScrollBar *bar = scroll->verticalScrollBar();
    const auto showEnd = [bar] { bar->setValue(bar->maximum()); };
    showEnd();
    // The list's new height reaches the page's layout only at its next pass: told now, so that
    // the page's size hint below is already the new one.
    m_rowList->updateGeometry();
    // If the page already fits its new content, the range may not change, so the one-shot
    // connection is only made when the page is about to grow.
    if (scroll->widget()->sizeHint().height() > scroll->widget()->height())
        connect(bar, &QScrollBar::rangeChanged, this, showEnd, Qt::SingleShotConnection);
}

QCoro::Task<> PlaylistEditorScreen::editItem(int index)
{
    // One dialog at a time: a second press while the first item is copied or its dialog open does
    // nothing. Once the dialog answered, another item may be opened while this one's tile is read.
    if (m_editing || index < 0 || index >= m_session.items().size()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    const QString id = m_session.items().at(index).id;
    std::optional<PlaylistItem> edited;
    {
        m_editing = true;
        // The guard clears the flag however the block ends, by answer or by exception, and only if
        // the screen still exists.
        const auto editing = qScopeGuard([self] {
            if (self) self->m_editing = false;
        });
        // The dialog gets its copy of the item from a worker thread: the items are shared with it.
        QCoro::Task<std::optional<PlaylistItem>> dialog =
            ItemDispatch::editCopyOf(this, m_dialogs, m_session.items(), index);
        edited = co_await std::move(dialog);
    }
    if (!stillShown(self) || !edited) co_return;
    // The list stayed in reach while the item was copied: the item is looked for by its id, and
    // the answer for one removed meanwhile is dropped.
    const QList<PlaylistItem> &items = m_session.items();
    // Example: editing index 3 while the item at 1 was removed: index 3 now holds another id, so
    // the item is found by id at 2.
    int at = index;
    if (at >= items.size() || items.at(at).id != id) {
        const auto found = std::find_if(items.cbegin(), items.cend(),
                                        [&id](const PlaylistItem &item) { return item.id == id; });
        if (found == items.cend()) {
            // The answer for a removed item is dropped, and its data is freed on a worker like the
            // others.
            freeOnWorker(std::move(edited));
            co_return;
        }
        at = int(found - items.cbegin());
    }
    // The replaced item may be a board of thousands of records: freed on a worker thread.
    const quint64 replacedStamp = m_session.itemStamp(at);
    QList<PlaylistItem> before = m_session.items();
    m_session.replaceItem(at, id, std::move(*edited));
    freeOnWorker(std::move(before));

    // What the tile shows of the item is read on a worker thread, from the items shared with it:
    // a board's summary counts thousands of documents. Until then a row made meanwhile (the list
    // scrolled) shows what it showed before rather than reading the item here; the rows are drawn
    // again once it is read.
    const quint64 stamp = m_session.itemStamp(at);
    m_rowList->lendFace(replacedStamp, stamp);
    const bool round = m_session.isRound();
    // Round, trim and today are taken once, and the same values go to the worker and to knowFace,
    // so the face is recorded with the state it was read under.
    const bool trim = m_session.isTrimmed(id);
    const QDate today = m_services.clock->now().date();
    WorkerJob<ItemTileFace> reading = onWorker(
        [](const QList<PlaylistItem> &shown, int row, bool isRound, bool isTrimmed,
           const QDate &day) { return ItemTileFace::of(shown.at(row), isRound, isTrimmed, day); },
        m_session.items(), at, round, trim, today);
    ItemTileFace face = co_await reading;
    if (!stillShown(self)) co_return;
    // Recorded only if the screen is still shown. refreshRows() then draws the rows with the new
    // face.
    m_rowList->knowFace(stamp, std::move(face), round, trim, today);
    refreshRows();
}

QCoro::Task<> PlaylistEditorScreen::detectRound(QString lastDeviceId)
{
    QPointer<PlaylistEditorScreen> self(this);
    QList<Device> devices;
    try {
        // A failed load leaves the list empty, and takeShapeFrom decides from that.
        devices = co_await m_services.store.loadDevices();
    } catch (const std::exception &) {
        // The shape stays as stored: a lookup that fails is not worth a message.
    }
    if (!stillShown(self)) co_return;
    // The screen is redrawn only when the session reports that the shape changed.
    if (m_session.takeShapeFrom(devices, lastDeviceId)) refresh();
}

SavedPlaylist PlaylistEditorScreen::buildSavedPlaylist() const
{
    return m_session.toSaved(m_services.clock->now());
}

QCoro::Task<> PlaylistEditorScreen::saveLocally()
{
    if (isBusy()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    // Pressed from the keyboard, the save icon gets the focus back: turned off meanwhile, it had
    // handed it to the back arrow, which the next Space would press.
    PressedFocus pressed;
    pressed.disable(this, [this] {
        m_saving = true;
        refreshBusy();
    });
    const SavedPlaylist saved = buildSavedPlaylist();
    // Returns the store's French reason on a UserError; any other exception ends this task.
    const QString failure = co_await failureOf(m_services.store.upsertPlaylist(saved));
    // Marking as stored needs only the screen object, so a finished write is recorded even if the
    // screen is no longer shown. The buttons and messages below need it shown.
    if (!self) co_return;
    // Whatever markStored hands back is freed on a worker thread.
    if (failure.isNull()) freeOnWorker(m_session.markStored(saved));
    if (!stillShown(self)) co_return;
    m_saving = false;
    refreshBusy();
    pressed.restore();
    // Told only once the store has it: a failure must not read as a save.
    if (failure.isNull()) {
        showSnackBar(this, QStringLiteral("Programme enregistré."));
    } else {
        co_await showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
    }
}

QCoro::Task<std::optional<Device>> PlaylistEditorScreen::resolveTargetDevice()
{
    // A programme opened for a given player goes to it without asking. Otherwise the user picks a
    // known device, or nothing when the picker is dismissed.
    if (m_session.target()) co_return m_session.target();
    co_return co_await pickKnownDevice(this, m_services.store, QStringLiteral("Envoi impossible"));
}

QCoro::Task<> PlaylistEditorScreen::send()
{
    if (isBusy()) co_return;
    QPointer<PlaylistEditorScreen> self(this);
    // Nothing is stored or asked when the session cannot be sent.
    if (!m_session.canSend()) {
        showSnackBar(this, QStringLiteral("Ajoutez au moins un élément avant d'envoyer."));
        co_return;
    }
    const std::optional<Device> target = co_await resolveTargetDevice();
    if (!stillShown(self) || !target) co_return;

    // Stored before anything is asked, so the programme is kept whatever the send becomes.
    const SavedPlaylist saved = buildSavedPlaylist();
    const QString failure = co_await failureOf(m_services.store.upsertPlaylist(saved));
    if (!self) co_return;
    if (failure.isNull()) freeOnWorker(m_session.markStored(saved));
    if (!stillShown(self)) co_return;
    // A failed save stops the send, after the alert is shown.
    if (!failure.isNull()) {
        co_await showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
        co_return;
    }

    const Device device = *target;
    ProgrammeSendOptions options;
    options.recordRoundScreen = true;
    // The spinner and busy state start only when sendProgramme begins an attempt, not during its
    // earlier steps. self is captured rather than this, and checked because the callback may come
    // after the screen is gone.
    options.onAttemptStarting = [self] {
        if (!stillShown(self)) return;
        self->m_sending = true;
        self->refreshBusy();
    };
    const ProgrammeSendResult result =
        co_await sendProgramme(this, *m_api, m_services, saved, device, std::move(options));
    if (!stillShown(self)) co_return;
    // Cleared after every outcome, so the controls come back whether the send failed or was
    // dropped.
    m_sending = false;
    refreshBusy();
    if (result.outcome == SendOutcome::sent) {
        showSnackBar(this,
                     QStringLiteral("Programme envoyé à « ") + device.name + QStringLiteral(" »."));
        // Leaving goes through leave(), so it still asks if changes were made after the save
        // above.
        leave();
    }
}

bool PlaylistEditorScreen::hasUnsavedChanges() const
{
    return m_session.hasUnsavedChanges();
}

bool PlaylistEditorScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The first focus-in on the field ends the hand-off: focusing the screen afterwards no longer
    // goes to the name field.
    if (watched == m_nameField && event->type() == QEvent::FocusIn) {
        m_nameField->removeEventFilter(this);
        setFocusProxy(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

void PlaylistEditorScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The back keys and the mouse's back button ask too, as the arrow does.
    if (ScreenStack *stack = ScreenStack::of(this)) {
        // Registered on every show with a guarded pointer, so the handler does nothing once the
        // screen is destroyed.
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
        // The flag is cleared only while the screen exists. It then leaves only if still shown and
        // the user agreed.
        if (!self) co_return;
        m_asking = false;
        if (!stillShown(self) || !leaving) co_return;
    }
    // Without a screen stack, nothing is popped.
    if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
}

void PlaylistEditorScreen::serve(DialogRegistry &dialogs, AppServices &services)
{
    AppServices *owner = &services;
    // The registry entry keeps pointers to the services and to the registry it is called with, and
    // copies the playlist and device into the builder, which constructs the screen when
    // pushBuiltScreen calls it.
    dialogs.programmeEditor = [owner](QWidget *context, DialogRegistry *opens,
                                      std::optional<SavedPlaylist> playlist,
                                      std::optional<Device> device) {
        return pushBuiltScreen(context, [owner, opens, playlist, device] {
            return new PlaylistEditorScreen(*owner, *opens, playlist, device);
        });
    };
}

} // namespace vp
