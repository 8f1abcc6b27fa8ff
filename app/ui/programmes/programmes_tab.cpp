/*
 * Implements the Programmes tab. It has a stacked body that switches between a loading spinner, an
 * empty message and a lazy list of ProgrammeCard widgets, with import, social and new-programme
 * buttons around it. Every read of the store goes through showRead, which numbers the reads so
 * that only the last one started replaces m_programmes, the list that RowModel and Cards both
 * read. A card's tap opens an action sheet, and the chosen action runs as a coroutine. Most
 * actions first fetch the whole playlist through loadWhole, then change the store and call load()
 * to read the list again. Each coroutine keeps a QPointer to the tab and checks it after each
 * await before using members.
 */
#include "ui/programmes/programmes_tab.h"

#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/shell/dialog_registry.h"

#include "app_services.h"
#include "models/programme_duplicate.h"
#include "platform/worker_job.h"
#include "services/accounts/social_offer.h"
#include "services/players/device_api.h"
#include "services/storage/program_transfer.h"
#include "ui/kit/action_sheet.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/busy_dialog.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/lazy_row_widgets.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/spinner.h"
#include "ui/programmes/programme_card.h"
#include "ui/sending/device_picker_sheet.h"
#include "ui/sending/programme_send.h"
#include "utils/french_number.h"
#include "utils/user_error.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <utility>

namespace vp {

namespace {

// Bottom margin of the list, so its last card can scroll out from under the footer button.
constexpr int kUnderFloatingButton = 88;
// A read of the programme that an action needs is shown once it takes longer than this.
constexpr int kLoadShownAfterMs = 300;

// The file-chooser filter for programme files, built from the transfer extension and shared by
// import and export.
QList<FileTypeFilter> programmeFilter()
{
    return {FileTypeFilter{QStringLiteral("Programme"), {ProgramTransfer::fileExtension()}}};
}

// The rename dialog: the trimmed text on "Enregistrer", nothing otherwise.
QCoro::Task<std::optional<QString>> askNewName(QWidget *context, QString current)
{
    auto *dialog = new AlertDialog(context, QStringLiteral("Renommer ce programme"), QString());
    dialog->setObjectName(QStringLiteral("renameProgrammeDialog"));
    auto *field = new QLineEdit(current, dialog->body());
    field->setObjectName(QStringLiteral("programmeNameField"));
    dialog->bodyLayout()->addWidget(field);
    dialog->addChoice(QStringLiteral("Annuler"), 0);
    dialog->addChoice(QStringLiteral("Enregistrer"), 1, true);
    // Enter in the field closes the dialog with result 1, the same code as "Enregistrer".
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialog] { dialog->done(1); });
    // The dialog may be deleted while run() is awaited; the guard tells whether it can still be
    // read afterwards.
    QPointer<AlertDialog> guard(dialog);
    // This runs once control returns to the event loop, after run() has started, so the old name
    // is focused and selected and typing replaces it.
    QTimer::singleShot(0, field, [field] {
        field->setFocus();
        field->selectAll();
    });
    const int result = co_await dialog->run();
    if (!guard) co_return std::nullopt;
    // The name counts as saved when the "Enregistrer" choice was picked, or when the result is 1
    // and no choice was recorded, as when Enter called done(1).
    const bool saved = dialog->choice() == 1 || (result == 1 && !dialog->choice());
    if (!saved) co_return std::nullopt;
    co_return field->text().trimmed();
}

// Returns the key of the chosen action, or an empty string when the sheet is dismissed;
// openActions has no branch for an empty string.
QCoro::Task<QString> chooseAction(QWidget *context, bool social)
{
    QList<SheetAction> actions = {
        {QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Modifier")},
        {QStringLiteral("rename"), QStringLiteral("drive_file_rename_outline"),
         QStringLiteral("Renommer")},
        {QStringLiteral("duplicate"), QStringLiteral("content_copy"), QStringLiteral("Dupliquer")},
        {QStringLiteral("send"), QStringLiteral("cast"), QStringLiteral("Envoyer à un écran")},
    };
    // The social entry is offered only when the caller passes true, which openActions does when
    // the publishing sheet is filled.
    if (social) {
        actions.append({QStringLiteral("social"), QStringLiteral("share"),
                        QStringLiteral("Publier sur les réseaux sociaux"),
                        QStringLiteral("Facebook, Instagram ou TikTok : une photo ou une vidéo de "
                                       "ce programme")});
    }
    actions.append({QStringLiteral("export"), QStringLiteral("file_download"),
                    QStringLiteral("Exporter dans un fichier"),
                    QStringLiteral("Pour le reprendre sur un autre PC ou téléphone")});
    actions.append({QStringLiteral("delete"),
                    QStringLiteral("delete"),
                    QStringLiteral("Supprimer"),
                    {},
                    true});
    const std::optional<QString> chosen = co_await chooseSheetAction(
        context, QStringLiteral("programmeActionsSheet"), std::move(actions));
    co_return chosen.value_or(QString());
}

} // namespace

