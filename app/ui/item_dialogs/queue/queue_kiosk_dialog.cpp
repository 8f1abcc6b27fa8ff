/*
 * Builds the form for a ticket kiosk item, for a kiosk screen that gives out queue numbers, and
 * turns it back into a playlist item. QueueKioskState is parented to the dialog and owns a working
 * copy of KioskSettings. Switches, the printer mode, the theme, the server choice and the service
 * list write into that copy as soon as they change. The plain text fields are read only when
 * build() runs at save time. The constructor first creates every widget, then registers build,
 * fills the server list, the services and the visible parts, and only then starts loading the
 * players, because each of those steps uses widgets made earlier.
 */
#include "ui/item_dialogs/queue/queue_kiosk_dialog.h"

#include "models/legal/kiosk_settings.h"
#include "models/players/device.h"
#include "models/queue/printer_address.h"
#include "models/queue/test_ticket.h"
#include "services/queue/network_printer.h"
#include "services/storage/local_store.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/labelled_field.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/row_buttons.h"
#include "ui/kit/segmented_choice.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/text_prompt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vp {

namespace {

// These are the codes of the two printer choices. The chosen handler stores network only when the
// code equals kNetwork, so any other code counts as USB.
const QString kUsb = QStringLiteral("usb");
const QString kNetwork = QStringLiteral("network");
// showResult uses kSentColor only when the text begins with the check mark. Every other message,
// including the badly written address, gets kFailedColor.
const QColor kSentColor = QColor::fromRgba(0xFF388E3C);
const QColor kFailedColor = QColor::fromRgba(0xFFEF6C00);
// The number of text lines the footer box is sized to show without scrolling.
constexpr int kFooterLines = 2;

QString sentText(const QString &host)
{
    // The leading check mark is what showResult tests to pick the success color, so it must stay
    // first.
    return QStringLiteral("✓ Ticket d’essai envoyé à ") + host +
           QStringLiteral(" : vérifiez qu’il est sorti.");
}

QString failedText(const QString &host)
{
    // This text starts with a warning sign rather than the check mark, so showResult gives it the
    // failure color.
    return QStringLiteral("⚠ L’imprimante ne répond pas à ") + host +
           QStringLiteral(". Vérifiez qu’elle est allumée, branchée au réseau et que son adresse "
                          "est sur le même réseau que cet appareil (adresse d’usine souvent "
                          "192.168.123.100, à changer avec l’outil du fabricant).");
}

// The widget the focus is on in its window, whether the window is active or not.
bool holdsFocus(const QWidget *widget)
{
    // setBusy uses this to move the focus aside before disabling the test button and to give it
    // back afterwards.
    return widget->window()->focusWidget() == widget;
}

// A labelled field with its help text under it.
QLineEdit *addField(QVBoxLayout *column, QWidget *parent, const QString &label,
                    const QString &objectName, const QString &text, const QString &hint,
                    const QString &help = {})
{
    QLineEdit *field = addLabelledField(column, parent, label, objectName, text, hint);
    // The grey note is added only when help text is given, so fields without help take no extra
    // row.
    if (!help.isEmpty()) column->addWidget(makeGreyNote(help, parent));
    return field;
}

// A part of the form shown only in some states, laid out as a column of its own.
QWidget *addArea(QVBoxLayout *column, QWidget *parent, const QString &objectName,
                 QVBoxLayout **inside)
{
    // The caller receives the inner layout through the out parameter. showParts hides or shows the
    // whole area as one unit.
    auto *area = new QWidget(parent);
    area->setObjectName(objectName);
    *inside = new QVBoxLayout(area);
    (*inside)->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);
    return area;
}

