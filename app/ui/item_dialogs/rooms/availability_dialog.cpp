/*
 * Edits the room availability summary: an AvailabilityState is built as a child of the ItemDialog,
 * keeps an AvailabilityForm as the one record of every setting, and rebuilds the widgets from that
 * form after each change. Rows are rebuilt whole by showRooms and their buttons carry a stable
 * room key, not a position, because each action awaits a sheet or prompt during which the list can
 * change; every handler looks the index up again from the key. Adding a room goes through pickRoom
 * for meeting rooms or pickScreen for funeral salons. The dialog asks the form's canSave for
 * validity and calls build to save.
 */
#include "ui/item_dialogs/rooms/availability_dialog.h"

#include "models/modules/availability_form.h"
#include "models/modules/availability_rooms.h"
#include "services/storage/local_store.h"
#include "services/storage/media_store.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/picture_copy.h"
#include "ui/item_dialogs/rooms/manual_room_dialog.h"
#include "ui/kit/action_sheet.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/arrow_badge.h"
#include "ui/kit/arrow_picker_dialog.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/dispose_later.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/list_row.h"
#include "ui/kit/list_rows.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/rounded_picture.h"
#include "ui/kit/row_buttons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/segmented_choice.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "ui/sending/device_picker_sheet.h"
#include "utils/french_number.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <map>
#include <memory>

namespace vp {

namespace {

// Kind identifiers compared with m_form.kind() and offered by the segmented choice; they come from
// the form so both sides always agree.
const QString kMeeting = AvailabilityForm::meeting();
const QString kFuneral = AvailabilityForm::funeral();
// Given to each PictureCopy as the name prefix and checked again by OccupantLogo::fromCopy; if the
// two ever differed, setLogo would drop every copied logo.
const QString kLogoPrefix = QStringLiteral("occupant_");
const QString kRoomIcon = QStringLiteral("meeting_room");

// What a copied occupant logo is called on the player. The copy in the media folder is named
// "occupant_" + the time + the picked file's own extension (taken from its file name only), so
// the time and the extension are read back from it.
struct OccupantLogo
{
    QString name;
    qint64 setMs = 0;

    // The base is the file name minus the extension's length; it must start with the prefix and
    // the rest must parse whole as a qint64, so a base of "occupant_42" gives 42, while
    // "occupant_x" or a name without the prefix gives nullopt and the logo is ignored.
    static std::optional<OccupantLogo> fromCopy(const QString &copiedPath)
    {
        const QString extension = MediaStore::extensionOf(copiedPath);
        const QString fileName = QFileInfo(copiedPath).fileName();
        const QString base = fileName.left(fileName.size() - extension.size());
        if (!base.startsWith(kLogoPrefix)) return std::nullopt;
        bool ok = false;
        const qint64 ms = base.mid(kLogoPrefix.size()).toLongLong(&ok);
        if (!ok) return std::nullopt;
        // The player-side name is rebuilt from the time and extension through AvailabilityRooms,
        // so it follows that module's naming rather than the copy's file name.
        return OccupantLogo{AvailabilityRooms::logoName(ms, extension), ms};
    }
};

// Parented to the dialog, so it dies with it; every coroutine below holds a QPointer to itself and
// checks it after each await before touching members.
class AvailabilityState : public QObject
{
  public:
    // The widgets are laid out in their final order here, but the kind-dependent texts, the
    // switches and the room rows are left empty or absent until showKind fills them at the end.
    AvailabilityState(ItemDialog *dialog, const ItemDialogContext &context,
                      const std::optional<PlaylistItem> &initial,
                      const std::optional<QString> &kind)
        : QObject(dialog), m_dialog(dialog), m_context(context), m_initial(initial),
          m_form(AvailabilityForm::read(initial, kind))
    {

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        // The kind can be chosen only on a fresh add with no kind imposed by the caller; an edited
        // item keeps the kind read from it.
        if (!kind && !initial) {
            auto *choice = new SegmentedChoice(
                {{kMeeting, QStringLiteral("Salles de réunion"), QStringLiteral("meeting_room"),
                  QStringLiteral("kindMeeting")},
                 {kFuneral, QStringLiteral("Salons funéraires"), QStringLiteral("local_florist"),
                  QStringLiteral("kindFuneral")}},
                m_form.kind(), body);
            connect(choice, &SegmentedChoice::chosen, this,
                    [this](const QString &kind) { setKind(kind); });
            column->addWidget(choice);
        }

        // Left empty here; showKind sets its text for the current kind.
        m_explanation = makeGreyNote(QString(), body, 12);
        m_explanation->setObjectName(QStringLiteral("kindExplanation"));
        column->addWidget(m_explanation);

        auto *titleLabel = new QLabel(QStringLiteral("Titre"), body);
        column->addWidget(titleLabel);
        m_title = new QLineEdit(m_form.title, body);
        m_title->setObjectName(QStringLiteral("titleField"));
        titleLabel->setBuddy(m_title);
        column->addWidget(m_title);

        // Its text, the room count, is written by showRooms on each rebuild.
        m_count = makeGreyNote(QString(), body);
        m_count->setObjectName(QStringLiteral("roomCount"));
        column->addWidget(m_count);

        // Holds exactly one rows widget at a time, swapped by showRooms.
        m_rowsPlace = new QVBoxLayout;
        m_rowsPlace->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_rowsPlace);