// The tab's list of programmes, each keyed by its id, so that a card (and the focus in it) stays
// with its programme when the list is read again.
class ProgrammesTab::RowModel : public LazyColumnModel
{
  public:
    // The model is parented to the tab, as a QObject child of it.
    explicit RowModel(ProgrammesTab &tab) : LazyColumnModel(&tab), m_tab(tab) {}

    // The tab's list was replaced.
    void showAll() { emit reset(); }

    // The count and rows are read live from m_programmes, so showAll must follow each replacement
    // of that list.
    int count() const override { return int(m_tab.m_programmes.size()); }
    // localId is the key, so the column can match a card to its programme across reads and
    // reorderings.
    QString key(int row) const override { return m_tab.m_programmes.at(row).localId; }
    // A card with a preview strip is a kind of its own.
    int kind(int row) const override { return m_tab.m_programmes.at(row).itemCount > 0 ? 1 : 0; }

  private:
    ProgrammesTab &m_tab;
};

// A card per programme. Each kind is as tall whatever programme it shows, its texts being on one
// line each.
class ProgrammesTab::Cards : public LazyRowWidgets
{
  public:
    explicit Cards(ProgrammesTab &tab) : m_tab(tab) {}

    int sizeHint(int kind, int) override
    {
        // kind is 0 or 1, as RowModel::kind returns, and selects one of the two cached heights.
        int &height = m_cardHeights[kind];
        if (height < 0) {
            // A default summary has no items, so it measures a card without a strip. Kind 1
            // measures a one-slide programme, so its sample has a strip.
            ProgrammeSummary sample;
            if (kind == 1) {
                sample = ProgrammeSummary::of(
                    {.items = {PlaylistItem::textSlide({.text = QStringLiteral("A")})}});
            }
            // The sample is a stack object parented to the list for its font and style, and it is
            // destroyed on return.
            ProgrammeCard card(sample, *m_tab.m_services.clock, m_tab.m_list);
            height = card.sizeHint().height();
        }
        return height;
    }

    QWidget *make(int row, QWidget *parent) override
    {
        // The handlers read card->programme() when they fire, so each card acts on the summary it
        // was made with.
        auto *card = new ProgrammeCard(m_tab.m_programmes.at(row), *m_tab.m_services.clock, parent);
        ProgrammesTab &tab = m_tab;
        // The tab is the connection's context, so the handler is disconnected if the tab is
        // destroyed first.
        QObject::connect(card, &ProgrammeCard::clicked, &tab,
                         [&tab, card] { tab.openActions(card->programme()); });
        QObject::connect(card, &ProgrammeCard::longPressed, &tab,
                         [&tab, card] { tab.rename(card->programme()); });
        return card;
    }

    // A programme changed is shown by a card of its own, which takes the focus of the old one.
    bool reuse(int row, QWidget *widget) override
    {
        // The cast assumes that the widget came from make, which creates a ProgrammeCard.
        const auto *card = static_cast<const ProgrammeCard *>(widget);
        // When the stored summary compares unequal to the new one, the column is told to make a
        // new card for the row.
        return card->programme() == m_tab.m_programmes.at(row);
    }

  private:
    ProgrammesTab &m_tab;
    // Without and with a preview strip, measured once.
    int m_cardHeights[2] = {-1, -1};
};