// The form of one open dialog; it lives and dies with the dialog.
class QueueKioskState : public QObject
{
  public:
    // The state is a child of the dialog, so Qt deletes it with the dialog. Every widget starts
    // from m_settings, which is read from the initial item.
    QueueKioskState(ItemDialog *dialog, const ItemDialogContext &context,
                    const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys), m_store(context.store),
          m_printers(context.printers), m_initial(initial), m_settings(KioskSettings::read(initial))
    {
        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();
        column->addWidget(makeGreyNote(
            QStringLiteral(
                "Pour la borne tactile de l’accueil : le client choisit sa file, tape son prénom "
                "et son nom, choisit son service (si demandé), reçoit son numéro, peut le garder "
                "sur son téléphone (QR code) et imprimer son ticket (imprimante 80 mm en USB ou "
                "en réseau). Il est ensuite appelé sur l’écran de la salle d’attente. Les noms "
                "et services ne sont vus que par les guichets, jamais à l’écran, et sont effacés "
                "chaque nuit."),
            body));

        auto *serverCaption = new QLabel(QStringLiteral("Écran de la salle d’attente"), body);
        column->addWidget(serverCaption);
        m_server = new QComboBox(body);
        m_server->setObjectName(QStringLiteral("serverField"));
        serverCaption->setBuddy(m_server);
        // activated fires only on a user's choice, not when showPlayers sets the index, so
        // rebuilding the list never overwrites the stored server.
        connect(m_server, &QComboBox::activated, this, [this](int index) { pickServer(index); });
        column->addWidget(m_server);
        column->addWidget(makeGreyNote(
            QStringLiteral("Celui qui a l’élément « File d’attente » (files, guichets, appels)."),
            body));

        m_title =
            addField(column, body, QStringLiteral("Titre de l’accueil"),
                     QStringLiteral("titleField"), m_settings.title, QStringLiteral("Bienvenue"));

        // Each switch writes its own KioskSettings member and calls showParts again, so the
        // dependent areas follow at once.
        addSwitch(column, body, QStringLiteral("askNameSwitch"),
                  QStringLiteral("Demander le prénom et le nom"),
                  QStringLiteral("Vus seulement par la personne qui appelle (guichet)."),
                  &KioskSettings::askName);
        addSwitch(column, body, QStringLiteral("askServiceSwitch"),
                  QStringLiteral("Demander le service"),
                  QStringLiteral("Après le nom, le client touche son service (gros boutons). Vu "
                                 "seulement par le guichet, jamais à l’écran."),
                  &KioskSettings::askService);
        // The services area sits right under its switch and is shown only while askService is on.
        buildServices(column, body);
        addSwitch(column, body, QStringLiteral("qrSwitch"),
                  QStringLiteral("QR code « Gardez votre numéro »"),
                  QStringLiteral("Le client scanne le QR code avec son téléphone : son ticket "
                                 "s’affiche en image (numéro, lieu, heure ; jamais son nom). Il "
                                 "faut Internet sur le téléphone."),
                  &KioskSettings::qr);
        // addArea fills headerColumn. The place name area is shown when either the QR code or
        // printing is on, since both use it.
        QVBoxLayout *headerColumn = nullptr;
        m_headerArea = addArea(column, body, QStringLiteral("headerArea"), &headerColumn);
        m_header =
            addField(headerColumn, m_headerArea, QStringLiteral("Nom du lieu (ticket et QR code)"),
                     QStringLiteral("headerField"), m_settings.header,
                     QStringLiteral("Ex. Maison de santé des Tilleuls"));
        addSwitch(column, body, QStringLiteral("printSwitch"),
                  QStringLiteral("Bouton « Imprimer mon ticket »"),
                  QStringLiteral("Imprimante de tickets 80 mm, en USB sur la borne ou sur le "
                                 "réseau."),
                  &KioskSettings::print);
        buildPrinting(column, body);

        // The callback stores the value in the working copy and sets it back on the picker so the
        // picker shows it.
        m_themePicker = new LightDarkPicker(
            m_settings.theme,
            [this](const QString &value) {
                m_settings.theme = value;
                m_themePicker->setValue(value);
            },
            body);
        column->addWidget(m_themePicker);

        // A stored duration is used only when it is present and nonzero. A missing or zero
        // duration falls back to KioskSettings::kDefaultDuration.
        m_duration =
            new DurationRow(initial && initial->durationSec ? *initial->durationSec
                                                            : KioskSettings::kDefaultDuration,
                            KioskSettings::kDefaultDuration, KioskSettings::kLowestDuration, body);
        m_duration->setLabel(QStringLiteral("Durée d'affichage (secondes)"));
        column->addWidget(m_duration);
        column->addWidget(makeGreyNote(
            QStringLiteral("Seul élément du programme : la borne reste affichée."), body));

        // The dialog calls build when it needs the item. build reads the current widgets, so it
        // can be called any number of times.
        dialog->setBuild([this] { return build(); });
        // Until the players arrive, or if they never do, the server list offers only this screen.
        showPlayers();
        showServices();
        showParts();
        // m_closed lets loadPlayers tell a closed dialog from one that is still opening.
        connect(dialog, &OverlayDialog::finished, this, [this] { m_closed = true; });
        // This call is not awaited. The coroutine runs until its first suspension and finishes
        // later on its own.
        loadPlayers();
    }