        m_add = new QPushButton(body);
        m_add->setObjectName(QStringLiteral("addRoomButton"));
        m_add->setIcon(materialIcon(QStringLiteral("add"), QColor(0x1F, 0x3A, 0x56), 18));
        applyTextButtonStyle(m_add);
        connect(m_add, &QPushButton::clicked, this, [this] { add(); });
        auto *addLine = new QHBoxLayout;
        addLine->addWidget(m_add);
        addLine->addStretch(1);
        column->addLayout(addLine);

        column->addWidget(makeGreyNote(
            QStringLiteral("Touchez un nom pour le changer, la flèche pour choisir la direction. "
                           "Au-delà de 6 lignes (10 en portrait), l’écran les montre par pages."),
            body));

        // The callback stores the pick in the form and then echoes the stored value back, so the
        // picker always shows what will be saved.
        m_themePicker = new LightDarkPicker(
            m_form.theme,
            [this](const QString &theme) {
                m_form.theme = theme;
                m_themePicker->setValue(m_form.theme);
            },
            body);
        column->addWidget(m_themePicker);

        // Holds the one switches widget, replaced by showKind on each kind change.
        m_switchesPlace = new QVBoxLayout;
        m_switchesPlace->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_switchesPlace);

        // A stored duration is kept, whatever its value; an item without one, or a new item,
        // starts at the default.
        const int duration = initial && initial->durationSec ? *initial->durationSec
                                                             : AvailabilityDialog::kDefaultDuration;
        m_duration = new DurationRow(duration, AvailabilityDialog::kDefaultDuration,
                                     AvailabilityDialog::kLowestDuration, body);
        m_duration->setLabel(QStringLiteral("Durée d'affichage (secondes)"));
        column->addWidget(m_duration);

        // Save is allowed only as canSave decides from the form; showRooms ends with
        // m_dialog->refresh() after each room change.
        dialog->setValidity([this] { return m_form.canSave(); });
        dialog->setBuild([this] { return build(); });
        showKind();
    }

  private:
    bool funeral() const { return m_form.isFuneral(); }

    void setKind(const QString &kind)
    {
        // Picking the kind already shown rebuilds nothing.
        if (kind == m_form.kind()) return;
        m_form.setKind(kind);
        showKind();
    }

