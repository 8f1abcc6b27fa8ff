/*
 * Runs the Canva item dialog: it follows the account link through its phases, lists the account's
 * designs into a lazily built grid, and edits how the chosen design is shown. CanvaLinking drives
 * the link and emits changed. Each change re-runs render(), which discards the body and tail
 * widgets placed around the grid and rebuilds them for the current phase. The search and duration
 * fields survive these rebuilds because they are detached first. Designs come from
 * CanvaDesignListing into m_list, and RowModel and RowWidgets turn that list into rows for a
 * LazyColumn whose column count follows the scroll area's width. The chosen design and its options
 * live in m_settings, which build() writes into the item's JSON along with the link id.
 */
#include "ui/item_dialogs/social/canva_dialog_state.h"

#include "models/item_kind.h"
#include "models/modules/service_item.h"
#include "platform/clock.h"
#include "services/accounts/canva_design_listing.h"
#include "services/accounts/canva_linking.h"
#include "services/http/unsplash_client.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/slides/photo_thumbnails.h"
#include "ui/item_dialogs/social/canva_design_card.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "utils/french_number.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vp {

namespace {

// A wrapping plain-text label, so text that comes from the account or the service is never read as
// markup.
QLabel *plainLine(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

// "<lead><b>title</b>": the title comes from the account, so it is escaped.
QLabel *chosenLine(const QString &lead, const QString &title, QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    const QString shown = shownName(title);
    label->setText(lead.toHtmlEscaped() + QStringLiteral("<b>") + shown.toHtmlEscaped() +
                   QStringLiteral("</b>"));
    // Screen readers get the same text without the bold tags.
    label->setAccessibleName(lead + shown);
    return label;
}

} // namespace

// The rows of the grid, each of as many cards as the grid has columns, the last one maybe short.
// A row is known by the designs it shows, so a page added keeps the rows already made and makes
// only those of the new cards in view.
class CanvaDialogState::RowModel : public LazyColumnModel
{
  public:
    // The model is a child of the state, so it lives exactly as long as the dialog's state does.
    explicit RowModel(CanvaDialogState &state) : LazyColumnModel(&state), m_state(state) {}

    // The designs held or the number of columns changed.
    void showAll() { emit reset(); }

    // Rows depend on both the designs held and m_columns, so a change to either must go through
    // showAll.
    int count() const override { return int(m_state.m_list.rowCount(m_state.m_columns)); }
    QString key(int row) const override { return m_state.m_list.rowKey(row, m_state.m_columns); }

  private:
    CanvaDialogState &m_state;
};

// A row of cards, as tall as a card.
class CanvaDialogState::RowWidgets : public LazyRowWidgets
{
  public:
    explicit RowWidgets(CanvaDialogState &state) : m_state(state) {}

    // Every row reports the fixed card height, whatever its index or the width it is given.
    int sizeHint(int, int) override { return CanvaDesignCard::height; }
    QWidget *make(int row, QWidget *parent) override { return m_state.makeRow(row, parent); }
    // A row kept shows the same designs: its key says which.
    bool reuse(int, QWidget *) override { return true; }

