/*
 * Edits the schedule of one device: which saved programmes it includes, which of them is the
 * default, and its time slots, and then sends it to the device. The constructor builds the app bar
 * and a loading body and starts `load()`, which reads the programme summaries and the device's
 * stored schedule, builds the content once and fills it through `showSchedule()`. Each edit
 * changes `m_schedule` in memory and then calls `persist()`, which writes it and, on failure, puts
 * back what the store holds. `m_editing` keeps a second sheet from opening while one is open, and
 * `m_sending` does the same for sends. `serve()` registers the factory that pushes this screen.
 */
#include "ui/programmes/schedule_screen.h"

#include "app_services.h"
#include "models/players/schedule_format.h"
#include "models/players/schedule_slot.h"
#include "services/players/bundle_send.h"
#include "services/players/device_api.h"
#include "services/players/send_manifest.h"
#include "services/storage/local_store.h"
#include "ui/kit/action_sheet.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/card_row.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/loading_body.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/programmes/programme_picker_sheet.h"
#include "ui/programmes/slot_editor_sheet.h"
#include "ui/sending/send_to_player.h"
#include "ui/shell/dialog_registry.h"
#include "ui/shell/open_screen.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vp {

namespace {

// The base title; `load()` appends the device name once the read is done.
const QString kTitle = QStringLiteral("Planification");

// A secondary label with an object name; `showSchedule()` shows or hides it in place of the list
// it stands for.
QLabel *makeEmptyText(const QString &text, const QString &name, QWidget *parent)
{
    QLabel *label = makeSecondaryLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Linear search by `localId`; false for an empty list.
bool hasProgramme(const QList<ProgrammeSummary> &programmes, const QString &localId)
{
    return std::any_of(programmes.cbegin(), programmes.cend(),
                       [&localId](const ProgrammeSummary &p) { return p.localId == localId; });
}

// A `UserError` gives its own message; any other exception is shown as one generic text.
QString storeFailure(const std::exception &error)
{
    if (const auto *user = dynamic_cast<const UserError *>(&error)) return user->message();
    return QStringLiteral("erreur inattendue.");
}

} // namespace

// `load()` is started without being awaited: it runs up to its first `co_await` now and finishes
// later, and it checks that the screen still exists after each wait.
ScheduleScreen::ScheduleScreen(AppServices &services, Device device, QWidget *parent)
    : QWidget(parent), m_services(services), m_device(std::move(device)),
      m_api(services.makeDeviceApi())
{
    setObjectName(QStringLiteral("scheduleScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(kTitle, this);
    bar->setObjectName(QStringLiteral("scheduleAppBar"));
    // Pops this screen from the enclosing `ScreenStack`; outside a stack the back button does
    // nothing.
    connect(bar, &AppBar::backRequested, this, [this] {
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    layout->addWidget(bar);

    // Shows the loading state until `buildContent()` hands it the real content.
    m_body = new LoadingBody(QStringLiteral("scheduleContent"), this);
    layout->addWidget(m_body, 1);

    load();
}

ScheduleScreen::~ScheduleScreen() = default;

// Keeps the order of `m_programmes`, which is sorted by name, not the order of `programIds`. An
// identifier whose programme no longer exists drops out. Empty until the schedule is loaded.
QList<ProgrammeSummary> ScheduleScreen::includedProgrammes() const
{
    QList<ProgrammeSummary> included;
    if (!m_schedule) return included;
    for (const ProgrammeSummary &programme : m_programmes) {
        if (m_schedule->programIds.contains(programme.localId)) included.append(programme);
    }
    return included;
}

// A failure of either read is caught and only its message is kept. The screen is still built from
// whatever was read: the list may be empty, and a missing schedule becomes a fresh one. The alert
// comes after the content is shown.
QCoro::Task<> ScheduleScreen::load()
{
    QPointer<ScheduleScreen> self(this);
    QList<ProgrammeSummary> programmes;
    std::optional<DeviceSchedule> stored;
    QString failure;
    try {
        QCoro::Task<QList<ProgrammeSummary>> reading =
            m_services.store.readProgrammeSummaries(false);
        programmes = co_await std::move(reading);
        // Checked between the two reads, so the schedule is not read for a screen that has already
        // closed.
        if (!stillShown(self)) co_return;
        stored = co_await m_services.store.loadScheduleForDevice(m_device.id);
    } catch (const std::exception &error) {
        failure = storeFailure(error);
    }
    // Reached on failure too, so the screen always leaves the loading state.
    if (!stillShown(self)) co_return;
    // Character-code order, not the locale's: capitals first, accented letters after "z".
    std::stable_sort(programmes.begin(), programmes.end(),
                     [](const ProgrammeSummary &a, const ProgrammeSummary &b) {
                         return QString::compare(a.name, b.name) < 0;
                     });
    m_programmes = std::move(programmes);
    m_stored = stored;
    // With no stored schedule, an empty one for this device is stamped with the current time.
    // `m_stored` stays empty, so a failed first write falls back to this empty schedule.
    m_schedule = stored ? *stored
                        : DeviceSchedule{.deviceId = m_device.id,
                                         .updatedAt = PreciseDateTime(m_services.clock->now())};
    m_loading = false;
    // The bar is found by its object name to add the device name, for example "Planification —
    // Hall".
    if (auto *bar = findChild<AppBar *>(QStringLiteral("scheduleAppBar"))) {
        bar->titleLabel()->setText(kTitle + QStringLiteral(" — ") + m_device.name);
    }
    buildContent();
    showSchedule();
    if (!failure.isEmpty()) {
        // Not awaited: the alert stays open over the built screen while this task ends.
        showAlert(this, QStringLiteral("Lecture impossible"), failure);
    }
}

// Called once, after the first read. Both lazy lists take the body's scroll area, and both live in
// one scrolling content widget together with their empty labels and buttons.
void ScheduleScreen::buildContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 24);
    layout->setSpacing(8);
    QScrollArea *scroll = m_body->scrollArea();

    layout->addWidget(makeSectionHeading(QStringLiteral("Programmes de ce planning"), content));
    layout->addWidget(makeSecondaryLabel(
        QStringLiteral("Un planning sans créneau diffuse simplement le programme par défaut en "
                       "continu — comme avant."),
        content));
    m_programmeList = new LazyColumn(scroll, content, 8);
    m_programmeCards = CardList::listIn(
        m_programmeList,
        [this](const CardFace &face, QWidget *parent) { return programmeCard(face, parent); },
        this);
    layout->addWidget(m_programmeList);
    m_noProgramme = makeEmptyText(QStringLiteral("Aucun programme pour l'instant."),
                                  QStringLiteral("scheduleNoProgramme"), content);
    layout->addWidget(m_noProgramme);
    auto *add = new QPushButton(QStringLiteral("Ajouter un programme"), content);
    add->setObjectName(QStringLiteral("scheduleAddProgramme"));
    add->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 18));
    connect(add, &QPushButton::clicked, this, [this] { addProgramme(); });
    layout->addWidget(add, 0, Qt::AlignLeft);

    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addSpacing(8);
    layout->addWidget(divider);
    layout->addSpacing(8);

    layout->addWidget(makeSectionHeading(QStringLiteral("Créneaux horaires"), content));
    layout->addWidget(makeSecondaryLabel(
        QStringLiteral("En cas de chevauchement, le créneau de plus haute priorité gagne."),
        content));
    m_slotList = new LazyColumn(scroll, content, 8);
    m_slotCards = CardList::listIn(
        m_slotList,
        [this](const CardFace &face, QWidget *parent) { return slotCard(face, parent); }, this);
    layout->addWidget(m_slotList);
    m_noSlot = makeEmptyText(QStringLiteral("Aucun créneau pour l'instant."),
                             QStringLiteral("scheduleNoSlot"), content);
    layout->addWidget(m_noSlot);
    auto *newSlot = new QPushButton(QStringLiteral("Nouveau créneau"), content);
    newSlot->setObjectName(QStringLiteral("scheduleAddSlot"));
    newSlot->setIcon(materialIcon(QStringLiteral("alarm_add"), appColorScheme().primary, 18));
    connect(newSlot, &QPushButton::clicked, this, [this] { addSlot(); });
    layout->addWidget(newSlot, 0, Qt::AlignLeft);

    layout->addSpacing(16);
    m_send = new QPushButton(content);
    m_send->setObjectName(QStringLiteral("scheduleSend"));
    m_send->setIcon(materialIcon(QStringLiteral("send"), appColorScheme().onPrimary, 18));
    applyFilledButtonStyle(m_send);
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    layout->addWidget(m_send);
    layout->addStretch();
    // Gives the new send button the text and enabled state that match the current `m_sending`.
    showSending(m_sending);
    // From here on the body shows this content in place of the loading state.
    m_body->setContent(content);
}

// Rebuilds every card from `m_schedule`, which must already be set because it is dereferenced
// without a check. Programme cards are keyed by `localId`, and the default one is marked in its
// subtitle. Slot cards are keyed by slot id.
void ScheduleScreen::showSchedule()
{
    QList<CardFace> programmes;
    for (const ProgrammeSummary &programme : includedProgrammes()) {
        const bool isDefault = m_schedule->defaultProgramId == programme.localId;
        programmes.append({programme.localId, programme.displayName(),
                           isDefault ? QStringLiteral("Programme par défaut") : QString()});
    }
    m_programmeCards->show(std::move(programmes));
    m_programmeList->setVisible(!m_programmeCards->isEmpty());
    m_noProgramme->setVisible(m_programmeCards->isEmpty());

    // A copy sorted by descending priority; the stable sort keeps slots of equal priority in their
    // stored order. The schedule itself is not reordered.
    std::vector<ScheduleSlot> ordered = m_schedule->timeSlots;
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const ScheduleSlot &a, const ScheduleSlot &b) { return a.priority > b.priority; });
    QList<CardFace> slotFaces;
    for (const ScheduleSlot &slot : ordered) {
        // Used when the slot's programme is not among the programmes read, for example one deleted
        // from the Programmes tab.
        QString programmeName = QStringLiteral("Programme supprimé");
        for (const ProgrammeSummary &programme : std::as_const(m_programmes)) {
            if (programme.localId == slot.programId) {
                programmeName = programme.displayName();
                break;
            }
        }
        // A slot with label "Matin" using programme "Accueil" gets the title "Matin" and a
        // subtitle starting "Accueil · ". A slot without a label gets the title "Accueil" and a
        // subtitle starting with the days.
        const QString title = slot.label.isEmpty() ? programmeName : slot.label;
        QString subtitle;
        if (!slot.label.isEmpty()) subtitle = programmeName + QStringLiteral(" · ");
        subtitle += formatDays(slot) + QStringLiteral(" · ") + slot.startTime +
                    QStringLiteral("–") + slot.endTime;
        const QString validity = formatValidity(slot);
        if (!validity.isEmpty()) subtitle += QStringLiteral(" · ") + validity;
        if (!slot.active) subtitle += QStringLiteral(" · désactivé");
        // The priority is passed as the card's number, which `slotCard()` shows in the avatar.
        slotFaces.append({slot.id, title, subtitle, slot.priority});
    }
    m_slotCards->show(std::move(slotFaces));
    m_slotList->setVisible(!m_slotCards->isEmpty());
    m_noSlot->setVisible(m_slotCards->isEmpty());
}

