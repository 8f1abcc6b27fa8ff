/*
 * Builds the sheet that confirms a player before it is added. The constructor makes the widgets
 * and then starts loadInfo, which asks the player for its information up to kAttempts times. The
 * answer, or its absence, sets the detected type, the preselected type unless the user has already
 * picked one, and the unreachable warning. refresh() derives every widget's state from m_loading,
 * m_saving and m_unreachable, so each change of those flags is followed by a call to it. save()
 * sends the chosen type through applyScreenType, builds the Device and accepts, and
 * showConfirmDeviceSheet hands that Device back through the accepted signal.
 */
#include "ui/players/confirm_device_sheet.h"

#include "models/players/screen_type_inference.h"
#include "services/players/device_api.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/thin_progress_bar.h"
#include "ui/players/apply_screen_type.h"
#include "ui/players/screen_type_selector.h"
#include "ui/players/screen_type_sheet.h"
#include "utils/french_spaces.h"
#include "utils/uuid.h"

#include <qcoro/qcorotimer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace vp {

namespace {

// The sheet never falls back to a client of its own making: the caller's factory decides where
// the requests go (loopback in tests).
std::unique_ptr<DeviceApi> makeApi(const ConfirmDeviceOptions &options)
{
    // Thrown from the member-initializer list, so it happens before any widget is built.
    if (!options.makeApi) throw std::invalid_argument("ConfirmDeviceSheet: missing makeApi");
    return options.makeApi();
}

const QString kUnreachableText = QStringLiteral(
    "Cet écran ne répond pas pour l'instant. Vous pouvez l'enregistrer, mais il apparaîtra "
    "« Hors ligne » et ne recevra ni sa forme ni ses programmes tant qu'il ne répond pas. "
    "Vérifiez qu'il est allumé et sur le même réseau ; s'il affiche bien son adresse, "
    "redémarrez-le.");

} // namespace

std::optional<ScreenType>
ConfirmDeviceSheet::announcedType(const std::optional<DiscoveredDevice> &announced)
{
    return announcedScreenType(announced);
}

ScreenType ConfirmDeviceSheet::typeFromInfo(const DeviceInfo &info)
{
    return screenTypeFromInfo(info);
}