    // Every text that depends on the kind, then the rows.
    void showKind()
    {
        m_explanation->setText(
            funeral()
                ? QStringLiteral("L’écran de l’accueil demande aux écrans des salons (même "
                                 "réseau) le nom affiché. « Occupé » ou « Libre » seulement si la "
                                 "famille l’indique sur l’écran du salon (gestion d’occupation) ; "
                                 "sinon le nom et le salon.")
                : QStringLiteral("L’écran de l’accueil lit lui-même l’agenda de chaque salle : une "
                                 "réservation faite sur la tablette d’une salle apparaît aussi. "
                                 "Logo de l’occupant possible (menu ⋮ d’une salle) : affiché "
                                 "pendant l’occupation, retiré dès que la salle est libre."));
        m_title->setPlaceholderText(funeral() ? QStringLiteral("Nos salons")
                                              : QStringLiteral("Disponibilité des salles"));
        m_add->setText(funeral() ? QStringLiteral("Ajouter un salon")
                                 : QStringLiteral("Ajouter une salle"));

        // The switches name what they show in the kind's words: made again on a change.
        QWidget *old = m_switches;
        m_switches = new QWidget(m_dialog->body());
        auto *switches = new QVBoxLayout(m_switches);
        switches->setContentsMargins(0, 0, 0, 0);
        auto *names = new SwitchRow(funeral() ? QStringLiteral("Nom de la personne")
                                              : QStringLiteral("Nom de la personne (plaques de "
                                                               "porte)"),
                                    QString(), m_form.showNames, m_switches);
        names->setObjectName(QStringLiteral("showNamesSwitch"));
        connect(names, &SwitchRow::toggled, this, [this](bool on) { m_form.showNames = on; });
        switches->addWidget(names);
        auto *count = new SwitchRow(
            funeral() ? QStringLiteral("« 4 salons sur 5 occupés » (salons avec gestion "
                                       "d’occupation)")
                      : QStringLiteral("« 2 libres sur 4 »"),
            QString(), m_form.showCount, m_switches);
        count->setObjectName(QStringLiteral("showCountSwitch"));
        connect(count, &SwitchRow::toggled, this, [this](bool on) { m_form.showCount = on; });
        switches->addWidget(count);
        m_switchesPlace->addWidget(m_switches);
        retire(old);
        showRooms();
    }