// Disabling the focused button moves the focus elsewhere, so the widget that received it is
// remembered. When the send ends, the focus goes back to the button only if it is still on that
// widget. If the user moved the focus meanwhile, it is left where it is.
void ScheduleScreen::showSending(bool sending)
{
    m_sending = sending;
    const bool hadFocus = m_send->hasFocus();
    m_send->setText(sending ? QStringLiteral("Envoi en cours…")
                            : QStringLiteral("Envoyer le planning à l'écran"));
    m_send->setEnabled(!sending);
    if (sending) {
        if (hadFocus) m_focusWhileSending = QApplication::focusWidget();
        return;
    }
    if (m_focusWhileSending && QApplication::focusWidget() == m_focusWhileSending)
        m_send->setFocus();
    m_focusWhileSending = nullptr;
}

// The menu button looks up the programme by key when clicked, in the current `m_programmes`; if it
// is not found, the click does nothing.
CardRow *ScheduleScreen::programmeCard(const CardFace &face, QWidget *parent)
{
    auto *menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("programmeCardMenu"));
    menuButton->setText(QStringLiteral("more_vert"));
    menuButton->setFont(materialIconFont(22));
    menuButton->setAutoRaise(true);
    menuButton->setToolTip(QStringLiteral("Options"));
    menuButton->setAccessibleName(menuButton->toolTip());
    menuButton->setCursor(Qt::PointingHandCursor);
    connect(menuButton, &QToolButton::clicked, this, [this, id = face.key] {
        for (const ProgrammeSummary &programme : std::as_const(m_programmes)) {
            if (programme.localId == id) return void(chooseProgrammeAction(programme));
        }
    });

    auto *icon = makeIconLabel(QStringLiteral("playlist_play"), 24, appColorScheme().primary);
    auto *card = new CardRow(icon, face.title, face.subtitle, menuButton, parent);
    card->setObjectName(QStringLiteral("programmeCard"));
    return card;
}

