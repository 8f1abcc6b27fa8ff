/*
 * Lets the user pick a zone layout from a row of miniature cards and give each zone a programme,
 * then sends that split screen to one player. The constructor builds the bar and the send button
 * and starts load(), which reads the programme summaries and only then builds the page through
 * buildContent(). After that, selectTemplate() and assignZone() change m_template and m_zones and
 * redraw through showZones(), and send() hands a manifest builder to sendToPlayer(). The flags
 * m_loading, m_sending and m_choosing are shared by these coroutines: they keep a press from
 * starting a second sheet or send, or acting before the programmes are known.
 */
#include "ui/programmes/zone_editor_screen.h"

#include "app_services.h"
#include "models/players/screen_type.h"
#include "services/players/bundle_send.h"
#include "services/players/device_api.h"
#include "services/players/send_manifest.h"
#include "services/storage/local_store.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/card_row.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/loading_body.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/programmes/card_list.h"
#include "ui/programmes/programme_picker_sheet.h"
#include "ui/programmes/zone_template_preview.h"
#include "ui/sending/send_to_player.h"
#include "ui/shell/dialog_registry.h"
#include "ui/shell/open_screen.h"
#include "utils/french_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vp {

namespace {

// Every template card has this one width, so the flow layout lines them up in equal columns.
constexpr int kTemplateCardWidth = 132;
// Background of the chosen card, used only by setChosen().
constexpr QRgb kChosenFill = 0xFFE3F2FD;

} // namespace

// One layout to choose: its miniature and its label.
class ZoneEditorScreen::TemplateCard : public QFrame
{
  public:
    TemplateCard(const ZoneTemplateOption &option, bool chosen, std::function<void()> choose,
                 QWidget *parent)
        : QFrame(parent), m_choose(std::move(choose))
    {
        // The id in the name serves twice: showZones() finds the chosen card by comparing names,
        // and the style sheet's QFrame#name selector styles this frame alone, not the QLabel
        // inside it, which is also a QFrame.
        setObjectName(QStringLiteral("zoneTemplate_") + option.id);
        setAccessibleName(option.label);
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(kTemplateCardWidth);
        setChosen(chosen);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 8);
        layout->setSpacing(6);
        layout->addWidget(new ZoneTemplatePreview(option.rows, this));
        auto *label = new QLabel(option.label, this);
        label->setObjectName(QStringLiteral("zoneTemplateLabel"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        layout->addWidget(label);
    }

    void setChosen(bool chosen)
    {
        // Kept as a property readable from outside; the look comes from the style sheet rebuilt
        // below on each call.
        setProperty("chosen", chosen);
        const ColorScheme &s = appColorScheme();
        setStyleSheet(
            chosen ? QStringLiteral("QFrame#%1 { background: %2; border: 2px solid %3;"
                                    " border-radius: 10px; }")
                         .arg(objectName(), QColor::fromRgba(kChosenFill).name(), s.primary.name())
                   : QStringLiteral("QFrame#%1 { background: transparent; border: 1px "
                                    "solid %2; border-radius: 10px; }")
                         .arg(objectName(), s.outlineVariant.name()));
    }

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on the release of the left button inside the card, so a press dragged off the card
        // chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // Copied first so the callable stays alive for the whole call even if the card, and
            // its m_choose, is destroyed during it.
            const std::function<void()> choose = m_choose;
            choose();
            return;
        }
        QFrame::mouseReleaseEvent(event);
    }

  private:
    std::function<void()> m_choose;
};