// Members are initialized in declaration order: m_api comes from m_options, and m_detected and
// m_selected both start at the announced type, so the selector shows it before any answer arrives.
ConfirmDeviceSheet::ConfirmDeviceSheet(QWidget *parent, ConfirmDeviceRequest request,
                                       Options options)
    : BottomSheet(parent), m_request(std::move(request)), m_options(std::move(options)),
      m_api(makeApi(m_options)), m_announcedType(announcedType(m_request.announced)),
      m_detected(m_announcedType), m_selected(m_announcedType)
{
    setObjectName(QStringLiteral("confirmDeviceSheet"));
    setMaximumPanelWidth(screenTypeSheetMaxWidth());
    const ColorScheme &scheme = appColorScheme();
    QVBoxLayout *content = contentLayout();
    QWidget *host = body();

    addTitle(QStringLiteral("Confirmer cet écran"))->setObjectName(QStringLiteral("confirmTitle"));

    auto *nameLabel = makeSecondaryLabel(QStringLiteral("Nom de l'écran"), host, 12);
    auto *nameBox = new QVBoxLayout;
    nameBox->setSpacing(4);
    nameBox->addWidget(nameLabel);
    m_name = new QLineEdit(m_request.name, host);
    m_name->setObjectName(QStringLiteral("confirmName"));
    m_name->setAccessibleName(QStringLiteral("Nom de l'écran"));
    nameLabel->setBuddy(m_name);
    nameBox->addWidget(m_name);
    content->addLayout(nameBox);

    auto *address = makeSecondaryLabel(QStringLiteral("Adresse : ") + m_request.ip +
                                           QLatin1Char(':') + QString::number(m_request.port),
                                       host);
    address->setObjectName(QStringLiteral("confirmAddress"));
    content->addWidget(address);

    auto *typeTitle = new QLabel(QStringLiteral("Type d'écran"), host);
    QFont bold = typeTitle->font();
    bold.setBold(true);
    typeTitle->setFont(bold);
    content->addWidget(typeTitle);

    m_progress = makeThinProgressBar(host);
    m_progress->setObjectName(QStringLiteral("confirmLoading"));
    content->addWidget(m_progress);

    m_help = makeSecondaryLabel(QString(), host, 12);
    m_help->setObjectName(QStringLiteral("confirmHelp"));
    content->addWidget(m_help);

    // This first selector is replaced whenever setDetected runs.
    m_selector = new ScreenTypeSelector(m_selected, m_detected, host);
    connect(m_selector, &ScreenTypeSelector::tapped, this, &ConfirmDeviceSheet::pick);
    content->addWidget(m_selector);

    m_warning = new QFrame(host);
    m_warning->setObjectName(QStringLiteral("confirmUnreachable"));
    m_warning->setAttribute(Qt::WA_StyledBackground);
    m_warning->setStyleSheet(QStringLiteral("#confirmUnreachable { background: #FFF4E0;"
                                            " border: 1px solid #F0C27A; border-radius: 10px; }"));
    auto *warningLayout = new QHBoxLayout(m_warning);
    warningLayout->setContentsMargins(12, 10, 12, 10);
    warningLayout->setSpacing(10);
    warningLayout->addWidget(
        makeIconLabel(QStringLiteral("wifi_off"), 20, QColor(0xFF9A4A00), m_warning), 0,
        Qt::AlignTop);
    auto *warningText = new QLabel(withNonBreakingSpaces(kUnreachableText), m_warning);
    warningText->setObjectName(QStringLiteral("confirmUnreachableText"));
    warningText->setWordWrap(true);
    QFont small = warningText->font();
    small.setPixelSize(12);
    warningText->setFont(small);
    warningText->setStyleSheet(QStringLiteral("color: #5C3A00; background: transparent;"));
    auto *warningColumn = new QVBoxLayout;
    warningColumn->addWidget(warningText);
    m_retry = new QPushButton(QStringLiteral("Réessayer"), m_warning);
    m_retry->setObjectName(QStringLiteral("confirmRetry"));
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    // The returned task is not awaited; it guards itself with its own QPointer checks.
    connect(m_retry, &QPushButton::clicked, this, [this] { loadInfo(); });
    warningColumn->addWidget(m_retry, 0, Qt::AlignLeft);
    warningLayout->addLayout(warningColumn, 1);
    content->addWidget(m_warning);

    m_save = new QPushButton(QStringLiteral("Enregistrer cet écran"), host);
    m_save->setObjectName(QStringLiteral("confirmSave"));
    m_save->setIcon(materialIcon(QStringLiteral("check"), scheme.onPrimary, 18));
    applyFilledButtonStyle(m_save);
    // A layout on the button itself puts the spinner at its left edge, pushed there by the
    // stretch.
    auto *saveLayout = new QHBoxLayout(m_save);
    saveLayout->setContentsMargins(16, 0, 0, 0);
    m_saveSpinner = new Spinner(18, 2, scheme.onSurface, m_save);
    m_saveSpinner->setObjectName(QStringLiteral("confirmSaving"));
    m_saveSpinner->hide();
    saveLayout->addWidget(m_saveSpinner, 0, Qt::AlignVCenter);
    saveLayout->addStretch();
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // In the footer, so it stays in view however far the content scrolls.
    footerLayout()->addWidget(m_save);

    // m_loading starts true, so the first refresh shows the progress bar and hides the help.
    refresh();
    loadInfo();
}

ConfirmDeviceSheet::~ConfirmDeviceSheet() = default;

QCoro::Task<> ConfirmDeviceSheet::loadInfo()
{
    QPointer<ConfirmDeviceSheet> self(this);
    // On the first call the flags are already in the loading state and nothing changes; on a retry
    // after failure (m_loading false, m_unreachable true) they are reset so the progress bar comes
    // back and the warning goes.
    if (!m_loading || m_unreachable) {
        m_loading = true;
        m_unreachable = false;
        refresh();
    }
    std::optional<DeviceInfo> info;
    // The loop stops as soon as an answer arrives. With kAttempts 3 and the default 1000 ms delay,
    // a silent player costs three requests and two pauses, about 2 s plus the request times.
    for (int attempt = 0; attempt < kAttempts && !info; ++attempt) {
        if (attempt > 0) {
            co_await QCoro::sleepFor(m_options.retryDelay);
            // The sheet may be closed while sleeping; returning here keeps members from being
            // touched after deletion.
            if (!stillShown(self)) co_return;
        }
        try {
            info = co_await m_api->getInfo(m_request.ip, m_request.port);
        } catch (...) {
            // Whatever went wrong, the player did not answer this time.
        }
        if (!stillShown(self)) co_return;
    }

    if (info) {
        m_info = info;
        const ScreenType type = typeFromInfo(*info);
        // A type the user has already tapped is kept; the answer then only moves the detected
        // mark.
        if (!m_picked) m_selected = type;
        setDetected(type);
    } else {
        // Without an answer the preselection falls back to the announced type, else to landscape.
        if (!m_picked) m_selected = m_announcedType.value_or(ScreenType::landscape);
        setDetected(m_announcedType);
        m_unreachable = true;
    }
    m_loading = false;
    refresh();
}