// The delete button removes the slot at once, with no confirmation. Clicking the card looks up the
// slot by id in the current schedule when clicked, so the editor opens on the latest version of
// the slot.
CardRow *ScheduleScreen::slotCard(const CardFace &face, QWidget *parent)
{
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("slotCardDelete"));
    remove->setText(QStringLiteral("delete_outline"));
    remove->setFont(materialIconFont(22));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Supprimer le créneau"));
    remove->setAccessibleName(remove->toolTip());
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QToolButton::clicked, this, [this, id = face.key] { deleteSlot(id); });

    auto *card = new CardRow(makeNumberAvatar(face.number, nullptr), face.title, face.subtitle,
                             remove, parent);
    card->setObjectName(QStringLiteral("slotCard"));
    card->setAction([this, id = face.key] {
        if (!m_schedule) return;
        for (const ScheduleSlot &slot : m_schedule->timeSlots) {
            if (slot.id == id) return void(openSlot(slot));
        }
    });
    return card;
}

// Offers only the programmes not already in the schedule. `m_editing` stays set while the picker
// is open, which makes the other edit entry points return.
QCoro::Task<> ScheduleScreen::addProgramme()
{
    if (!m_schedule || m_editing) co_return;
    QList<ProgrammeSummary> candidates;
    for (const ProgrammeSummary &programme : std::as_const(m_programmes)) {
        if (!m_schedule->programIds.contains(programme.localId)) candidates.append(programme);
    }
    if (candidates.isEmpty()) {
        showSnackBar(this, QStringLiteral("Tous vos programmes sont déjà dans ce planning. "
                                          "Créez-en un nouveau depuis l'onglet Programmes."));
        co_return;
    }
    QPointer<ScheduleScreen> self(this);
    m_editing = true;
    const std::optional<ProgrammeSummary> chosen =
        co_await showScheduleProgrammeSheet(this, candidates);
    // If the screen closed during the picker, nothing more is done, and `m_editing` is left as it
    // was.
    if (!stillShown(self)) co_return;
    m_editing = false;
    if (!chosen) co_return;
    m_schedule->programIds.append(chosen->localId);
    // A default naming a programme deleted elsewhere plays nothing: it counts as none.
    if (!m_schedule->defaultProgramId ||
        !hasProgramme(m_programmes, *m_schedule->defaultProgramId)) {
        m_schedule->defaultProgramId = chosen->localId;
    }
    co_await persist();
}