ProgrammesTab::ProgrammesTab(AppServices &services, DialogRegistry &dialogs, QWidget *parent)
    : QWidget(parent), m_services(services), m_dialogs(dialogs), m_api(services.makeDeviceApi())
{
    // The store is parsed on a worker while the tab is built.
    QCoro::Task<QList<ProgrammeSummary>> firstRead = m_services.store.readProgrammeSummaries(true);
    setObjectName(QStringLiteral("programmesTab"));
    const ColorScheme &scheme = appColorScheme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("programmesAppBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(24, 12, 16, 12);
    auto *title = new QLabel(QStringLiteral("Programmes"), bar);
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    title->setFont(titleFont);
    barLayout->addWidget(title);
    barLayout->addStretch(1);
    auto *importButton = new QToolButton(bar);
    importButton->setObjectName(QStringLiteral("importProgrammeButton"));
    importButton->setIcon(materialIcon(QStringLiteral("file_open"), scheme.onSurfaceVariant));
    importButton->setIconSize(QSize(24, 24));
    importButton->setAutoRaise(true);
    importButton->setToolTip(QStringLiteral("Importer un programme"));
    importButton->setAccessibleName(QStringLiteral("Importer un programme"));
    connect(importButton, &QToolButton::clicked, this, [this] { importProgramme(); });
    barLayout->addWidget(importButton);
    m_socialButton = new QToolButton(bar);
    m_socialButton->setObjectName(QStringLiteral("socialAccountsButton"));
    m_socialButton->setIcon(materialIcon(QStringLiteral("share"), scheme.onSurfaceVariant));
    m_socialButton->setIconSize(QSize(24, 24));
    m_socialButton->setAutoRaise(true);
    m_socialButton->setToolTip(QStringLiteral("Réseaux sociaux"));
    m_socialButton->setAccessibleName(QStringLiteral("Réseaux sociaux"));
    // The accounts screen comes with the publishing part; until then the button is not offered.
    m_socialButton->setVisible(dialogs.socialAccounts.isFilled());
    connect(m_socialButton, &QToolButton::clicked, this,
            [this] { m_dialogs.socialAccounts(this); });
    barLayout->addWidget(m_socialButton);
    layout->addWidget(bar);

    // The page order matters: rebuildList selects the list as index 2, after the loading page (0)
    // and the empty label (1).
    m_body = new QStackedWidget(this);
    auto *loadingPage = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    auto *spinner = new Spinner(36, 4, scheme.primary, loadingPage);
    spinner->setObjectName(QStringLiteral("programmesLoading"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(loadingPage);

    m_empty = new QLabel(QStringLiteral("Aucun programme enregistré.\nAppuyez sur + pour en créer "
                                        "un, ou importez un programme exporté depuis un autre "
                                        "appareil (icône en haut)."),
                         m_body);
    m_empty->setObjectName(QStringLiteral("programmesEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(32, 0, 32, 0);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    m_body->addWidget(m_empty);

    auto *scroll = setUpVerticalScroll(new QScrollArea(m_body), QStringLiteral("programmeList"));
    // Only the cards in view and a screenful around them exist: a store of a thousand
    // programmes shows and scrolls as fast as one of ten.
    m_list = new LazyColumn(scroll, QMargins(16, 8, 16, kUnderFloatingButton), 8);
    m_rows = new RowModel(*this);
    auto cards = std::make_unique<Cards>(*this);
    // The tab keeps a raw pointer for the measuring calls below, and the unique_ptr itself is
    // handed to the column.
    m_cards = cards.get();
    m_list->setModel(m_rows, std::move(cards));
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    auto *footer = new QHBoxLayout();
    footer->setContentsMargins(16, 8, 16, 16);
    footer->addStretch(1);
    auto *addButton = new QPushButton(QStringLiteral("Nouveau programme"), this);
    addButton->setObjectName(QStringLiteral("newProgrammeButton"));
    addButton->setIcon(materialIcon(QStringLiteral("add"), scheme.onPrimaryContainer, 24));
    addButton->setIconSize(QSize(24, 24));
    addButton->setCursor(Qt::PointingHandCursor);
    addButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px;"
                       " padding: 16px 20px; font-weight: 600; }")
            .arg(scheme.primaryContainer.name(), scheme.onPrimaryContainer.name()));
    drawFocusRingOver(addButton, 16);
    connect(addButton, &QPushButton::clicked, this, &ProgrammesTab::createNew);
    footer->addWidget(addButton);
    layout->addLayout(footer);

    // Measured while the worker parses: a card is as tall whatever programme it shows.
    m_cards->sizeHint(0, 0);
    m_cards->sizeHint(1, 0);
    // The returned task is not awaited: showRead runs until its first await, and the list is shown
    // later when the read answers.
    showRead(std::move(firstRead));
}

ProgrammesTab::~ProgrammesTab() = default;

QCoro::Task<> ProgrammesTab::load()
{
    return showRead(m_services.store.readProgrammeSummaries(true));
}

QCoro::Task<> ProgrammesTab::showRead(QCoro::Task<QList<ProgrammeSummary>> reading)
{
    QPointer<ProgrammesTab> self(this);
    // Reads overlap now that the list is parsed away from the window: only the last one started
    // shows what it read, so that an older read answering late cannot bring back a deleted or
    // renamed programme.
    const quint64 read = ++m_reads;
    QList<ProgrammeSummary> programmes;
    QString failure;
    // A UserError leaves programmes empty, so the tab shows its empty page and then the alert.
    // Other exceptions are not caught here.
    try {
        programmes = co_await std::move(reading);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self) || read != m_reads) co_return;
    ProgrammeSummary::sortMostRecentFirst(programmes);
    // Thousands of programmes take tens of milliseconds to free.
    freeOnWorker(std::exchange(m_programmes, std::move(programmes)));
    // Clearing this lets importProgramme go on without waiting for loaded.
    m_loading = false;
    rebuildList();
    if (!failure.isEmpty()) showAlert(this, QStringLiteral("Lecture impossible"), failure);
    // loaded is also emitted after a failed read, so a waiting import resumes.
    emit loaded();
}

void ProgrammesTab::rebuildList()
{
    // showAll still runs for an empty list, so the column drops the cards it held.
    if (m_programmes.isEmpty()) {
        m_rows->showAll();
        m_body->setCurrentWidget(m_empty);
        return;
    }
    m_body->setCurrentIndex(2);
    m_rows->showAll();
}

void ProgrammesTab::createNew()
{
    openEditor(std::nullopt);
}

QCoro::Task<std::optional<SavedPlaylist>> ProgrammesTab::loadWhole(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    std::optional<SavedPlaylist> whole;
    QString failure;
    // The store is read whole to find the programme: with thousands of them that takes a moment,
    // which is shown, and no other action starts meanwhile. A quick read shows nothing.
    QPointer<BusyDialog> busy;
    // The timer lives in this coroutine's frame, as do busy and programme, which its handler uses.
    // The busy dialog appears only if the read takes longer than kLoadShownAfterMs.
    QTimer waiting;
    waiting.setSingleShot(true);
    connect(&waiting, &QTimer::timeout, this, [this, &busy, &programme] {
        busy = new BusyDialog(this, QStringLiteral("Ouverture de « ") + programme.displayName() +
                                        QStringLiteral(" »…"));
        busy->setObjectName(QStringLiteral("programmeLoadBusy"));
        busy->start();
    });
    waiting.start(kLoadShownAfterMs);
    try {
        QCoro::Task<std::optional<SavedPlaylist>> reading =
            m_services.store.readPlaylist(programme.localId);
        whole = co_await std::move(reading);
    } catch (const UserError &error) {
        failure = error.message();
    }
    // The timer is stopped first, so a read that ends before it fires never shows the dialog.
    waiting.stop();
    // The QPointer is null when the timer never fired or the dialog has already gone.
    if (busy) busy->finish();
    if (!stillShown(self)) co_return std::nullopt;
    if (whole) co_return whole;
    // Without a playlist and without an error, the store no longer has this id, which is reported
    // as a programme that has gone.
    if (failure.isEmpty()) {
        co_await showGone(std::move(programme));
    } else {
        co_await showAlert(this, QStringLiteral("Lecture impossible"), failure);
    }
    co_return std::nullopt;
}

QCoro::Task<> ProgrammesTab::showGone(ProgrammeSummary programme)
{
    // This reload is not awaited: the list is read again while the alert is shown, and the stale
    // card then disappears.
    load();
    co_await showAlert(this, QStringLiteral("Programme introuvable"),
                       QStringLiteral("« ") + programme.displayName() +
                           QStringLiteral(" » n'est plus enregistré sur cet appareil : il a "
                                          "sans doute été supprimé entre-temps."));
}

QCoro::Task<> ProgrammesTab::openEditor(std::optional<ProgrammeSummary> programme)
{
    QPointer<ProgrammesTab> self(this);
    std::optional<SavedPlaylist> whole;
    if (programme) {
        whole = co_await loadWhole(*programme);
        // Nothing opens when the programme could not be read; loadWhole has already told the user
        // why.
        if (!stillShown(self) || !whole) co_return;
    }
    QCoro::Task<bool> editor =
        m_dialogs.programmeEditor(this, &m_dialogs, std::move(whole), std::nullopt);
    const bool shown = co_await std::move(editor);
    // The list is read again only when the editor's task returns true and the tab still exists.
    if (self && shown) load();
}

QCoro::Task<> ProgrammesTab::openActions(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const QString action = co_await chooseAction(this, m_dialogs.publishSheet.isFilled());
    if (!stillShown(self)) co_return;
    if (action == QStringLiteral("edit")) {
        // Unlike the other actions, edit is not awaited, so openActions ends while the editor is
        // still open.
        openEditor(programme);
    } else if (action == QStringLiteral("rename")) {
        co_await rename(programme);
    } else if (action == QStringLiteral("duplicate")) {
        co_await duplicate(programme);
    } else if (action == QStringLiteral("send")) {
        co_await sendToDevice(programme);
    } else if (action == QStringLiteral("social")) {
        co_await publish(programme);
    } else if (action == QStringLiteral("export")) {
        co_await exportProgramme(programme);
    } else if (action == QStringLiteral("delete")) {
        co_await remove(programme);
    }
}

// Returns true once the playlist is written. A failure shows an alert and returns false; false is
// also returned when the tab has gone.
QCoro::Task<bool> ProgrammesTab::store(SavedPlaylist playlist)
{
    QPointer<ProgrammesTab> self(this);
    QString failure;
    try {
        co_await m_services.store.upsertPlaylist(std::move(playlist));
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return false;
    if (failure.isEmpty()) co_return true;
    co_await showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
    co_return false;
}

QCoro::Task<> ProgrammesTab::rename(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const std::optional<QString> name = co_await askNewName(this, programme.name);
    // Nothing is stored for a dismissal, an empty name or an unchanged name.
    if (!stillShown(self) || !name || name->isEmpty() || *name == programme.name) co_return;
    // One change of the stored list once the name is given: what was changed meanwhile is kept.
    bool renamed = false;
    QString failure;
    try {
        QCoro::Task<bool> renaming =
            m_services.store.renamePlaylist(programme.localId, *name, m_services.clock->now());
        // A result of false means no programme had that id any more, and it is handled below as a
        // programme that has gone.
        renamed = co_await std::move(renaming);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return;
    if (!failure.isEmpty()) {
        co_await showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
    } else if (!renamed) {
        co_await showGone(std::move(programme));
    } else {
        // Awaited so that the rename finishes only once the new name is in the list.
        co_await load();
    }
}

QCoro::Task<> ProgrammesTab::duplicate(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const std::optional<SavedPlaylist> whole = co_await loadWhole(programme);
    if (!stillShown(self) || !whole) co_return;
    // The copy is built from the whole playlist, not the summary, with the current time passed in.
    const SavedPlaylist copy = duplicateProgramme(*whole, m_services.clock->now());
    const bool stored = co_await store(copy);
    if (!stillShown(self) || !stored) co_return;
    co_await load();
    if (!stillShown(self)) co_return;
    // The name comes from the playlist as read from the store, which may be newer than the summary
    // shown in the card.
    showSnackBar(this, QStringLiteral("« ") + whole->name + QStringLiteral(" » dupliqué."));
}

QCoro::Task<> ProgrammesTab::remove(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const bool confirmed = co_await askConfirmation(
        this, QStringLiteral("Supprimer ce programme ?"),
        QStringLiteral("« ") + programme.name +
            QStringLiteral(" » sera supprimé de cette appli (les écrans qui le jouent déjà ne sont "
                           "pas affectés)."),
        QStringLiteral("Supprimer"));
    // Nothing is removed unless the user confirms and the tab still exists.
    if (!stillShown(self) || !confirmed) co_return;
    QString failure;
    try {
        co_await m_services.store.removePlaylist(programme.localId);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return;
    if (!failure.isEmpty()) {
        co_await showAlert(this, QStringLiteral("Suppression impossible"), failure);
        co_return;
    }
    co_await load();
}

QCoro::Task<> ProgrammesTab::publish(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const std::optional<SavedPlaylist> whole = co_await loadWhole(programme);
    if (!stillShown(self) || !whole) co_return;
    // The publishing sheet receives the whole playlist, which has just been read from the store.
    co_await m_dialogs.publishSheet(this, *whole);
}

QCoro::Task<> ProgrammesTab::sendToDevice(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const std::optional<Device> device =
        co_await pickKnownDevice(this, m_services.store, QStringLiteral("Lecture impossible"));
    if (!stillShown(self) || !device) co_return;
    co_await sendTo(std::move(programme), *device);
}

QCoro::Task<> ProgrammesTab::sendTo(ProgrammeSummary programme, Device device)
{
    QPointer<ProgrammesTab> self(this);
    std::optional<SavedPlaylist> whole = co_await loadWhole(programme);
    if (!stillShown(self) || !whole) co_return;
    const ProgrammeSendResult result =
        co_await sendProgramme(this, *m_api, m_services, std::move(*whole), device);
    if (!stillShown(self)) co_return;
    // A programme that was sent but not recorded still reloads the list, then stops without a
    // message or an offer.
    if (result.outcome == SendOutcome::sentNotRecorded) co_await load();
    // Only a full sent outcome goes on to the reload, the snack bar and the social offer.
    if (result.outcome != SendOutcome::sent || !stillShown(self)) co_return;
    co_await load();
    if (!stillShown(self)) co_return;
    // The social offer and the publishing sheet work on the programme as the store now has it.
    const SavedPlaylist sent = *result.recorded;
    const bool offer = co_await offerAfterSend(sent);
    if (!stillShown(self)) co_return;
    const QString text =
        QStringLiteral("Programme envoyé à « ") + device.name + QStringLiteral(" ».");
    if (!offer) {
        showSnackBar(this, text);
        co_return;
    }
    QPointer<SnackBar> bar = showSnackBarWithAction(
        this, text, QStringLiteral("Publier aussi sur les réseaux sociaux"), [self, sent] {
            if (self) self->m_dialogs.publishSheet(self, sent);
        });
    // The offer bar is closed after m_offerCloseDelay; the QPointer skips a bar that has already
    // gone.
    QTimer::singleShot(m_offerCloseDelay, this, [bar] {
        if (bar) bar->dismiss();
    });
}

QCoro::Task<bool> ProgrammesTab::offerAfterSend(SavedPlaylist sent)
{
    // Nothing to open from the snack bar until the publishing sheet is there.
    if (!m_dialogs.publishSheet.isFilled()) co_return false;
    QCoro::Task<bool> offering =
        SocialOffer::offeredAfterSend(m_services.connectionStore, std::move(sent));
    co_return co_await std::move(offering);
}

void ProgrammesTab::showError(const QString &title, const std::exception &error)
{
    // A UserError's message is shown as written. Any other exception gets a reason with its first
    // letter capitalised and a full stop added.
    const auto *userError = dynamic_cast<const UserError *>(&error);
    if (userError) {
        showAlert(this, title, userError->message());
        return;
    }
    QString reason = unexpectedFailureReason(error);
    reason[0] = reason[0].toUpper();
    showAlert(this, title, reason + QLatin1Char('.'));
}

QCoro::Task<> ProgrammesTab::exportProgramme(ProgrammeSummary programme)
{
    QPointer<ProgrammesTab> self(this);
    const std::optional<SavedPlaylist> whole = co_await loadWhole(programme);
    if (!stillShown(self) || !whole) co_return;
    const SavedPlaylist &playlist = *whole;
    const QString title = QStringLiteral("Échec de l'export");
    ProgramExport prepared;
    try {
        // prepare runs before any file is chosen, so it can fail without having asked for a path.
        prepared = ProgramTransfer::prepare(playlist, m_services.apiKeys, m_services.clock->now());
    } catch (const std::exception &error) {
        showError(title, error);
        co_return;
    }
    const QString name = ProgrammeSummary::displayName(playlist.name);
    QPointer<BusyDialog> busy;
    try {
        // The chooser adds the extension itself, so its question about replacing a file is about
        // the file that will really be written.
        // The chooser's raw answer: a name it returns without the extension was not the one its
        // own question about replacing a file was about, so that question is asked here.
        FilePickRequest request;
        request.kind = FilePickRequest::Kind::save;
        request.title = QStringLiteral("Exporter « ") + name + QStringLiteral(" »");
        request.filters = programmeFilter();
        request.proposedName = ProgramTransfer::suggestedFileName(playlist);
        request.defaultSuffix = ProgramTransfer::fileExtension();
        const QStringList chosen = co_await m_services.files->pick(this, request);
        // A cancelled chooser gives an empty list or an empty first path, and the export stops
        // without a message.
        if (!stillShown(self) || chosen.isEmpty() || chosen.first().isEmpty()) co_return;
        const ProgramTransfer::ExportTarget target = ProgramTransfer::exportTarget(chosen.first());
        const QString path = target.path;
        // exportTarget decides whether this replacement question is needed for the path the
        // chooser returned.
        if (target.asksBeforeReplacing) {
            const bool replace =
                co_await askConfirmation(this, QStringLiteral("Remplacer le fichier ?"),
                                         QStringLiteral("« ") + QFileInfo(path).fileName() +
                                             QStringLiteral(" » existe déjà. Le remplacer ?"),
                                         QStringLiteral("Remplacer"));
            if (!stillShown(self) || !replace) co_return;
        }
        busy = new BusyDialog(this, QStringLiteral("Export de « ") + name + QStringLiteral(" »…"));
        busy->setObjectName(QStringLiteral("exportBusy"));
        busy->start();
        // The busy dialog stays up while the files are written; finish is called after the write
        // and also in the catch block.
        co_await prepared.writeTo(path);
        if (busy) busy->finish();
        if (!stillShown(self)) co_return;
        QString text = QStringLiteral("« ") + name + QStringLiteral(" » exporté (") +
                       frenchInteger(prepared.files.size()) +
                       QStringLiteral(" photo(s)/vidéo(s)) : ") + path;
        // Media missing from this device are left out of the file, and the message gives their
        // count.
        if (prepared.missingCount > 0) {
            text += QStringLiteral(" — ") + frenchInteger(prepared.missingCount) +
                    QStringLiteral(" photo(s)/vidéo(s) introuvable(s) sur cet appareil, non "
                                   "incluse(s)");
        }
        showSnackBar(this, text, SnackBar::kDurationWithAction);
    } catch (const std::exception &error) {
        if (busy) busy->finish();
        if (stillShown(self)) showError(title, error);
    }
}

QCoro::Task<> ProgrammesTab::importProgramme()
{
    QPointer<ProgrammesTab> self(this);
    const QString title = QStringLiteral("Échec de l'import");
    std::optional<QString> path;
    try {
        path = co_await m_services.files->pickFile(this, QStringLiteral("Importer un programme"),
                                                   programmeFilter());
    } catch (const std::exception &error) {
        if (stillShown(self)) showError(title, error);
        co_return;
    }
    if (!stillShown(self) || !path || path->isEmpty()) co_return;
    // The names in use are those of the list: it has to be read first.
    if (m_loading) co_await qCoro(this, &ProgrammesTab::loaded);
    if (!stillShown(self)) co_return;
    // The names of the listed programmes are passed to importAndStore along with the file.
    QSet<QString> names;
    for (const ProgrammeSummary &programme : std::as_const(m_programmes))
        names.insert(programme.name);
    QPointer<BusyDialog> busy = new BusyDialog(this, QStringLiteral("Import du programme…"));
    busy->setObjectName(QStringLiteral("importBusy"));
    busy->start();
    // The callbacks capture the services by reference rather than capturing the tab.
    AppServices &services = m_services;
    try {
        const ProgramImport imported = co_await ProgramTransfer::importAndStore(
            services.media, *path, names, services.clock->now(),
            [&services](SavedPlaylist program) {
                // Each imported programme is written with the same upsert used for saving.
                return services.store.upsertPlaylist(std::move(program));
            },
            [&services] { return ProgramTransfer::namesReferencedIn(services.store); });
        if (busy) busy->finish();
        if (!stillShown(self)) co_return;
        // The list is read again before the summary message, so the imported programme is already
        // listed when the message appears.
        co_await load();
        if (!stillShown(self)) co_return;
        QString text = QStringLiteral("« ") + imported.program.name +
                       QStringLiteral(" » importé : ") + frenchInteger(imported.itemCount) +
                       QStringLiteral(" élément(s), ") + frenchInteger(imported.fileCount) +
                       QStringLiteral(" photo(s)/vidéo(s).");
        // Texts that were shortened during import are counted in the message only when there are
        // any.
        if (imported.cutTexts > 0) {
            text += QStringLiteral(" %1 texte(s) trop long(s) coupé(s).")
                        .arg(frenchInteger(imported.cutTexts));
        }
        showSnackBar(this, text);
    } catch (const std::exception &error) {
        if (busy) busy->finish();
        if (stillShown(self)) showError(title, error);
    }
}

} // namespace vp