    // A widget replaced while one of its own signals may still be running: out of the dialog now,
    // deleted once the event loop is back.
    static void retire(QWidget *old)
    {
        if (!old) return;
        // Hidden and unparented first so it leaves the layout at once; only its deletion waits.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }

    // Called after every change to the room list (add, move, rename, arrow, logo, removal): the
    // count line and all rows are made again from the form.
    void showRooms()
    {
        m_count->setText((funeral() ? QStringLiteral("Salons") : QStringLiteral("Salles")) +
                         QStringLiteral(" à afficher (") + frenchInteger(m_form.roomCount()) +
                         QStringLiteral(")"));
        QWidget *old = m_rowsWidget;
        m_rowsWidget = new QWidget(m_dialog->body());
        m_rowsWidget->setObjectName(QStringLiteral("roomList"));
        auto *rows = new QVBoxLayout(m_rowsWidget);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        for (qsizetype i = 0; i < m_form.roomCount(); ++i)
            rows->addWidget(makeRow(i, m_rowsWidget));
        m_rowsPlace->addWidget(m_rowsWidget);
        retire(old);
        // Lets the dialog take in the new size and the new validity after the list changed.
        m_dialog->refresh();
    }

    // Object names carry the row's current position, which stays right because rows are rebuilt
    // after each change; the handlers capture the key, so a row still on screen during a change
    // acts on the right room.
    QWidget *makeRow(qsizetype index, QWidget *parent)
    {
        // The key stays the same across moves and removals, unlike the index.
        const quint64 key = m_form.keyAt(index);
        const QString suffix = QString::number(index);
        auto *row = new QFrame(parent);
        row->setObjectName(QStringLiteral("room_") + suffix);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);

        // The name and the source: touching them renames the room.
        QPushButton *name = makeRowButton(QStringLiteral("roomName_") + suffix, row);
        auto *texts = new QVBoxLayout(name);
        texts->setContentsMargins(4, 4, 4, 4);
        texts->setSpacing(0);
        auto *label = new QLabel(m_form.label(index), name);
        label->setObjectName(QStringLiteral("roomLabel"));
        label->setTextFormat(Qt::PlainText);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // The labels let clicks through so the whole name area acts as the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
        auto *source = new ElidedLabel(m_form.sourceLine(index), name);
        source->setObjectName(QStringLiteral("roomSource"));
        source->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
        source->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(source);
        connect(name, &QPushButton::clicked, this, [this, key] { rename(key); });
        line->addWidget(name, 1);

        // Only rooms whose form entry has a logo path get a thumbnail.
        if (const std::optional<QString> path = m_form.logoPath(index)) {
            auto *logo = new QLabel(row);
            logo->setObjectName(QStringLiteral("roomLogo_") + suffix);
            logo->setFixedSize(40, 28);
            logo->setAlignment(Qt::AlignCenter);
            // Drawn at once from whatever is ready; the ready signal below redraws it when the
            // decoding of this path ends.
            logo->setPixmap(roundedPicture(*path, QSize(40, 28), 4));
            // A large logo is decoded off the UI thread: shown once it is there.
            connect(&PictureReader::shared(), &PictureReader::ready, logo,
                    [logo, path = *path](const QString &done) {
                        if (done == path) logo->setPixmap(roundedPicture(path, QSize(40, 28), 4));
                    });
            line->addWidget(logo);
        }

        auto *arrow = new QToolButton(row);
        arrow->setObjectName(QStringLiteral("roomArrow_") + suffix);
        arrow->setToolTip(QStringLiteral("Flèche"));
        arrow->setAutoRaise(true);
        arrow->setFixedSize(36, 36);
        // The badge sits inside the 36-pixel button and lets clicks through to it.
        auto *badge = new ArrowBadge(m_form.arrow(index), arrow);
        badge->move(2, 2);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(arrow, &QToolButton::clicked, this, [this, key] { pickArrow(key); });
        line->addWidget(arrow);

        auto *more = new QToolButton(row);
        more->setObjectName(QStringLiteral("roomMenu_") + suffix);
        more->setIcon(materialIcon(QStringLiteral("more_vert"), QColor(0x44, 0x44, 0x44), 20));
        more->setAutoRaise(true);
        more->setToolTip(QStringLiteral("Options"));
        more->setCursor(Qt::PointingHandCursor);
        connect(more, &QToolButton::clicked, this, [this, key] { chooseRoomAction(key); });
        line->addWidget(more);
        return row;
    }

    qsizetype indexOf(quint64 key) const { return m_form.indexOf(key); }

    QCoro::Task<> add()
    {
        // A full list simply takes no more; the button stays. One room is added at a time: a
        // press while the last one's sheets are read or shown does nothing.
        if (m_form.isFull() || m_adding) co_return;
        // Taken before the flag is set: the guard below resets it only if the state still exists.
        QPointer<AvailabilityState> self(this);
        m_adding = true;
        // Clears m_adding on every way out of the coroutine, including an early return or a thrown
        // read.
        struct Adding
        {
            QPointer<AvailabilityState> state;
            ~Adding()
            {
                if (state) state->m_adding = false;
            }
        } adding{self};
        std::optional<AvailabilityRoom> room;
        // Funeral salons are network players; meeting rooms come from the stored programmes, with
        // other sources offered there.
        if (funeral()) {
            QCoro::Task<std::optional<AvailabilityRoom>> picking = pickScreen();
            room = co_await std::move(picking);
        } else {
            QCoro::Task<std::optional<AvailabilityRoom>> picking = pickRoom();
            room = co_await std::move(picking);
        }
        // The state may have gone while a sheet was open; a cancelled pick also ends here with
        // nothing added.
        if (!stillShown(self) || !room) co_return;
        m_form.append(*room);
        showRooms();
    }