// "Définir par défaut" is offered only when this programme is not already the default. "Retirer du
// planning" is always offered. Dismissing the sheet changes nothing.
QCoro::Task<> ScheduleScreen::chooseProgrammeAction(ProgrammeSummary programme)
{
    if (!m_schedule || m_editing) co_return;
    QList<SheetAction> actions;
    if (m_schedule->defaultProgramId != programme.localId) {
        actions.append({QStringLiteral("default"), QStringLiteral("star_outline"),
                        QStringLiteral("Définir par défaut")});
    }
    actions.append({QStringLiteral("remove"), QStringLiteral("delete_outline"),
                    QStringLiteral("Retirer du planning")});
    QPointer<ScheduleScreen> self(this);
    m_editing = true;
    const std::optional<QString> chosen = co_await chooseSheetAction(
        this, QStringLiteral("programmeCardActions"), std::move(actions));
    if (!stillShown(self)) co_return;
    m_editing = false;
    if (chosen == QStringLiteral("default")) {
        co_await setDefault(programme.localId);
    } else if (chosen == QStringLiteral("remove")) {
        co_await removeProgramme(programme);
    }
}

QCoro::Task<> ScheduleScreen::setDefault(QString localId)
{
    if (!m_schedule) co_return;
    m_schedule->defaultProgramId = localId;
    co_await persist();
}