  private:
    CanvaDialogState &m_state;
};

CanvaDialogState::CanvaDialogState(ItemDialog *dialog, CanvaDialog::Options options,
                                   std::optional<PlaylistItem> initial)
    : QObject(dialog), m_dialog(dialog), m_options(std::move(options)),
      m_initial(std::move(initial)),
      m_cfg(m_initial ? ServiceItem::serviceConfig(*m_initial) : Json::object()),
      m_settings(CanvaSettings::read(m_cfg))
{
    // The thumbnail cache gets a client only when a factory was given; otherwise it is handed a
    // null client.
    m_thumbnails = new PhotoThumbnails(
        std::shared_ptr<UnsplashClient>(m_options.pictures ? m_options.pictures() : nullptr), 3,
        this);
    // A stored duration is put in the field only for a video item, because the duration field
    // appears only among the video options.
    if (m_initial && m_settings.video() && m_initial->durationSec)
        m_durationText = QString::number(*m_initial->durationSec);
    m_dialog->saveButton()->setText(m_initial ? QStringLiteral("Enregistrer")
                                              : QStringLiteral("Ajouter au programme"));
    // The frame (title badge, message, search, duration field and grid) must exist before the
    // linking object is made, since its changed signal calls render(), and render() uses all of
    // these widgets.
    buildFrame();

    AccountLinking::Options accounts = m_options.accounts;
    QPointer<ItemDialog> shown(m_dialog);
    // Lets the linking flow ask whether the dialog is still on screen. The QPointer becomes null
    // once the dialog is destroyed.
    accounts.stillWanted = [shown] { return stillShown(shown); };
    // The callback given to CanvaLinking loads a fresh first page of designs, because more is
    // false.
    m_linking = new CanvaLinking(
        std::move(accounts), [this] { loadDesigns(false); }, this);
    connect(m_linking, &AccountLinking::changed, this, [this] { render(); });
    m_dialog->setValidity([this] { return canSave(); });
    m_dialog->setBuild([this] { return build(); });
    render();
}

bool CanvaDialogState::canSave() const
{
    // An edited item whose stored settings already hold a connection counts as linked even while
    // this session is not connected. Its options can then be saved without linking again.
    const bool linked = m_linking->connection() || CanvaSettings::hasConnection(m_cfg);
    return m_settings.design.has_value() && linked;
}

PlaylistItem CanvaDialogState::build() const
{
    std::optional<QString> connectionId;
    // Left empty when no account is linked now, so toJson receives no new connection id.
    if (m_linking->connection()) connectionId = m_linking->connection()->id;
    std::optional<qint64> syncNow;
    // Recorded only when the box was ticked, as the clock's current time in milliseconds since the
    // epoch.
    if (m_syncNow) syncNow = m_options.accounts.clock->now().toMSecsSinceEpoch();
    // m_picked tells toJson whether a design was chosen during this session.
    const Json settings = m_settings.toJson(m_cfg, m_picked, connectionId, syncNow);
    // The item's duration is derived by the settings from the text typed in the duration field.
    return serviceModuleItem(m_options.keys, settings, m_settings.itemDuration(m_durationText),
                             m_initial, rawTypeOf(KindId::canva));
}

void CanvaDialogState::buildFrame()
{
    QVBoxLayout *column = m_dialog->column();
    // When the dialog has a title label, the label is moved into a row behind a gradient badge, at
    // the same place in the column. Without a title label, no badge is added.
    if (auto *title = m_dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))) {
        auto *row = new QWidget(m_dialog->body());
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *badge = new QLabel(row);
        badge->setObjectName(QStringLiteral("canvaBadge"));
        badge->setFixedSize(32, 32);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(materialIcon(QStringLiteral("palette"), Qt::white, 20).pixmap(20, 20));
        badge->setStyleSheet(QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #00C4CC, stop:1 "
            "#7D2AE8); border-radius: 8px;"));
        const int index = column->indexOf(title);
        column->removeWidget(title);
        title->setParent(row);
        rowLayout->addWidget(badge);
        rowLayout->addWidget(title, 1);
        // indexOf returns -1 if the title was not in the column; clamping to 0 keeps the insertion
        // position valid.
        column->insertWidget(std::max(0, index), row);
    }
    m_message = plainLine(QString(), m_dialog->body(), QStringLiteral("canvaMessage"));
    // Styled as an error box; render() hides it whenever the link reports no error.
    m_message->setStyleSheet(QStringLiteral("background: #FDECEA; color: %1; padding: 8px; "
                                            "border-radius: 8px;")
                                 .arg(appColorScheme().error.name()));
    column->addWidget(m_message);

    m_search = new QLineEdit(m_dialog->body());
    m_search->setObjectName(QStringLiteral("canvaSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher dans mes designs…"));
    m_search->addAction(materialIcon(QStringLiteral("search"), Qt::gray, 18),
                        QLineEdit::LeadingPosition);
    QAction *refresh = m_search->addAction(materialIcon(QStringLiteral("refresh"), Qt::gray, 18),
                                           QLineEdit::TrailingPosition);
    refresh->setObjectName(QStringLiteral("canvaRefresh"));
    refresh->setToolTip(QStringLiteral("Actualiser"));
    // Refresh reloads the first page using the current search text.
    connect(refresh, &QAction::triggered, this, [this] { loadDesigns(false); });
    // From the event loop: the field is drawn again by the search, and the key that started
    // it must not reach the dialog's buttons meanwhile.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { QTimer::singleShot(0, this, [this] { loadDesigns(false); }); });

    // Seeded from m_durationText so that a stored video duration appears. Each edit flows back
    // into m_durationText, which build() reads even after the field is detached.
    m_duration = new QLineEdit(m_durationText, m_dialog->body());
    m_duration->setObjectName(QStringLiteral("canvaDuration"));
    // Only whole numbers from 0 to 999999 are accepted, though the field can still be left empty.
    m_duration->setValidator(new QIntValidator(0, 999999, m_duration));
    m_duration->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_duration, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_durationText = text; });

    // Only the rows of cards in view and a screenful around them exist: an account of ten
    // thousand designs opens and pages as fast as one of fifty.
    m_grid = new LazyColumn(m_dialog->scrollArea(), m_dialog->body(), CanvaDesignCard::spacing);
    m_grid->setObjectName(QStringLiteral("canvaGrid"));
    // Hidden until render() finds the account connected.
    m_grid->hide();
    m_rows = new RowModel(*this);
    // The grid takes ownership of the row factory through the unique_ptr.
    m_grid->setModel(m_rows, std::make_unique<RowWidgets>(*this));
    column->addWidget(m_grid);

    // The dialog asks for its full width but may be narrower than that in a small window:
    // the grid then shows fewer columns instead of cards cut on the right.
    column->addSpacerItem(new QSpacerItem(CanvaDialog::kMaxWidth - 40, 0, QSizePolicy::Preferred,
                                          QSizePolicy::Fixed));
    // Kept here: the filter also sees the events of the dialog's teardown.
    m_scroll = m_dialog->scrollArea();
    // Each resize of the scroll area calls placeCards, which recomputes the column count.
    m_scroll->installEventFilter(this);
}