    // The add button shows that the store is being read (thousands of programmes take a while)
    // until `reading` gives what was read.
    template <typename T> QCoro::Task<T> readShown(QCoro::Task<T> reading)
    {
        // Guarded because the dialog may close during the read; the busy look is then not
        // restored.
        QPointer<QPushButton> button = m_add;
        setButtonBusy(button, true);
        struct Shown
        {
            QPointer<QPushButton> button;
            // Runs even when the read throws, so the button never stays busy; the exception still
            // reaches the caller's try.
            ~Shown() { setButtonBusy(button, false); }
        } shown{button};
        co_return co_await std::move(reading);
    }

    // The meeting rooms set up in the stored programmes, each calendar once, at the place of
    // its first item, with what its latest item says.
    QCoro::Task<std::optional<AvailabilityRoom>> pickRoom()
    {
        QPointer<AvailabilityState> self(this);
        QPointer<ItemDialog> dialog = m_dialog;
        LocalStore *store = m_context.store;
        // Without a store there is nothing to offer: the pick ends as cancelled.
        if (!store) co_return std::nullopt;
        // Of the stored programmes, only their meeting-room items are kept, picked out on the
        // store's worker as each programme is read.
        QList<AvailabilityRoom> known;
        // A failed read ends the pick silently, the same as a cancel.
        try {
            QCoro::Task<QList<AvailabilityRoom>> reading = readShown(store->readMeetingRooms());
            known = co_await std::move(reading);
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
        // Both the state and the dialog are checked: the sheet below needs the dialog as parent.
        if (!stillShown(self) || !stillShown(dialog)) co_return std::nullopt;

        auto *sheet = new BottomSheet(dialog);
        sheet->setObjectName(QStringLiteral("roomSheet"));
        sheet->addTitle(QStringLiteral("Salles déjà réglées dans vos programmes"));
        QVBoxLayout *content = sheet->contentLayout();
        // With no known room only a note is shown; the two entries below are still offered.
        if (known.isEmpty()) {
            QLabel *none = makeGreyNote(QStringLiteral("Aucune pour l’instant."), sheet->body());
            none->setObjectName(QStringLiteral("roomSheetEmpty"));
            content->addWidget(none);
        }
        enum class Pick { none, known, other, doorPlate };
        // Shared by the row and entry handlers and this coroutine, so the choice stays readable
        // after the sheet closes whichever goes first; the second member is the row in known, or
        // -1 for the fixed entries.
        auto pick = std::make_shared<std::pair<Pick, qsizetype>>(Pick::none, -1);
        if (!known.isEmpty()) {
            auto *rows = new LazyColumn(sheet->scrollArea(), sheet->body(), 0);
            rows->setObjectName(QStringLiteral("roomSheetList"));
            content->addWidget(rows);
            // One row per room (objects named "roomSheetRow_" and their place): a site of a
            // thousand rooms opens the sheet as fast as one of ten.
            ListRows::show(
                rows,
                {int(known.size()),
                 kRoomIcon,
                 {QStringLiteral("S"), QStringLiteral("Agenda Google")},
                 QStringLiteral("roomSheetRow_")},
                [known](int row) {
                    const auto [title, provider] = AvailabilityForm::offerLines(known.at(row));
                    return ListRows::Lines{title, provider};
                },
                [sheet, pick](int row) {
                    *pick = {Pick::known, row};
                    sheet->accept();
                },
                sheet->body());
        }
        auto *divider = new QFrame(sheet->body());
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        content->addWidget(divider);
        // Two fixed entries after the divider, each closing the sheet with its own choice.
        const std::tuple<QString, QString, QString, QString, Pick> entries[] = {
            {QStringLiteral("event"), QStringLiteral("Autre agenda"),
             QStringLiteral("Agenda Google ou adresse d’une salle Microsoft 365"),
             QStringLiteral("otherCalendarEntry"), Pick::other},
            {QStringLiteral("badge"), QStringLiteral("Plaque de porte"),
             QStringLiteral("L’état choisi sur la tablette d’un bureau"),
             QStringLiteral("doorPlateEntry"), Pick::doorPlate},
        };
        for (const auto &[icon, title, subtitle, name, value] : entries) {
            auto *row = new ListRow(icon, title, subtitle, sheet->body());
            row->setObjectName(name);
            connect(row, &ListRow::clicked, sheet, [sheet, pick, value] {
                *pick = {value, -1};
                sheet->accept();
            });
            content->addWidget(row);
        }
        // Closing the sheet without a click leaves Pick::none, which yields nullopt below.
        co_await sheet->run();
        if (!stillShown(self) || !stillShown(dialog)) co_return std::nullopt;

        switch (pick->first) {
        case Pick::none:
            co_return std::nullopt;
        case Pick::known:
            // The row number came from ListRows over known, so it is within the list.
            co_return known.at(pick->second);
        case Pick::other: {
            // A calendar not in any programme is typed in; the context's ms365 part goes with it.
            QCoro::Task<std::optional<AvailabilityRoom>> typing =
                ManualRoomDialog::show(dialog.data(), m_context.ms365);
            std::optional<AvailabilityRoom> room = co_await std::move(typing);
            if (!stillShown(self) || !stillShown(dialog)) co_return std::nullopt;
            co_return room;
        }
        case Pick::doorPlate: {
            // A door plate is a network player too, so a meeting list can hold players picked the
            // same way as funeral salons.
            QCoro::Task<std::optional<AvailabilityRoom>> choosing = pickScreen();
            co_return co_await std::move(choosing);
        }
        }
        // Reached only if pick held a value outside the enum; keeps every path returning.
        co_return std::nullopt;
    }

    // A player of the local network: a door plate, or the screen of a funeral salon.
    QCoro::Task<std::optional<AvailabilityRoom>> pickScreen()
    {
        QPointer<AvailabilityState> self(this);
        QPointer<ItemDialog> dialog = m_dialog;
        LocalStore *store = m_context.store;
        if (!store) co_return std::nullopt;
        QList<Device> devices;
        try {
            QCoro::Task<QList<Device>> loading = readShown(store->loadDevices());
            devices = co_await std::move(loading);
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
        if (!stillShown(self) || !stillShown(dialog)) co_return std::nullopt;

        auto *sheet = new BottomSheet(dialog);
        sheet->setObjectName(QStringLiteral("playerSheet"));
        // Filled by the device rows when one is clicked; still empty if the sheet is closed
        // without a pick.
        std::optional<Device> chosen;
        if (devices.isEmpty()) {
            QLabel *none = makeSecondaryLabel(
                QStringLiteral("Aucun écran dans l’appli : ajoutez d’abord les écrans des salons "
                               "dans l’onglet Écrans."),
                sheet->body());
            none->setObjectName(QStringLiteral("playerSheetEmpty"));
            sheet->contentLayout()->addWidget(none);
        } else {
            sheet->addTitle(QStringLiteral("Choisir l’écran"));
            addDeviceRows(
                sheet, devices, QStringLiteral("playerSheetList"), QStringLiteral("playerRow_"),
                [](const Device &device) {
                    // A device without a name is shown by its address.
                    return DeviceRowText{device.name.isEmpty() ? device.ip : device.name,
                                         device.ip};
                },
                chosen);
        }
        co_await sheet->run();
        if (!stillShown(self) || !stillShown(dialog) || !chosen) co_return std::nullopt;
        // The new room is made from the player with the form's kind and the number of rooms
        // already listed.
        co_return AvailabilityRoom::ofPlayer(*chosen, m_form.kind(), m_form.roomCount());
    }

    // The menu depends on the room: "up" only below the first row, a logo only for meeting rooms,
    // removing a logo only when one is set; the first row of a meeting list without logo thus
    // offers rename, logo and remove.
    QCoro::Task<> chooseRoomAction(quint64 key)
    {
        const qsizetype index = indexOf(key);
        // The room may have been removed between the click and this call.
        if (index < 0) co_return;
        const bool hasLogo = m_form.logoPath(index).has_value();
        QList<SheetAction> actions;
        if (index > 0) {
            actions.append(
                {QStringLiteral("up"), QStringLiteral("arrow_upward"), QStringLiteral("Monter")});
        }
        actions.append({QStringLiteral("rename"), QStringLiteral("drive_file_rename_outline"),
                        QStringLiteral("Renommer")});
        if (!funeral()) {
            actions.append({QStringLiteral("logo"), QStringLiteral("image"),
                            QStringLiteral("Logo de l’occupant…")});
        }
        if (hasLogo) {
            actions.append({QStringLiteral("removeLogo"), QStringLiteral("delete_outline"),
                            QStringLiteral("Retirer le logo")});
        }
        actions.append({QStringLiteral("remove"), QStringLiteral("delete"),
                        QStringLiteral("Retirer de la liste")});
        QPointer<AvailabilityState> self(this);
        const std::optional<QString> chosen = co_await chooseSheetAction(
            m_dialog, QStringLiteral("roomActionsSheet"), std::move(actions));
        // The state may be gone once the sheet closes; a dismissed sheet gives no action.
        if (!stillShown(self) || !chosen) co_return;
        if (*chosen == QStringLiteral("up")) {
            m_form.moveUp(key);
            showRooms();
        } else if (*chosen == QStringLiteral("rename")) {
            // The rename and logo flows do their own lookup by key and their own rebuild.
            co_await rename(key);
        } else if (*chosen == QStringLiteral("logo")) {
            co_await pickLogo(key);
        } else if (*chosen == QStringLiteral("removeLogo")) {
            m_form.removeLogo(key);
            showRooms();
        } else if (*chosen == QStringLiteral("remove")) {
            m_form.remove(key);
            showRooms();
        }
    }

    QCoro::Task<> rename(quint64 key)
    {
        const qsizetype index = indexOf(key);
        if (index < 0) co_return;
        QPointer<AvailabilityState> self(this);
        auto *prompt = new AlertDialog(m_dialog, QStringLiteral("Nom affiché"), QString());
        prompt->setObjectName(QStringLiteral("renameRoomDialog"));
        auto *field = new QLineEdit(m_form.label(index), prompt->body());
        field->setObjectName(QStringLiteral("renameField"));
        // The same length cap that the dialog class sets for every rename.
        field->setMaxLength(AvailabilityDialog::kRenameLength);
        prompt->bodyLayout()->addWidget(field);
        prompt->addChoice(QStringLiteral("Annuler"), 0);
        prompt->addChoice(QStringLiteral("OK"), 1, true);
        // Return closes with 1 without going through a choice button.
        QObject::connect(field, &QLineEdit::returnPressed, prompt, [prompt] { prompt->done(1); });
        // Deferred to the next turn of the event loop so focus is taken once the prompt is shown.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        QPointer<AlertDialog> guard(prompt);
        QPointer<QLineEdit> fieldGuard(field);
        const int result = co_await prompt->run();
        std::optional<QString> typed;
        if (guard && fieldGuard) {
            // Accepted when OK was chosen, or when the run ended with 1 and no choice was
            // recorded, as Return does.
            const bool ok = prompt->choice() == 1 || (result == 1 && !prompt->choice());
            // Surrounding spaces are dropped; a name that is then empty is ignored below.
            if (ok) typed = field->text().trimmed();
            // The prompt goes at once; its field a moment later, once its last signals are in.
            // It waits hidden in this dialog, which takes it along if it closes first.
            if (self) {
                field->hide();
                field->setParent(m_dialog->body());
                disposeLater(field);
            }
        }
        // Only a non-empty name typed while the state still exists is applied.
        if (!stillShown(self) || !typed || typed->isEmpty()) co_return;
        self->m_form.rename(key, *typed);
        self->showRooms();
    }

    QCoro::Task<> pickArrow(quint64 key)
    {
        const qsizetype index = indexOf(key);
        if (index < 0) co_return;
        QPointer<AvailabilityState> self(this);
        // The picker opens on the room's current arrow and hint, with the room's name in its
        // title.
        QCoro::Task<std::optional<ArrowChoice>> picking = showArrowPicker(
            m_dialog, m_form.arrow(index),
            QStringLiteral("Direction de « ") + m_form.label(index) + QStringLiteral(" »"),
            m_form.hint(index));
        const std::optional<ArrowChoice> choice = co_await std::move(picking);
        if (!stillShown(self) || !choice) co_return;
        // The arrow and the hint are set together from the one choice.
        self->m_form.setArrow(key, choice->arrow, choice->hint);
        self->showRooms();
    }

    QCoro::Task<> pickLogo(quint64 key)
    {
        QPointer<AvailabilityState> self(this);
        // The callback holds the key and a guard, not the index or this, so a copy ending after a
        // reorder, a removal or the dialog's close lands on the right room or nowhere.
        std::function<void(const QString &)> apply = [self, key](const QString &copied) {
            if (stillShown(self)) self->setLogo(key, copied);
        };
        // Each room has its own copy: a pick for another room while this one copies must not
        // count as a newer pick of this room's logo.
        std::unique_ptr<PictureCopy> &copy = m_logoCopies[key];
        // Made on the first logo pick of a room and kept for the dialog's life, so later picks of
        // the same room reuse it.
        if (!copy) copy = std::make_unique<PictureCopy>(m_dialog, m_context, kLogoPrefix);
        QCoro::Task<> copying = copy->pickAndCopy(std::move(apply));
        co_await std::move(copying);
    }

    void setLogo(quint64 key, const QString &copied)
    {
        const std::optional<OccupantLogo> logo = OccupantLogo::fromCopy(copied);
        // A copy whose name does not parse, or whose room was removed while it copied, changes
        // nothing.
        if (!logo || indexOf(key) < 0) return;
        // The form keeps the player-side name, the time read from the copy, and the local path
        // used for the thumbnail.
        m_form.setLogo(key, logo->name, logo->setMs, copied);
        showRooms();
        showSnackBar(m_dialog,
                     QStringLiteral("Logo ajouté pour aujourd’hui : il s’affiche pendant "
                                    "l’occupation de la salle et se retire dès qu’elle est libre "
                                    "(au plus tard demain). Pensez à envoyer le programme."));
    }

    PlaylistItem build()
    {
        // The title is read from its field only here; every other setting is already in the form.
        m_form.title = m_title->text();
        // The saved item is built from the form with the context's keys, the row's seconds and the
        // item being edited, if any.
        return m_form.save(m_context.keys, m_duration->seconds(), m_initial);
    }

    ItemDialog *m_dialog;
    ItemDialogContext m_context;
    std::optional<PlaylistItem> m_initial;
    AvailabilityForm m_form;
    // One PictureCopy per room key, made on demand by pickLogo.
    std::map<quint64, std::unique_ptr<PictureCopy>> m_logoCopies;

    QLabel *m_explanation = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_count = nullptr;
    QVBoxLayout *m_rowsPlace = nullptr;
    QWidget *m_rowsWidget = nullptr;
    QPushButton *m_add = nullptr;
    // A room is being added: its sheets are read or shown.
    bool m_adding = false;
    LightDarkPicker *m_themePicker = nullptr;
    QVBoxLayout *m_switchesPlace = nullptr;
    QWidget *m_switches = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

// The shared helper makes the dialog, builds an AvailabilityState from the context, item and kind,
// and resolves with what build returns, or nothing on cancel.
QCoro::Task<std::optional<PlaylistItem>>
AvailabilityDialog::show(QWidget *parent, ItemDialogContext context,
                         std::optional<PlaylistItem> initial, std::optional<QString> kind)
{
    return showItemDialog<AvailabilityState>(
        parent,
        {.objectName = QStringLiteral("availabilityDialog"),
         .addTitle = QStringLiteral("Synthèse de disponibilité"),
         .editTitle = QStringLiteral("Modifier la synthèse"),
         .saveLabel = ItemDialogConfig::SaveLabel::alwaysSave,
         .contentWidth = 480},
        initial.has_value(), context, initial, kind);
}

} // namespace vp