// Refused while any slot still uses the programme, and the user is told which slots to remove
// first. When the removed programme was the default, the default passes to the first remaining
// identifier whose programme still exists, or to none.
QCoro::Task<> ScheduleScreen::removeProgramme(ProgrammeSummary programme)
{
    if (!m_schedule) co_return;
    const bool used = std::any_of(
        m_schedule->timeSlots.cbegin(), m_schedule->timeSlots.cend(),
        [&programme](const ScheduleSlot &slot) { return slot.programId == programme.localId; });
    if (used) {
        showSnackBar(this, QStringLiteral("Retirez d'abord les créneaux qui utilisent « ") +
                               programme.displayName() + QStringLiteral(" »."));
        co_return;
    }
    m_schedule->programIds.removeAll(programme.localId);
    if (m_schedule->defaultProgramId == programme.localId) {
        // The first remaining programme that still exists: an identifier whose programme was
        // deleted elsewhere would leave the player without a default.
        m_schedule->defaultProgramId.reset();
        for (const QString &id : std::as_const(m_schedule->programIds)) {
            if (hasProgramme(m_programmes, id)) {
                m_schedule->defaultProgramId = id;
                break;
            }
        }
    }
    co_await persist();
}

// Refused until the schedule includes a programme. The new slot uses the first included programme
// by name, days 1 to 5 and 09:00–18:00. It gets an id made from the current time, and it is only
// added if the editor confirms it.
QCoro::Task<> ScheduleScreen::addSlot()
{
    if (!m_schedule || m_editing) co_return;
    const QList<ProgrammeSummary> included = includedProgrammes();
    if (included.isEmpty()) {
        showSnackBar(this,
                     QStringLiteral("Ajoutez au moins un programme avant de créer un créneau."));
        co_return;
    }
    ScheduleSlot slot;
    slot.id = ScheduleSlot::newId(PreciseDateTime(m_services.clock->now()));
    slot.programId = included.first().localId;
    slot.days = {1, 2, 3, 4, 5};
    slot.startTime = QStringLiteral("09:00");
    slot.endTime = QStringLiteral("18:00");
    co_await editSlot(std::move(slot), true);
}

QCoro::Task<> ScheduleScreen::openSlot(ScheduleSlot slot)
{
    if (!m_schedule || m_editing) co_return;
    co_await editSlot(std::move(slot), false);
}

// The editor offers only the included programmes, and it is given today's date from the service
// clock. A confirmed new slot is appended. A confirmed existing slot replaces the one with the
// same id; if that id is gone, the edit is dropped, but `persist()` still runs.
QCoro::Task<> ScheduleScreen::editSlot(ScheduleSlot slot, bool isNew)
{
    QPointer<ScheduleScreen> self(this);
    m_editing = true;
    QList<ProgrammeSummary> offered = includedProgrammes();
    const QDate today = m_services.clock->now().date();
    const std::optional<ScheduleSlot> edited =
        co_await showSlotEditorSheet(this, std::move(slot), isNew, std::move(offered), today);
    if (!stillShown(self)) co_return;
    m_editing = false;
    if (!edited) co_return;
    if (isNew) {
        m_schedule->timeSlots.push_back(*edited);
    } else {
        auto it = std::find_if(m_schedule->timeSlots.begin(), m_schedule->timeSlots.end(),
                               [&edited](const ScheduleSlot &s) { return s.id == edited->id; });
        if (it != m_schedule->timeSlots.end()) *it = *edited;
    }
    co_await persist();
}

// Removes every slot with this id, then writes, even when none matched.
QCoro::Task<> ScheduleScreen::deleteSlot(QString slotId)
{
    if (!m_schedule) co_return;
    std::erase_if(m_schedule->timeSlots,
                  [&slotId](const ScheduleSlot &slot) { return slot.id == slotId; });
    co_await persist();
}