// m_zones starts as one empty zone against the first layout of zoneTemplateOptions();
// selectTemplate() then keeps its size at the layout's zoneCount().
ZoneEditorScreen::ZoneEditorScreen(AppServices &services, Device device, QWidget *parent)
    : QWidget(parent), m_services(services), m_device(std::move(device)),
      m_api(services.makeDeviceApi()),
      m_template(&zoneTemplateOptions().front()), m_zones{std::nullopt}
{
    setObjectName(QStringLiteral("zoneEditorScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(QStringLiteral("Écran divisé en zones"), this);
    connect(bar, &AppBar::backRequested, this, [this] {
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    layout->addWidget(bar);

    m_body = new LoadingBody(QStringLiteral("zoneContent"), this);
    layout->addWidget(m_body, 1);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(16, 8, 16, 16);
    m_send = new QPushButton(QStringLiteral("Envoyer à l'écran"), footer);
    m_send->setObjectName(QStringLiteral("zoneSend"));
    applyFilledButtonStyle(m_send);
    // A layout inside the button puts the spinner at its left; refreshSendButton() shows it only
    // while sending.
    auto *inside = new QHBoxLayout(m_send);
    inside->setContentsMargins(20, 0, 0, 0);
    m_sendSpinner = new Spinner(16, 2, appColorScheme().onPrimary, m_send);
    m_sendSpinner->setObjectName(QStringLiteral("zoneSendSpinner"));
    inside->addWidget(m_sendSpinner, 0, Qt::AlignVCenter);
    inside->addStretch();
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    footerLayout->addWidget(readableColumn(m_send));
    layout->addWidget(footer);
    // m_loading is still true here, so the button starts disabled.
    refreshSendButton();

    // The read starts now; the page is built when it completes, after the constructor has
    // returned.
    load();
}

ZoneEditorScreen::~ZoneEditorScreen() = default;

QCoro::Task<> ZoneEditorScreen::load()
{
    // Tells, after the wait, whether the screen was destroyed meanwhile.
    QPointer<ZoneEditorScreen> self(this);
    QList<ProgrammeSummary> programmes;
    QString failure;
    try {
        QCoro::Task<QList<ProgrammeSummary>> reading =
            m_services.store.readProgrammeSummaries(false);
        programmes = co_await std::move(reading);
    } catch (const UserError &error) {
        failure = error.message();
    }
    // A screen that is gone is not touched.
    if (!stillShown(self)) co_return;
    m_programmes = std::move(programmes);
    m_loading = false;
    buildContent();
    refreshSendButton();
    // Shown after the page is built, so the page is already behind the alert.
    if (!failure.isEmpty()) showAlert(this, QStringLiteral("Lecture impossible"), failure);
}

void ZoneEditorScreen::refreshSendButton()
{
    // Enabled only once the programmes are read and while no send runs.
    m_send->setEnabled(!m_loading && !m_sending);
    m_sendSpinner->setVisible(m_sending);
    // While sending, the spinner takes the icon's place.
    m_send->setIcon(
        m_sending ? QIcon() : materialIcon(QStringLiteral("send"), appColorScheme().onPrimary, 18));
}

void ZoneEditorScreen::buildContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    layout->addWidget(makeSectionHeading(QStringLiteral("Modèle d'écran"), content));
    auto *templates = new QWidget(content);
    auto *flow = new FlowLayout(templates, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ZoneTemplateOption &option : zoneTemplateOptions()) {
        auto *card = new TemplateCard(
            option, &option == m_template, [this, &option] { selectTemplate(option); }, templates);
        m_templateCards.append(card);
        flow->addWidget(card);
    }
    layout->addWidget(templates);
    layout->addSpacing(12);

    // Its text, with the zone count, is set by showZones().
    m_zoneHeading = makeSectionHeading(QString(), content);
    m_zoneHeading->setObjectName(QStringLiteral("zoneCountHeading"));
    layout->addWidget(m_zoneHeading);
    layout->addWidget(makeSecondaryLabel(
        QStringLiteral("Chaque zone joue son programme en boucle, indépendamment des autres."),
        content));
    // A card per zone, keyed by its place: a zone keeps its card, and the focus in it, across a
    // change of the layout or of its programme.
    m_zoneList = new LazyColumn(m_body->scrollArea(), content, 8);
    // Each face carries a 1-based number; the card turns it back into the zone index.
    m_zoneCards = CardList::listIn(
        m_zoneList,
        [this](const CardFace &face, QWidget *parent) {
            auto *chevron = makeIconLabel(QStringLiteral("chevron_right"), 24,
                                          appColorScheme().onSurfaceVariant);
            auto *card = new CardRow(makeNumberAvatar(face.number, nullptr), face.title, {},
                                     chevron, parent);
            card->setObjectName(QStringLiteral("zoneCard"));
            // For example the third card, number 3, assigns zone 2.
            const int index = face.number - 1;
            card->setAction([this, index] { assignZone(index); });
            return card;
        },
        this);
    layout->addWidget(m_zoneList);
    layout->addStretch();
    m_body->setContent(content);
    showZones();
}

void ZoneEditorScreen::showZones()
{
    // Before buildContent() there are no cards to update.
    if (!m_zoneCards) return;
    // The chosen card is recognised by the name given in its constructor, "zoneTemplate_" followed
    // by the option id.
    for (TemplateCard *card : std::as_const(m_templateCards))
        card->setChosen(card->objectName() == QStringLiteral("zoneTemplate_") + m_template->id);
    m_zoneHeading->setText(QStringLiteral("Programme de chaque zone (%1)")
                               .arg(frenchInteger(m_template->zoneCount())));
    QList<CardFace> cards;
    // For three zones with only the second set, the keys are "0", "1", "2", the numbers 1 to 3,
    // and the first and last titles read "Zone vide (écran noir)".
    for (int i = 0; i < m_zones.size(); ++i) {
        const std::optional<ProgrammeSummary> &zone = m_zones.at(i);
        cards.append({QString::number(i),
                      zone ? zone->displayName() : QStringLiteral("Zone vide (écran noir)"),
                      {},
                      i + 1});
    }
    m_zoneCards->show(std::move(cards));
}

void ZoneEditorScreen::selectTemplate(const ZoneTemplateOption &option)
{
    // The same option, by address or by id, changes nothing.
    if (&option == m_template || option.id == m_template->id) return;
    m_template = findZoneTemplate(option.id);
    // Shrinking drops the programmes of the last zones; growing adds empty ones. From four zones
    // to two, zones 0 and 1 keep theirs; going back to four gives zones 2 and 3 empty.
    m_zones.resize(m_template->zoneCount());
    showZones();
}

QCoro::Task<> ZoneEditorScreen::assignZone(int index)
{
    // One sheet at a time, and none before the programmes are read.
    if (m_choosing || m_loading) co_return;
    QPointer<ZoneEditorScreen> self(this);
    m_choosing = true;
    const std::optional<ZoneChoice> choice =
        co_await showZoneProgrammeSheet(this, index, m_programmes);
    if (!stillShown(self)) co_return;
    m_choosing = false;
    // The layout may have shrunk under the sheet.
    if (!choice || index >= m_zones.size()) co_return;
    // Stores what the sheet chose for that zone and redraws the cards.
    m_zones[index] = choice->programme;
    showZones();
}

QCoro::Task<> ZoneEditorScreen::send()
{
    // A press while loading or while an earlier send runs does nothing.
    if (m_loading || m_sending) co_return;
    QPointer<ZoneEditorScreen> self(this);

    SendToPlayerOptions options;
    options.device = m_device;
    options.progressTitle = QStringLiteral("Envoi à « ") + m_device.name + QStringLiteral(" »…");
    options.offerRetry = false;
    // m_sending is set only when sendToPlayer() starts an attempt, not at the press, so the
    // spinner shows only while an attempt runs.
    options.onAttemptStarting = [this] {
        m_sending = true;
        refreshSendButton();
    };
    options.buildManifest = [this]() -> std::shared_ptr<const ManifestWork> {
        // The programmes as stored when the attempt starts, read with the manifest's work.
        return BundleSend::zonesWork(m_services.store, m_zones, m_template->id, m_services.apiKeys,
                                     m_services.clock->now());
    };

    const SendOutcome outcome = co_await sendToPlayer(this, *m_api, std::move(options));
    // A press while the face query of an earlier one runs changes nothing of that send.
    if (!stillShown(self) || outcome == SendOutcome::alreadySending) co_return;
    // Any finished outcome other than alreadySending gives the button back.
    m_sending = false;
    refreshSendButton();
    if (outcome == SendOutcome::sent) {
        showSnackBar(this, QStringLiteral("Écran divisé envoyé à « ") + m_device.name +
                               QStringLiteral(" »."));
        // Only a successful send closes the screen.
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    }
}

void ZoneEditorScreen::serve(DialogRegistry &dialogs, AppServices &services)
{
    // The registry keeps this pointer, so `services` must outlive every use of dialogs.zoneEditor;
    // each call builds a fresh screen for its device.
    AppServices *owner = &services;
    dialogs.zoneEditor = [owner](QWidget *context, Device device) {
        return pushBuiltScreen(context,
                               [owner, device] { return new ZoneEditorScreen(*owner, device); });
    };
}

} // namespace vp