QCoro::Task<> ConfirmDeviceSheet::save()
{
    // Blocks a second save while applyScreenType is running; refresh also disables the button.
    if (m_saving) co_return;
    QPointer<ConfirmDeviceSheet> self(this);
    const ScreenType chosen = m_selected.value_or(ScreenType::landscape);
    // Saving goes on with what is known now; an answer that comes later is not waited for.
    const std::optional<DeviceInfo> info = m_info;
    m_saving = true;
    refresh();

    // A player that did not take the type keeps it as pending, to be sent again once it answers.
    auto sending = applyScreenType(this, *m_api, info, m_request.ip, m_request.port, chosen);
    const ScreenTypeApplied applied = co_await std::move(sending);
    if (!stillShown(self)) co_return;
    const bool delivered = applied.delivered;

    Device device;
    // An empty identifier is treated like none, so the player gets a fresh UUID.
    const bool hasId = m_request.id && !m_request.id->isEmpty();
    device.id = hasId ? *m_request.id : newUuid();
    const QString name = m_name->text().trimmed();
    // The name is trimmed first, so a name of only spaces also falls back to the address.
    device.name = name.isEmpty() ? m_request.ip : name;
    device.ip = m_request.ip;
    device.port = m_request.port;
    device.screenType = chosen;
    // Pending when no information was known at save time or the type did not reach the player; for
    // example, a delivered type with no information is still pending.
    device.screenTypePending = !info || !delivered;
    m_result = device;
    // accept() emits accepted, from which showConfirmDeviceSheet reads m_result.
    accept();
}

void ConfirmDeviceSheet::pick(ScreenType type)
{
    m_selected = type;
    // Recorded so that a later answer from loadInfo does not overwrite the user's choice.
    m_picked = true;
    m_selector->setSelected(type);
}

void ConfirmDeviceSheet::setDetected(std::optional<ScreenType> detected)
{
    // The selector draws the detected mark when it is made; a new one replaces it.
    m_detected = detected;
    // The new selector gets the old one's parent; replaceWidget returns the layout item that held
    // the old one, which is deleted, and deleting the old widget also drops its connection to
    // pick.
    auto *selector = new ScreenTypeSelector(m_selected, m_detected, m_selector->parentWidget());
    connect(selector, &ScreenTypeSelector::tapped, this, &ConfirmDeviceSheet::pick);
    delete contentLayout()->replaceWidget(m_selector, selector);
    delete m_selector;
    m_selector = selector;
}

QString ConfirmDeviceSheet::helpText() const
{
    // Priority: the player's own information, then the announced type, then a plain prompt; a
    // faceCount of 2 or more adds ", 2 faces".
    if (m_info) {
        return QStringLiteral("Présélectionné d'après l'écran (%1 × %2%3). Touchez un autre "
                              "schéma pour corriger.")
            .arg(m_info->width)
            .arg(m_info->height)
            .arg(m_info->faceCount >= 2 ? QStringLiteral(", 2 faces") : QString());
    }
    if (m_announcedType) {
        const DiscoveredDevice &announced = *m_request.announced;
        // The size is shown only when both dimensions are at least 1; 0 × 1080 gives no size.
        const QString size =
            announced.width >= 1 && announced.height >= 1
                ? QStringLiteral(" (%1 × %2)").arg(announced.width).arg(announced.height)
                : QString();
        return QStringLiteral("Forme proposée d'après ce que l'écran annonce sur le réseau%1 : "
                              "vérifiez-la.")
            .arg(size);
    }
    return QStringLiteral("Choisissez la forme de l'écran.");
}

void ConfirmDeviceSheet::refresh()
{
    // The progress bar and the help text take turns: exactly one of them is visible.
    m_progress->setVisible(m_loading);
    m_help->setVisible(!m_loading);
    m_help->setText(withNonBreakingSpaces(helpText()));
    m_selector->setSelected(m_selected);
    // The warning appears only once loading has ended, so it is hidden during a retry.
    m_warning->setVisible(m_unreachable && !m_loading);
    m_retry->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
    // The icon is removed while saving so the spinner takes its place.
    m_save->setIcon(
        m_saving ? QIcon() : materialIcon(QStringLiteral("check"), appColorScheme().onPrimary, 18));
    m_saveSpinner->setVisible(m_saving);
}

QCoro::Task<std::optional<Device>> showConfirmDeviceSheet(QWidget *context,
                                                          ConfirmDeviceRequest request,
                                                          ConfirmDeviceSheet::Options options)
{
    auto *sheet = new ConfirmDeviceSheet(context, std::move(request), std::move(options));
    std::optional<Device> device;
    // The sheet is the receiver, so the connection ends with it; `device` lives in the coroutine
    // frame and stays valid while run() is awaited.
    QObject::connect(sheet, &OverlayDialog::accepted, sheet,
                     [sheet, &device] { device = sheet->result(); });
    // When the sheet is dismissed without accepting, `device` stays empty.
    co_await sheet->run();
    co_return device;
}

} // namespace vp