bool CanvaDialogState::eventFilter(QObject *watched, QEvent *event)
{
    // The filter never consumes the event, so the scroll area still handles its own resize.
    if (watched == m_scroll && event->type() == QEvent::Resize) placeCards();
    return QObject::eventFilter(watched, event);
}

int CanvaDialogState::columnsForWidth() const
{
    // The scrollbar's hinted width is subtracted whether or not the bar is shown, so the bar
    // appearing does not change the count. With 765 pixels left, 765 / 220 gives 3 columns, and
    // the result is kept between 2 and 4.
    const int width = m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width();
    return std::clamp(width / CanvaDesignCard::width, 2, 4);
}

void CanvaDialogState::placeCards()
{
    const int columns = columnsForWidth();
    // When the count is unchanged, the rows are left alone, so ordinary resizes rebuild nothing.
    if (columns == m_columns) return;
    m_columns = columns;
    m_rows->showAll();
}

QWidget *CanvaDialogState::makeRow(int row, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(CanvaDesignCard::spacing);
    // first and end bound this row's designs in m_list at the current column count.
    const qsizetype first = m_list.rowStart(row, m_columns);
    const qsizetype end = first + m_list.rowLength(row, m_columns);
    for (qsizetype index = first; index < end; ++index) {
        const CanvaDesign &design = m_list.designs().at(index);
        auto *card = new CanvaDesignCard(design, m_thumbnails, line);
        // Each new card takes its mark from the settings, so rows made after a selection show it
        // too.
        card->setChosen(m_settings.design == design.id);
        // The design is captured by value, so the handler keeps working after m_list is cleared or
        // refilled.
        connect(card, &QAbstractButton::clicked, this, [this, design] { select(design); });
        layout->addWidget(card);
    }
    // The stretch keeps a short last row aligned left, with its cards at their fixed width.
    layout->addStretch();
    return line;
}

// render() deletes the old body, which may be the parent of the search and duration fields. Moving
// those fields back to the dialog body and hiding them first keeps them, and their text, alive
// across the rebuild.
void CanvaDialogState::detachLasting()
{
    for (QWidget *lasting :
         {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_duration)}) {
        lasting->hide();
        lasting->setParent(m_dialog->body());
    }
}