  private:
    // A pointer to a KioskSettings member lets one helper serve every switch. The row starts from
    // that member and writes back into it.
    void addSwitch(QVBoxLayout *column, QWidget *body, const QString &objectName,
                   const QString &title, const QString &subtitle, bool KioskSettings::*value)
    {
        auto *row = new SwitchRow(title, subtitle, m_settings.*value, body);
        row->setObjectName(objectName);
        connect(row, &SwitchRow::toggled, this, [this, value](bool on) {
            m_settings.*value = on;
            showParts();
        });
        column->addWidget(row);
    }

    void buildServices(QVBoxLayout *column, QWidget *body)
    {
        QVBoxLayout *area = nullptr;
        m_servicesArea = addArea(column, body, QStringLiteral("servicesArea"), &area);
        // The rows get a layout of their own so showServices can clear and rebuild them without
        // touching the note or the add button.
        m_serviceRows = new QVBoxLayout;
        m_serviceRows->setSpacing(0);
        area->addLayout(m_serviceRows);
        m_noService = makeGreyNote(
            QStringLiteral("Ajoutez au moins un service (sinon la question n’est pas posée)."),
            m_servicesArea);
        m_noService->setObjectName(QStringLiteral("noServiceNote"));
        area->addWidget(m_noService);
        m_addService = new QPushButton(QStringLiteral("Ajouter un service"), m_servicesArea);
        m_addService->setObjectName(QStringLiteral("addService"));
        m_addService->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 20));
        // Passing no index makes editService ask for a new service.
        connect(m_addService, &QPushButton::clicked, this, [this] { editService(std::nullopt); });
        area->addWidget(m_addService, 0, Qt::AlignLeft);
    }

    void buildPrinting(QVBoxLayout *column, QWidget *body)
    {
        QVBoxLayout *area = nullptr;
        m_printArea = addArea(column, body, QStringLiteral("printArea"), &area);
        auto *footerCaption = new QLabel(QStringLiteral("Bas du ticket"), m_printArea);
        area->addWidget(footerCaption);
        m_footer = new QPlainTextEdit(m_settings.footer, m_printArea);
        m_footer->setObjectName(QStringLiteral("footerField"));
        m_footer->setPlaceholderText(QStringLiteral("Merci de patienter en salle d’attente."));
        m_footer->setTabChangesFocus(true);
        // The height is the line spacing times kFooterLines, plus the document margin and frame
        // width on both sides. For example, a spacing of 17, a margin of 4 and a frame of 1 give
        // 34 + 8 + 2 = 44.
        const int lines = m_footer->fontMetrics().lineSpacing() * kFooterLines;
        m_footer->setFixedHeight(lines +
                                 2 * static_cast<int>(m_footer->document()->documentMargin()) +
                                 2 * m_footer->frameWidth());
        footerCaption->setBuddy(m_footer);
        area->addWidget(m_footer);

        // Each entry gives the code, the label, the icon name and the object name. The starting
        // choice comes from the network flag.
        m_mode = new SegmentedChoice(
            {{kUsb, QStringLiteral("USB"), QStringLiteral("usb"), QStringLiteral("printerUsb")},
             {kNetwork, QStringLiteral("Réseau"), QStringLiteral("router"),
              QStringLiteral("printerNetwork")}},
            m_settings.network ? kNetwork : kUsb, m_printArea);
        connect(m_mode, &SegmentedChoice::chosen, this, [this](const QString &code) {
            // Changing the mode drops any test result, since it belonged to the previous address,
            // and swaps the USB and network areas.
            m_settings.network = code == kNetwork;
            showResult(std::nullopt);
            showParts();
        });
        area->addWidget(m_mode);

        QVBoxLayout *network = nullptr;
        m_networkArea = addArea(area, m_printArea, QStringLiteral("networkArea"), &network);
        m_printerIp = addField(
            network, m_networkArea, QStringLiteral("Adresse IP de l’imprimante"),
            QStringLiteral("printerIpField"), m_settings.printerIp,
            QStringLiteral("Ex. 192.168.1.50"),
            QStringLiteral("Sur le même réseau que la borne (port 9100). Adresse d’usine souvent "
                           "192.168.123.100 : à changer avec l’outil du fabricant si votre réseau "
                           "est différent."));
        // These hints ask touch keyboards for a layout suited to typing an address.
        m_printerIp->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        // Editing the address hides a result that was about the previous text.
        connect(m_printerIp, &QLineEdit::textChanged, this, [this] { showResult(std::nullopt); });
        m_test = new QPushButton(QStringLiteral("Imprimer un ticket d’essai"), m_networkArea);
        m_test->setObjectName(QStringLiteral("testPrintButton"));
        m_receipt = materialIcon(QStringLiteral("receipt"), appColorScheme().primary, 20);
        m_test->setIcon(m_receipt);
        // The ring takes the icon's place while a ticket is on its way.
        auto *inButton = new QHBoxLayout(m_test);
        // The layout inside the button puts the ring at its left edge, where the icon is drawn.
        inButton->setContentsMargins(10, 0, 0, 0);
        m_ring = new Spinner(16, 2, appColorScheme().primary, m_test);
        m_ring->setObjectName(QStringLiteral("testPrintRing"));
        m_ring->hide();
        inButton->addWidget(m_ring, 0, Qt::AlignLeft | Qt::AlignVCenter);
        connect(m_test, &QPushButton::clicked, this, [this] { testPrint(); });
        network->addWidget(m_test, 0, Qt::AlignLeft);
        m_result = new QLabel(m_networkArea);
        m_result->setObjectName(QStringLiteral("testPrintResult"));
        // Plain text keeps a typed host from being read as markup.
        m_result->setTextFormat(Qt::PlainText);
        m_result->setWordWrap(true);
        QFont small = m_result->font();
        small.setPixelSize(12);
        m_result->setFont(small);
        // The label stays hidden until showResult is given a text.
        m_result->hide();
        network->addWidget(m_result);

        QVBoxLayout *usb = nullptr;
        m_usbArea = addArea(area, m_printArea, QStringLiteral("usbArea"), &usb);
        usb->addWidget(makeGreyNote(QStringLiteral("Branchée en USB sur la borne. Android : au "
                                                   "premier ticket, autoriser l’imprimante en "
                                                   "cochant « Toujours »."),
                                    m_usbArea));
        m_printerName =
            addField(usb, m_usbArea,
                     QStringLiteral("Nom de l’imprimante (Windows, "
                                    "facultatif)"),
                     QStringLiteral("printerNameField"), m_settings.printerName, QString(),
                     QStringLiteral("Vide : l’imprimante par défaut de Windows."));
    }

    // Hidden parts keep what was typed in them: it is saved all the same.
    void showParts()
    {
        m_servicesArea->setVisible(m_settings.askService);
        m_headerArea->setVisible(m_settings.qr || m_settings.print);
        m_printArea->setVisible(m_settings.print);
        // The network and USB areas sit inside the print area, so neither is visible while
        // printing is off.
        m_networkArea->setVisible(m_settings.network);
        m_usbArea->setVisible(!m_settings.network);
        // The dialog is told the form changed after every change of visibility.
        m_dialog->refresh();
    }

    QCoro::Task<> loadPlayers()
    {
        // Without a store no list is loaded, and only this screen is offered.
        if (!m_store) co_return;
        // self turns null if the state is deleted during the await, which the check after it
        // relies on.
        QPointer<QueueKioskState> self(this);
        QList<Device> devices;
        try {
            QCoro::Task<QList<Device>> loading = m_store->loadDevices();
            devices = co_await std::move(loading);
        } catch (const std::exception &) {
            // Without the list only "this screen" is offered; the stored player is kept.
            co_return;
        }
        // The dialog may still be on its way in (a store that answers at once); only a closed one
        // is left alone.
        if (!self || m_closed) co_return;
        // The list is replaced and the combo box rebuilt, which selects the stored server again if
        // it is now listed.
        m_devices = devices;
        showPlayers();
    }

    void showPlayers()
    {
        // Signals are blocked while the combo box is cleared and refilled, so its change signals
        // do not fire at each step.
        const QSignalBlocker quiet(m_server);
        m_server->clear();
        // Index 0 is always this screen, and device i sits at index i + 1, which pickServer relies
        // on.
        m_server->addItem(QStringLiteral("Cet écran (borne et affichage ensemble)"));
        const std::optional<QString> chosen = m_settings.serverId();
        int shown = 0;
        for (int i = 0; i < m_devices.size(); ++i) {
            const Device &device = m_devices.at(i);
            m_server->addItem(device.name.isEmpty() ? device.ip : device.name, device.id);
            // Only the first matching id is taken. If the stored id is at i = 2, the box shows
            // index 3. With no match the box shows 0, but the stored server stays in m_settings
            // until the user picks another.
            if (shown == 0 && chosen && device.id == *chosen) shown = i + 1;
        }
        m_server->setCurrentIndex(shown);
    }

    void pickServer(int index)
    {
        // Index 0, or any index beyond the device list, clears the server, which means this
        // screen.
        if (index <= 0 || index > m_devices.size()) {
            m_settings.server.reset();
            return;
        }
        const QString id = m_devices.at(index - 1).id;
        // The id is searched again in the list, so with duplicate ids the first device that has it
        // is stored.
        for (const Device &device : m_devices) {
            if (device.id == id) {
                m_settings.server = KioskSettings::serverOf(device);
                return;
            }
        }
    }

    void showServices()
    {
        // The old rows are released first. Each button's lambda holds its row's index, so rows
        // must be rebuilt after every change to the list.
        releaseLayoutWidgets(m_serviceRows);
        const QStringList &services = m_settings.services;
        for (int index = 0; index < services.size(); ++index) {
            // The index suffix gives each row's buttons their own object names.
            const QString suffix = QString::number(index);
            auto *row = new QWidget(m_servicesArea);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            QPushButton *name =
                makeTextRowButton(QStringLiteral("serviceRow_") + suffix, services.at(index), row);
            connect(name, &QPushButton::clicked, this, [this, index] { editService(index); });
            line->addWidget(name, 1);
            // Each icon button runs its change. The list is rebuilt only when the change reports
            // that something changed.
            const auto act = [this, row, line](const QString &objectName, const QString &icon,
                                               const QString &label, bool enabled,
                                               const std::function<bool()> &change) {
                QToolButton *button = makeRowIconButton(objectName, icon, label, row);
                button->setEnabled(enabled);
                connect(button, &QToolButton::clicked, this, [this, change] {
                    if (change()) showServices();
                });
                line->addWidget(button);
            };
            // Up is disabled on the first row, down on the last, and remove is always enabled.
            act(QStringLiteral("serviceUp_") + suffix, QStringLiteral("arrow_upward"),
                QStringLiteral("Monter"), index > 0,
                [this, index] { return m_settings.moveService(index, -1); });
            act(QStringLiteral("serviceDown_") + suffix, QStringLiteral("arrow_downward"),
                QStringLiteral("Descendre"), index < services.size() - 1,
                [this, index] { return m_settings.moveService(index, 1); });
            act(QStringLiteral("serviceRemove_") + suffix, QStringLiteral("delete_outline"),
                QStringLiteral("Retirer"), true,
                [this, index] { return m_settings.removeService(index); });
            m_serviceRows->addWidget(row);
        }
        m_noService->setVisible(services.isEmpty());
        // The add button turns off once the list holds kMaxServices entries.
        m_addService->setEnabled(services.size() < KioskSettings::kMaxServices);
        m_dialog->refresh();
    }

    QCoro::Task<> editService(std::optional<int> index)
    {
        QPointer<QueueKioskState> self(this);
        // A missing index or one past the end of the list counts as adding a new service.
        const bool renaming = index && *index < m_settings.services.size();
        QCoro::Task<std::optional<QString>> asking = askText(
            m_dialog, TextPrompt{
                          .objectName = QStringLiteral("serviceEditor"),
                          .title = renaming ? QStringLiteral("Modifier le service")
                                            : QStringLiteral("Nouveau service"),
                          .label = QStringLiteral("Nom du service"),
                          .text = renaming ? m_settings.services.at(*index) : QString(),
                          .hint = QStringLiteral("Ex. Consultation, Prise de sang, Secrétariat"),
                          .maxLength = KioskSettings::kServiceNameLength,
                      });
        const std::optional<QString> name = co_await std::move(asking);
        // Nothing changes if the dialog went away during the prompt or the prompt returned no
        // text.
        if (!stillShown(self) || !name) co_return;
        const bool changed =
            renaming ? m_settings.renameService(*index, *name) : m_settings.addService(*name);
        if (changed) showServices();
    }

    void showResult(const std::optional<QString> &text)
    {
        // No text both hides and empties the label, so a later showResult never shows a stale
        // message.
        m_result->setVisible(text.has_value());
        m_result->setText(text.value_or(QString()));
        if (!text) return;
        QPalette palette = m_result->palette();
        palette.setColor(QPalette::WindowText,
                         text->startsWith(QStringLiteral("✓")) ? kSentColor : kFailedColor);
        m_result->setPalette(palette);
    }

    // A disabled button cannot hold the focus, and Qt would hand it to the dialog's first control,
    // scrolling the form to its top, away from the ring and the result. The button's area holds
    // it meanwhile and gives it back to the button.
    void setBusy(bool busy)
    {
        m_busy = busy;
        // The focus moves to the area before the button is disabled, so Qt has no reason to move
        // it elsewhere.
        if (busy && holdsFocus(m_test)) m_networkArea->setFocus(Qt::OtherFocusReason);
        m_test->setEnabled(!busy);
        m_test->setIcon(busy ? QIcon() : m_receipt);
        m_ring->setVisible(busy);
        // The focus returns only if it is still on the area, so a focus the user moved meanwhile
        // is left where it is.
        if (!busy && holdsFocus(m_networkArea)) m_test->setFocus(Qt::OtherFocusReason);
    }

    // Sends the test ticket to the address as it is typed now, saved or not. The dialog may be
    // closed while the ticket is on its way: the connection still ends as usual, and nothing is
    // drawn then.
    QCoro::Task<> testPrint()
    {
        // A second request while a ticket is on its way is ignored.
        if (m_busy) co_return;
        const std::optional<PrinterAddress> address = PrinterAddress::parse(m_printerIp->text());
        // A badly written address is reported at once, without the busy state or any connection.
        if (!address) {
            showResult(QStringLiteral("Adresse mal écrite : par exemple 192.168.1.50"));
            bringResultIntoView();
            co_return;
        }
        setBusy(true);
        showResult(std::nullopt);
        QPointer<QueueKioskState> self(this);
        bool sent = false;
        try {
            // The printer is built from the options in the dialog context.
            const NetworkPrinter printer(m_printers);
            QCoro::Task<bool> sending = printer.send(
                address->host, static_cast<quint16>(address->port), TestTicket::bytes());
            sent = co_await std::move(sending);
        } catch (const std::exception &) {
            sent = false;
        }
        // After the await, nothing is drawn if the state is gone.
        if (!stillShown(self)) co_return;
        setBusy(false);
        showResult(sent ? sentText(address->host) : failedText(address->host));
        bringResultIntoView();
    }

    // The result appears under the button, possibly below the visible part of the form.
    void bringResultIntoView()
    {
        // Pending layout requests are handled first so the newly shown label has its real place
        // before scrolling. Otherwise the scroll would aim at an old position.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The label is scrolled into view with 8 pixels to spare above and below it.
        m_dialog->scrollArea()->ensureWidgetVisible(m_result, 0, 8);
    }

    PlaylistItem build() const
    {
        // The text fields are copied into a copy of the settings only here, so m_settings never
        // holds the typed text.
        KioskSettings values = m_settings;
        values.title = m_title->text();
        values.header = m_header->text();
        values.footer = m_footer->toPlainText();
        values.printerName = m_printerName->text();
        values.printerIp = m_printerIp->text();
        // The item is built from the keys, the chosen duration and the initial item being edited.
        return values.save(m_keys, m_duration->seconds(), m_initial);
    }

    // The dialog owns this state, not the other way round.
    ItemDialog *m_dialog;
    ApiKeys m_keys;
    LocalStore *m_store;
    NetworkPrinter::Options m_printers;
    std::optional<PlaylistItem> m_initial;
    KioskSettings m_settings;
    // These are in the same order as the combo box entries after its first entry.
    QList<Device> m_devices;
    bool m_busy = false;
    // Set when the dialog finishes, and checked by loadPlayers.
    bool m_closed = false;
    QComboBox *m_server = nullptr;
    QLineEdit *m_title = nullptr;
    QWidget *m_servicesArea = nullptr;
    QVBoxLayout *m_serviceRows = nullptr;
    QLabel *m_noService = nullptr;
    QPushButton *m_addService = nullptr;
    QWidget *m_headerArea = nullptr;
    QLineEdit *m_header = nullptr;
    QWidget *m_printArea = nullptr;
    QPlainTextEdit *m_footer = nullptr;
    SegmentedChoice *m_mode = nullptr;
    QWidget *m_networkArea = nullptr;
    QLineEdit *m_printerIp = nullptr;
    QPushButton *m_test = nullptr;
    QIcon m_receipt;
    Spinner *m_ring = nullptr;
    QLabel *m_result = nullptr;
    QWidget *m_usbArea = nullptr;
    QLineEdit *m_printerName = nullptr;
    LightDarkPicker *m_themePicker = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>> QueueKioskDialog::show(QWidget *parent,
                                                                ItemDialogContext context,
                                                                std::optional<PlaylistItem> initial)
{
    // showItemDialog builds the dialog with a QueueKioskState. It is given whether an initial item
    // exists, along with the context and the item.
    return showItemDialog<QueueKioskState>(
        parent,
        {.objectName = QStringLiteral("queueKioskDialog"),
         .addTitle = QStringLiteral("Borne à tickets"),
         .editTitle = QStringLiteral("Modifier la borne à tickets"),
         .saveLabel = ItemDialogConfig::SaveLabel::alwaysSave,
         .contentWidth = 460},
        initial.has_value(), context, initial);
}

} // namespace vp