// Stamps `updatedAt` and shows the change before the write finishes. The copy `written` is what
// the store gets and, on success, what `m_stored` records. On failure the store is read again; if
// that read fails too, the last schedule known to be stored is used. That schedule replaces the
// edits and is shown, and then the alert is awaited.
QCoro::Task<> ScheduleScreen::persist()
{
    QPointer<ScheduleScreen> self(this);
    m_schedule->updatedAt = PreciseDateTime(m_services.clock->now());
    const DeviceSchedule written = *m_schedule;
    showSchedule();
    QString failure;
    try {
        co_await m_services.store.upsertSchedule(written);
    } catch (const std::exception &error) {
        failure = storeFailure(error);
    }
    if (!stillShown(self)) co_return;
    if (failure.isEmpty()) {
        m_stored = written;
        co_return;
    }
    // Show what the store really holds, so nobody leaves believing the change was kept.
    std::optional<DeviceSchedule> stored = m_stored;
    try {
        stored = co_await m_services.store.loadScheduleForDevice(m_device.id);
    } catch (const std::exception &) {
        // The store cannot be read either: what it held before this change is what we know.
    }
    if (!stillShown(self)) co_return;
    m_stored = stored;
    m_schedule = stored ? *stored
                        : DeviceSchedule{.deviceId = m_device.id,
                                         .updatedAt = PreciseDateTime(m_services.clock->now())};
    showSchedule();
    const QString title = QStringLiteral("Enregistrement impossible");
    co_await showAlert(this, title, failure);
}

// One send at a time. A schedule without any programme is refused before the device is contacted.
QCoro::Task<> ScheduleScreen::send()
{
    if (!m_schedule || m_sending) co_return;
    if (includedProgrammes().isEmpty()) {
        showSnackBar(this,
                     QStringLiteral("Ajoutez au moins un programme avant d'envoyer le planning."));
        co_return;
    }
    QPointer<ScheduleScreen> self(this);
    // What the last attempt sent is what its record step records.
    auto sent = std::make_shared<QStringList>();

    SendToPlayerOptions options;
    options.device = m_device;
    options.progressTitle =
        QStringLiteral("Envoi du planning à « ") + m_device.name + QStringLiteral(" »…");
    // Retrying is not offered here; a failed send ends this call.
    options.offerRetry = false;
    options.onAttemptStarting = [this] { showSending(true); };
    // Runs when an attempt builds its manifest. It reads `m_schedule` at that time, so the
    // manifest has the schedule as it is then, not as it was when the button was pressed.
    options.buildManifest = [this, sent]() -> std::shared_ptr<const ManifestWork> {
        sent->clear();
        for (const ProgrammeSummary &programme : includedProgrammes())
            sent->append(programme.localId);
        // The programmes as stored when the attempt starts, read with the manifest's work.
        return BundleSend::scheduleWork(m_services.store, *sent, *m_schedule, m_services.apiKeys,
                                        m_services.clock->now());
    };
    // Records the programmes of the sent manifest against this device and the manifest's version,
    // in one call to the store. The returned set of ids is not used.
    options.recordSend = [this, sent](const SendManifest &manifest) -> QCoro::Task<> {
        // One change of the store for the whole send; a programme deleted meanwhile stays so.
        QCoro::Task<QSet<QString>> recording =
            m_services.store.recordPlaylistsSent(*sent, m_device.id, manifest.version);
        co_await std::move(recording);
    };

    // Awaits the whole send, including any dialogs `sendToPlayer` shows on this screen.
    const SendOutcome outcome = co_await sendToPlayer(this, *m_api, std::move(options));
    // A press while the face query of an earlier one runs changes nothing of that send.
    if (!stillShown(self) || outcome == SendOutcome::alreadySending) co_return;
    // Only an attempt that started set `m_sending`; this puts the button back and returns the
    // focus to it.
    if (m_sending) showSending(false);
    if (outcome == SendOutcome::sent) {
        showSnackBar(this, QStringLiteral("Planning envoyé à l'écran."));
    }
}

// Puts into the registry a factory that keeps the address of `services`, so the services must
// outlive the registry. Each call pushes a new screen for the given device over `context`.
void ScheduleScreen::serve(DialogRegistry &dialogs, AppServices &services)
{
    AppServices *owner = &services;
    dialogs.scheduleScreen = [owner](QWidget *context, Device device) {
        return pushBuiltScreen(context,
                               [owner, device] { return new ScheduleScreen(*owner, device); });
    };
}

} // namespace vp