void CanvaDialogState::replaceBody(QWidget *body, QWidget *tail)
{
    QVBoxLayout *column = m_dialog->column();
    // The old body and tail leave the layout and hide at once, but are deleted later. This matters
    // because render() can be called from a click handler of a chip inside them.
    for (QWidget *old : {m_body, m_tail}) {
        if (!old) continue;
        column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_body = body;
    m_tail = tail;
    // The body goes just above the grid and the tail just below it, so the grid keeps its place
    // between the two.
    column->insertWidget(column->indexOf(m_grid), body);
    body->show();
    if (tail) {
        column->insertWidget(column->indexOf(m_grid) + 1, tail);
        tail->show();
    }
}

void CanvaDialogState::render()
{
    // Any linking error is shown above the form; when there is none, the message is hidden.
    const std::optional<QString> &message = m_linking->error();
    m_message->setText(shownMessage(message.value_or(QString())));
    m_message->setVisible(message.has_value());
    // The field being typed in keeps the focus across the redraw.
    QWidget *typing = m_search->hasFocus()     ? static_cast<QWidget *>(m_search)
                      : m_duration->hasFocus() ? static_cast<QWidget *>(m_duration)
                                               : nullptr;
    // Must come before the old body is replaced, so that the lasting fields are not deleted with
    // it.
    detachLasting();
    auto *body = new QWidget(m_dialog->body());
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The loading and confirm phases both show only a spinner.
    switch (m_linking->phase()) {
    case AccountLinking::Phase::loading:
    case AccountLinking::Phase::confirm:
        body->setObjectName(QStringLiteral("canvaLoading"));
        layout->addWidget(new Spinner(32, 3, appColorScheme().primary, body), 0, Qt::AlignCenter);
        break;
    case AccountLinking::Phase::disconnected:
        body->setObjectName(QStringLiteral("canvaDisconnected"));
        renderDisconnected(body, layout);
        break;
    case AccountLinking::Phase::waiting:
        body->setObjectName(QStringLiteral("canvaWaiting"));
        renderWaiting(body, layout);
        break;
    case AccountLinking::Phase::connected:
        body->setObjectName(QStringLiteral("canvaConnected"));
        renderConnected(body, layout);
        break;
    }
    const bool connected = m_linking->phase() == AccountLinking::Phase::connected;
    // Only the connected phase has a tail below the grid, holding the more button, the chosen
    // design and the options.
    replaceBody(body, connected ? renderConnectedEnd() : nullptr);
    m_grid->setVisible(connected);
    // Focus is given back only if the field ended up visible in the new layout; in other phases it
    // stays hidden.
    if (typing && typing->isVisibleTo(m_dialog)) typing->setFocus();
    m_dialog->refresh();
}

void CanvaDialogState::renderDisconnected(QWidget *body, QVBoxLayout *layout)
{
    // The designs of an account no longer linked are not shown.
    clearDesigns();
    layout->addWidget(plainLine(
        QStringLiteral("Affichez vos designs Canva sur vos écrans. Quand vous les modifiez "
                       "dans Canva, les écrans se mettent à jour tout seuls (vérification "
                       "toutes les heures)."),
        body));
    auto *connect = new QPushButton(QStringLiteral("Connecter mon compte Canva"), body);
    connect->setObjectName(QStringLiteral("canvaConnect"));
    applyFilledButtonStyle(connect);
    // While a link is being made, the button is disabled and a small spinner is placed inside it.
    // The leading spaces in the text make room for the spinner.
    const bool busy = m_linking->busy();
    if (busy) {
        auto *spinner = new Spinner(16, 2, appColorScheme().onPrimary, connect);
        // Centres the spinner vertically. In a button whose hinted height is 36, a 16-pixel
        // spinner sits at (36 - 16) / 2 = 10.
        spinner->move(12, (connect->sizeHint().height() - 16) / 2);
        connect->setText(QStringLiteral("     Connecter mon compte Canva"));
    } else {
        connect->setIcon(materialIcon(QStringLiteral("link"), appColorScheme().onPrimary, 18));
    }
    connect->setEnabled(!busy);
    QObject::connect(connect, &QPushButton::clicked, this, [this] { m_linking->connectAccount(); });
    layout->addWidget(connect, 0, Qt::AlignLeft);
    QLabel *info = plainLine(
        QStringLiteral("Une seule fois sur cet appareil : le navigateur s’ouvre sur Canva, "
                       "vous vous connectez à votre compte Canva et vous autorisez « Vitrel "
                       "Pannex » à voir la liste de vos designs et à les exporter. Votre mot "
                       "de passe Canva n’est jamais saisi dans l’appli. Vous pouvez retirer "
                       "l’accès à tout moment."),
        body, QStringLiteral("canvaInfo"));
    info->setStyleSheet(QStringLiteral("background: %1; padding: 10px; border-radius: 8px;")
                            .arg(appColorScheme().surfaceContainer.name()));
    layout->addWidget(info);
    // An edited item keeps its chosen design and editable options visible even while unlinked; a
    // new item shows neither.
    if (m_settings.design) {
        layout->addWidget(chosenLine(QStringLiteral("Design de cet élément : "), m_settings.title,
                                     body, QStringLiteral("canvaChosen")));
        layout->addWidget(makeSecondaryLabel(
            QStringLiteral("Connectez le compte Canva pour en choisir un autre ; les réglages "
                           "ci-dessous restent modifiables."),
            body, 12));
        layout->addWidget(renderOptions(body));
    }
}

void CanvaDialogState::renderWaiting(QWidget *body, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new Spinner(20, 2, appColorScheme().primary, body));
    row->addWidget(plainLine(QStringLiteral("En attente de votre accord sur la page de "
                                            "Canva…"),
                             body, QStringLiteral("canvaWaitingText")),
                   1);
    layout->addLayout(row);
    layout->addWidget(makeSecondaryLabel(
        QStringLiteral("Dans le navigateur : connectez-vous à Canva, puis « Autoriser ». "
                       "Revenez ensuite ici."),
        body, 12));
    auto *buttons = new QHBoxLayout;
    auto *check = new QPushButton(QStringLiteral("J’ai autorisé : vérifier"), body);
    check->setObjectName(QStringLiteral("canvaCheck"));
    applyOutlinedButtonStyle(check);
    // Asks the linking flow to check whether the browser authorization has been granted.
    connect(check, &QPushButton::clicked, this, [this] { m_linking->checkPending(); });
    auto *abandon = new QPushButton(QStringLiteral("Abandonner"), body);
    abandon->setObjectName(QStringLiteral("canvaAbandon"));
    applyTextButtonStyle(abandon);
    connect(abandon, &QPushButton::clicked, this, [this] { m_linking->abandon(); });
    buttons->addWidget(check);
    buttons->addWidget(abandon);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CanvaDialogState::renderConnected(QWidget *body, QVBoxLayout *layout)
{
    auto *band = new QWidget(body);
    band->setObjectName(QStringLiteral("canvaBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#canvaBand { background: #E8F5E9; border-radius: 8px; }"));
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(
        makeIconLabel(QStringLiteral("check_circle"), 20, QColor(0x2E, 0x7D, 0x32), band));
    // The account name may be empty, in which case a generic connected line is shown.
    const QString name = m_linking->connection() ? m_linking->connection()->name : QString();
    bandLayout->addWidget(plainLine(name.isEmpty() ? QStringLiteral("Compte Canva connecté")
                                                   : QStringLiteral("Connecté : compte Canva « ") +
                                                         shownName(name) + QStringLiteral(" »"),
                                    band, QStringLiteral("canvaAccount")),
                          1);
    auto *disconnect = new QPushButton(QStringLiteral("Déconnecter"), band);
    disconnect->setObjectName(QStringLiteral("canvaDisconnect"));
    applyTextButtonStyle(disconnect);
    disconnect->setEnabled(!m_linking->busy());
    connect(disconnect, &QPushButton::clicked, this, [this] { askToDisconnect(); });
    bandLayout->addWidget(disconnect);
    layout->addWidget(band);

    // The lasting search field is adopted by this body for this render only.
    m_search->setParent(body);
    m_search->show();
    layout->addWidget(m_search);
    // The empty note appears only when no listing is running, so it does not flash before the
    // first page arrives.
    if (m_list.isEmpty() && !m_listing) {
        layout->addWidget(
            plainLine(QStringLiteral("Aucun design trouvé."), body, QStringLiteral("canvaNone")));
    }
}

QWidget *CanvaDialogState::renderConnectedEnd()
{
    auto *tail = new QWidget(m_dialog->body());
    tail->setObjectName(QStringLiteral("canvaConnectedEnd"));
    auto *layout = new QVBoxLayout(tail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QWidget *body = tail;
    // While a page is loading, a spinner takes the place of the more button. The button is offered
    // only when the list reports further pages.
    if (m_listing) {
        auto *spinner = new Spinner(24, 3, appColorScheme().primary, body);
        spinner->setObjectName(QStringLiteral("canvaListing"));
        layout->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_list.hasMore()) {
        auto *more = new QPushButton(QStringLiteral("Afficher plus"), body);
        more->setObjectName(QStringLiteral("canvaMore"));
        applyOutlinedButtonStyle(more);
        // Appends the next page rather than replacing the list.
        connect(more, &QPushButton::clicked, this, [this] { loadDesigns(true); });
        layout->addWidget(more, 0, Qt::AlignCenter);
    }
    // Shows the chosen design and its options below the grid, under a divider.
    if (m_settings.design) {
        auto *divider = new QFrame(body);
        divider->setFrameShape(QFrame::HLine);
        layout->addWidget(divider);
        layout->addWidget(chosenLine(QStringLiteral("Design choisi : "), m_settings.title, body,
                                     QStringLiteral("canvaChosen")));
        layout->addWidget(renderOptions(body));
    }
    return tail;
}

ChoiceChip *CanvaDialogState::chip(const QString &text, const QString &name, bool selected,
                                   QWidget *parent, std::function<void()> tapped)
{
    auto *chip = new ChoiceChip(text, QString(), parent);
    chip->setObjectName(name);
    chip->setSelected(selected);
    // Every chip applies its change and then re-renders, so the whole form, chip marks included,
    // is rebuilt from m_settings.
    connect(chip, &QPushButton::clicked, this, [this, tapped = std::move(tapped)] {
        tapped();
        render();
    });
    return chip;
}

// Returns the holder and passes its FlowLayout back through row for the caller to fill. row is
// overwritten on each call, so chips must be added before the next call.
QWidget *CanvaDialogState::chipRow(QWidget *parent, FlowLayout *&row)
{
    auto *holder = new QWidget(parent);
    row = new FlowLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    return holder;
}

QWidget *CanvaDialogState::renderOptions(QWidget *parent)
{
    auto *options = new QWidget(parent);
    options->setObjectName(QStringLiteral("canvaOptions"));
    auto *layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    FlowLayout *row = nullptr;

    layout->addWidget(makeSectionHeading(QStringLiteral("Afficher en"), options, 14));
    // Images is marked whenever the settings are not in video mode.
    QWidget *kinds = chipRow(options, row);
    row->addWidget(chip(QStringLiteral("Images (une par page)"), QStringLiteral("canvaImages"),
                        !m_settings.video(), kinds,
                        [this] { m_settings.kind = QStringLiteral("images"); }));
    row->addWidget(chip(QStringLiteral("Vidéo (MP4)"), QStringLiteral("canvaVideo"),
                        m_settings.video(), kinds,
                        [this] { m_settings.kind = QStringLiteral("video"); }));
    layout->addWidget(kinds);

    // The page choice appears only for designs of more than one page.
    if (m_settings.pageCount > 1) {
        layout->addWidget(makeSectionHeading(QStringLiteral("Pages"), options, 14));
        QWidget *choices = chipRow(options, row);
        row->addWidget(chip(QStringLiteral("Toutes (%1)").arg(frenchInteger(m_settings.pageCount)),
                            QStringLiteral("canvaAllPages"), !m_settings.pages, choices,
                            [this] { m_settings.pages.reset(); }));
        row->addWidget(chip(QStringLiteral("Choisir…"), QStringLiteral("canvaChoosePages"),
                            m_settings.pages.has_value(), choices,
                            [this] { m_settings.chooseEachPage(); }));
        layout->addWidget(choices);
        // With a page set, chips for pages 1 to at most kMaxPageChips let each page be toggled.
        // Pages beyond that limit get no chip.
        if (m_settings.pages) {
            QWidget *pages = chipRow(options, row);
            pages->setObjectName(QStringLiteral("canvaPageChips"));
            const long long shown =
                std::min<long long>(m_settings.pageCount, CanvaSettings::kMaxPageChips);
            for (long long page = 1; page <= shown; ++page) {
                row->addWidget(chip(QString::number(page), QStringLiteral("canvaPage_%1").arg(page),
                                    m_settings.pages->contains(page), pages,
                                    [this, page] { m_settings.togglePage(page); }));
            }
            layout->addWidget(pages);
        }
    }

    if (m_settings.video()) {
        layout->addWidget(makeSectionHeading(QStringLiteral("Format de la vidéo"), options, 14));
        QWidget *formats = chipRow(options, row);
        row->addWidget(chip(QStringLiteral("Paysage"), QStringLiteral("canvaLandscape"),
                            m_settings.orientation == QLatin1String("horizontal"), formats,
                            [this] { m_settings.orientation = QStringLiteral("horizontal"); }));
        row->addWidget(chip(QStringLiteral("Portrait"), QStringLiteral("canvaPortrait"),
                            m_settings.orientation == QLatin1String("vertical"), formats,
                            [this] { m_settings.orientation = QStringLiteral("vertical"); }));
        layout->addWidget(formats);
        // A warning appears when the settings find that the chosen orientation differs from the
        // design's.
        if (m_settings.orientationMismatch()) {
            QLabel *warning =
                plainLine(QStringLiteral("Le format choisi n’est pas celui du design."), options,
                          QStringLiteral("canvaFormatWarning"));
            warning->setStyleSheet(QStringLiteral("color: #EF6C00;"));
            layout->addWidget(warning);
        }
        layout->addWidget(plainLine(QStringLiteral("Durée d’affichage (secondes)"), options));
        // The lasting duration field is placed among the options only in video mode. In image mode
        // it stays detached and hidden.
        m_duration->setParent(options);
        m_duration->show();
        layout->addWidget(m_duration);
        layout->addWidget(makeSecondaryLabel(
            QStringLiteral("La vidéo repart au début si elle est plus courte."), options, 12));
    } else {
        layout->addWidget(makeSectionHeading(QStringLiteral("Durée par page"), options, 14));
        QWidget *seconds = chipRow(options, row);
        // Only these four per-page values are offered. A stored value outside them leaves no chip
        // selected.
        for (int value : {5, 10, 15, 30}) {
            row->addWidget(chip(QStringLiteral("%1 s").arg(value),
                                QStringLiteral("canvaPerPage_%1").arg(value),
                                m_settings.perPage == value, seconds,
                                [this, value] { m_settings.perPage = value; }));
        }
        layout->addWidget(seconds);
        // The item's total duration is computed by the settings from the per-page time and the
        // pages.
        layout->addWidget(
            plainLine(QStringLiteral("Durée de l’élément : %1 s").arg(m_settings.imagesSeconds()),
                      options, QStringLiteral("canvaItemDuration")));
    }

    auto *autoUpdate = new SwitchRow(QStringLiteral("Mise à jour automatique"),
                                     QStringLiteral("Vérifiée toutes les heures par les écrans."),
                                     m_settings.autoUpdate, options);
    autoUpdate->setObjectName(QStringLiteral("canvaAuto"));
    // The switch updates the setting without a re-render, since nothing else on the form depends
    // on it.
    connect(autoUpdate, &SwitchRow::toggled, this, [this](bool on) { m_settings.autoUpdate = on; });
    layout->addWidget(autoUpdate);
    // Sync now is offered only when editing an existing item.
    if (m_initial) {
        auto *sync = new QCheckBox(QStringLiteral("Synchroniser maintenant"), options);
        sync->setObjectName(QStringLiteral("canvaSyncNow"));
        sync->setChecked(m_syncNow);
        connect(sync, &QCheckBox::toggled, this, [this](bool on) { m_syncNow = on; });
        layout->addWidget(sync);
        layout->addWidget(makeSecondaryLabel(
            QStringLiteral("Les écrans vérifient le design dès que le programme est envoyé."),
            options, 12));
    }
    return options;
}

QCoro::Task<> CanvaDialogState::askToDisconnect()
{
    // The dialog may close while the confirmation is open; the QPointer lets the check after the
    // await detect that.
    QPointer<ItemDialog> dialog(m_dialog);
    const bool confirmed = co_await askConfirmation(
        m_dialog, QStringLiteral("Déconnecter Canva ?"),
        QStringLiteral("Les écrans garderont la dernière version des designs déjà envoyés, "
                       "mais ne seront plus mis à jour. Vous pourrez relier de nouveau votre "
                       "compte à tout moment."),
        QStringLiteral("Déconnecter"));
    // Stops if the dialog is gone, the user declined, or the link disappeared in the meantime.
    if (!stillShown(dialog) || !confirmed || !m_linking->connection()) co_return;
    co_await m_linking->disconnect();
}

void CanvaDialogState::clearDesigns()
{
    // Rows are reset only when clear reports that designs were actually removed.
    if (m_list.clear()) m_rows->showAll();
}

void CanvaDialogState::select(const CanvaDesign &design)
{
    m_settings.select(design);
    // Marks that a design was picked in this session, which build() passes on to toJson.
    m_picked = true;
    // Only the cards made are marked; the others are made with their mark.
    for (QAbstractButton *button : m_grid->findChildren<QAbstractButton *>()) {
        // Other buttons inside the grid are skipped by the cast.
        if (auto *card = dynamic_cast<CanvaDesignCard *>(button))
            card->setChosen(card->id() == design.id);
    }
    // Re-renders so that the tail shows the newly chosen design and its options.
    render();
}

QCoro::Task<> CanvaDialogState::loadDesigns(bool more)
{
    // Nothing happens without a link, and a request made while another runs is dropped, so pages
    // cannot interleave.
    if (!m_linking->connection() || m_listing) co_return;
    QPointer<ItemDialog> dialog(m_dialog);
    ConnectionStore &store = *m_options.accounts.store;
    // The connection is copied before the await, so a later change to the link does not alter the
    // request in flight.
    const CanvaConnection connection = *m_linking->connection();
    // m_list chooses the continuation from more: a further page continues where the list stopped,
    // a fresh listing starts over.
    const QString continuation = m_list.continuationFor(more);
    // The search text is taken at the start; typing during the request does not affect it.
    const QString search = m_search->text();
    // Set before the await, so any render in the meantime shows the spinner and further calls
    // return early.
    m_listing = true;
    // Clears any earlier error before asking again.
    m_linking->setMessage(std::nullopt);
    QCoro::Task<CanvaListing> asking =
        CanvaDesignListing::ask(m_linking->api(), store, connection, continuation, search);
    const CanvaListing listing = co_await std::move(asking);
    // If the dialog closed during the request, the coroutine returns without touching any member.
    if (!stillShown(dialog)) co_return;
    m_listing = false;
    // A failed listing keeps the list as it was; a link the service no longer holds is already
    // erased.
    switch (listing.kind) {
    case CanvaListing::Kind::listed:
        // A fresh listing replaces the designs, while a further page is appended to them.
        if (!more) clearDesigns();
        m_list.take(listing.designs, listing.continuation, more);
        // Resets the rows for the new designs before the tail is rebuilt.
        m_rows->showAll();
        render();
        break;
    case CanvaListing::Kind::failed:
        // The failure text is shown in the message box above the form.
        m_linking->setMessage(listing.text);
        break;
    case CanvaListing::Kind::unlinked:
        // The link is dropped with the service's text, which moves the dialog back to the
        // disconnected phase.
        m_linking->forget(listing.text);
        break;
    }
}

} // namespace vp
