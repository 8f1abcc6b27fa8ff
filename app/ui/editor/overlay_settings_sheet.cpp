/*
 * A bottom sheet that edits a copy of a programme's overlay and news ticker. The constructor
 * copies the overlay into member fields and builds switches, logo buttons, clock-format radios,
 * feed radios and a custom-address field. Their handlers write those fields and most call
 * refresh(), which redraws the logo preview, shows or hides the dependent controls and enables
 * "Valider" from canConfirm(). pickLogo() copies a chosen picture into the media folder before the
 * new path is kept. overlay() reads the fields back, and show() opens the sheet through
 * awaitChoice with overlay() as the answer.
 */
#include "ui/editor/overlay_settings_sheet.h"

#include "app_services.h"
#include "models/rss_preset.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace vp {

namespace {

// Side of the logo preview in device-independent pixels. logoPreview multiplies it by the device
// pixel ratio, and the label is fixed to it.
constexpr int kPreviewSide = 56;

// The stored clock format string paired with the French label its radio shows.
struct ClockFormat
{
    const char *format;
    const char *label;
};

// Order matters: the first entry is the one checked when the stored format matches none of them.
const std::array<ClockFormat, 3> kClockFormats = {{
    {"HH:mm", "24h — 14:30"},
    {"HH:mm:ss", "24h avec secondes — 14:30:05"},
    {"dd/MM HH:mm", "Avec la date — 15/09 14:30"},
}};

// The logo as the sheet shows it: the picture fitted into a light grey rounded square, or the
// "image not supported" sign when the file is gone or unreadable.
QPixmap logoPreview(const std::optional<QString> &path, qreal ratio)
{
    // Drawn in device pixels, e.g. at ratio 2 the pixmap is 112×112 with a corner radius of 12.
    // setDevicePixelRatio at the end makes it lay out as 56×56 again.
    const int side = qRound(kPreviewSide * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, side, side), 6 * ratio, 6 * ratio);
    painter.fillPath(square, QColor(0xEE, 0xEE, 0xEE));

    QImage picture;
    if (path) {
        // An empty optional, whether the picture is not decoded yet or cannot be read, leaves a
        // null image and so falls to the placeholder branch. The ready handler in the constructor
        // calls refresh() again for the chosen path.
        picture = PictureReader::shared()
                      .picture(*path, QSize(side, side), PictureShape::inside)
                      .value_or(QImage());
    }
    if (!picture.isNull()) {
        // Scaled again so that whatever size the reader returns fits whole and is centred. Example
        // at ratio 1: a 56×28 result is drawn at x 0, y 14.
        const QImage fitted =
            picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The clip keeps the picture's corners inside the rounded grey square.
        painter.setClipPath(square);
        painter.drawImage(QPointF((side - fitted.width()) / 2.0, (side - fitted.height()) / 2.0),
                          fitted);
    } else {
        // The glyph is centred: at ratio 1 it is 24 pixels square and placed at 16, 16 in the
        // 56-pixel square.
        const qreal icon = 24 * ratio;
        drawIconGlyph(painter, QRectF((side - icon) / 2, (side - icon) / 2, icon, icon),
                      materialGlyph(QStringLiteral("image_not_supported")),
                      appColorScheme().onSurfaceVariant);
    }
    painter.end();
    // Set only after painting, so that the coordinates above are plain device pixels.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QLabel *makeHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

// A column of choices that is shown or hidden as a whole.
QVBoxLayout *makeColumn(QWidget *holder)
{
    // No margins, so the column lines up with the rows around it. The holder widget is what
    // refresh() shows or hides.
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return column;
}

QFrame *makeDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // The stylesheet colour is the pen of a plain horizontal-line frame, so the divider takes the
    // scheme's outline variant colour.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().outlineVariant.name()));
    return line;
}

} // namespace

// Only the overlay's values are copied here. The feed selection is set by selectFeed at the end,
// once the feed radios and the custom field it writes to exist.
OverlaySettingsSheet::OverlaySettingsSheet(QWidget *context, AppServices &services,
                                           const ProgramOverlay &overlay)
    : BottomSheet(context), m_services(services), m_enabled(overlay.enabled),
      m_logoPath(overlay.logoLocalPath), m_showClock(overlay.showClock),
      m_clockFormat(overlay.clockFormat), m_tickerEnabled(overlay.newsTickerEnabled)
{
    setObjectName(QStringLiteral("overlaySettingsSheet"));
    QVBoxLayout *content = contentLayout();

    addTitle(QStringLiteral("Superposition (logo + horloge)"));
    content->addWidget(makeSecondaryLabel(
        QStringLiteral("Affichée par-dessus les photos et vidéos de ce programme : logo en haut à "
                       "gauche, heure en haut à droite."),
        body()));

    // The toggled handler captures the member flag passed as state, so each switch writes its own
    // field. refresh() then shows or hides whatever depends on it.
    const auto addSwitch = [this, content](const QString &title, const QString &subtitle,
                                           const QString &name, bool &state) {
        auto *row = new SwitchRow(title, subtitle, state, body());
        row->setObjectName(name);
        connect(row, &SwitchRow::toggled, this, [this, &state](bool on) {
            state = on;
            refresh();
        });
        content->addWidget(row);
    };
    // Deliberately leaves the controls below usable: the overlay can be prepared while off.
    addSwitch(QStringLiteral("Activer la superposition"), QString(),
              QStringLiteral("overlayEnabled"), m_enabled);

    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    // The label has the same logical size as the pixmap logoPreview returns, so the preview fills
    // it exactly.
    m_logoPreview = new QLabel(body());
    m_logoPreview->setObjectName(QStringLiteral("logoPreview"));
    m_logoPreview->setFixedSize(kPreviewSide, kPreviewSide);
    logoRow->addWidget(m_logoPreview, 0, Qt::AlignTop);
    // A large logo is decoded off the UI thread: shown once it is there.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        // The reader announces every decoded path: only the one currently chosen triggers a
        // redraw. A path replaced meanwhile is ignored.
        if (m_logoPath == path) refresh();
    });
    auto *logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(8);
    logoColumn->addWidget(new QLabel(QStringLiteral("Logo client"), body()));
    auto *logoButtons = new QHBoxLayout;
    logoButtons->setSpacing(8);
    m_logoChoose = new QPushButton(body());
    m_logoChoose->setObjectName(QStringLiteral("logoChoose"));
    m_logoRemove = new QPushButton(QStringLiteral("Retirer"), body());
    m_logoRemove->setObjectName(QStringLiteral("logoRemove"));
    applyTextButtonStyle(m_logoRemove);
    logoButtons->addWidget(m_logoChoose);
    logoButtons->addWidget(m_logoRemove);
    logoButtons->addStretch();
    logoColumn->addLayout(logoButtons);
    logoRow->addLayout(logoColumn, 1);
    content->addLayout(logoRow);
    // The returned task is not awaited: the click starts the pick and the coroutine runs on by
    // itself.
    connect(m_logoChoose, &QPushButton::clicked, this, [this] { pickLogo(); });
    connect(m_logoRemove, &QPushButton::clicked, this, [this] {
        // The file stays: another programme may show the same logo.
        m_logoPath.reset();
        refresh();
    });

    content->addWidget(makeDivider(body()));
    addSwitch(QStringLiteral("Afficher l'heure"), QStringLiteral("En haut à droite"),
              QStringLiteral("overlayClock"), m_showClock);

    m_clockFormats = new QWidget(body());
    QVBoxLayout *formats = makeColumn(m_clockFormats);
    formats->addWidget(makeSecondaryLabel(QStringLiteral("Format de l'heure"), m_clockFormats, 12));
    auto *formatGroup = new QButtonGroup(this);
    // An unknown stored format shows the first entry but is kept until the user picks one.
    bool known = false;
    for (const ClockFormat &entry : kClockFormats) {
        known = known || m_clockFormat == QLatin1String(entry.format);
    }
    // Example: a stored "HH:mm:ss" checks the second radio. A stored "H:mm" checks the first,
    // while m_clockFormat keeps "H:mm".
    for (size_t i = 0; i < kClockFormats.size(); ++i) {
        const QString format = QString::fromUtf8(kClockFormats.at(i).format);
        auto *radio =
            new QRadioButton(QString::fromUtf8(kClockFormats.at(i).label), m_clockFormats);
        radio->setObjectName(QStringLiteral("clockFormat_%1").arg(i));
        radio->setChecked(known ? m_clockFormat == format : i == 0);
        formatGroup->addButton(radio);
        formats->addWidget(radio);
        // Nothing on screen depends on the clock format, so a click only stores it and refresh()
        // is not needed.
        connect(radio, &QRadioButton::clicked, this, [this, format] { m_clockFormat = format; });
    }
    content->addWidget(m_clockFormats);

    content->addWidget(makeDivider(body()));
    content->addWidget(makeHeading(QStringLiteral("Bandeau d'actualités"), body()));
    content->addWidget(makeSecondaryLabel(
        QStringLiteral("Titres qui défilent en bas de l'écran, par-dessus tous les éléments du "
                       "programme — indépendant de la superposition ci-dessus."),
        body()));
    addSwitch(QStringLiteral("Activer le bandeau"), QString(), QStringLiteral("tickerEnabled"),
              m_tickerEnabled);

    m_feeds = new QWidget(body());
    QVBoxLayout *feeds = makeColumn(m_feeds);
    m_feedGroup = new QButtonGroup(this);
    const QList<RssPreset> &presets = rssPresets();
    // Runs one step past the presets, with <=, to add the custom-link radio last. That radio's
    // feedUrl is kCustomFeed rather than an address.
    for (qsizetype i = 0; i <= presets.size(); ++i) {
        const bool custom = i == presets.size();
        auto *radio = new QRadioButton(
            custom ? QStringLiteral("Lien personnalisé") : presets.at(i).label, m_feeds);
        radio->setObjectName(custom ? QStringLiteral("feedCustom")
                                    : QStringLiteral("feedPreset_%1").arg(i));
        const QString url = custom ? kCustomFeed : presets.at(i).url;
        // selectFeed finds the radio to check by comparing this property with the selected
        // address.
        radio->setProperty("feedUrl", url);
        m_feedGroup->addButton(radio);
        feeds->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, url] {
            m_feedSelected = url;
            refresh();
        });
    }
    m_customFeed = new QLineEdit(m_feeds);
    m_customFeed->setObjectName(QStringLiteral("customFeedUrl"));
    m_customFeed->setAccessibleName(QStringLiteral("Adresse du flux RSS"));
    m_customFeed->setPlaceholderText(QStringLiteral("https://www.exemple.fr/actualites/rss.xml"));
    m_customFeed->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    auto *customLabel = new QLabel(QStringLiteral("Adresse du flux RSS"), m_feeds);
    customLabel->setObjectName(QStringLiteral("customFeedLabel"));
    customLabel->setBuddy(m_customFeed);
    feeds->addWidget(customLabel);
    feeds->addWidget(m_customFeed);
    // Each keystroke re-evaluates canConfirm() through refresh(), so "Valider" is enabled as soon
    // as a non-blank address is typed.
    connect(m_customFeed, &QLineEdit::textChanged, this, [this] { refresh(); });
    content->addWidget(m_feeds);

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("overlayCancel"));
    applyTextButtonStyle(cancel);
    footerLayout()->addWidget(cancel);
    m_confirm = new QPushButton(QStringLiteral("Valider"), this);
    m_confirm->setObjectName(QStringLiteral("overlayConfirm"));
    applyFilledButtonStyle(m_confirm);
    footerLayout()->addWidget(m_confirm);
    setDefaultButton(m_confirm);
    // Cancel leaves every field unused. awaitChoice then yields no overlay.
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    // Whatever triggers the button, accept() happens only while canConfirm() holds.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (canConfirm()) accept();
    });

    // A missing address becomes an empty string, which selectFeed turns into the custom choice
    // with an empty field. This must run before refresh(), which reads m_feedSelected.
    selectFeed(overlay.newsTickerFeedUrl.value_or(QString()));
    refresh();
}

// Examples: the exact address of a preset selects that preset and clears the field. Any other
// address selects the custom radio and puts it in the field. An empty address never matches a
// preset, so it gives the custom choice with an empty field.
void OverlaySettingsSheet::selectFeed(const QString &url)
{
    // The first preset of that exact address; anything else is the user's own address.
    QString selected = kCustomFeed;
    for (const RssPreset &preset : rssPresets()) {
        if (!url.isEmpty() && preset.url == url) {
            selected = preset.url;
            break;
        }
    }
    m_feedSelected = selected;
    m_customFeed->setText(selected == kCustomFeed ? url : QString());
    // Presets that share an address resolve to the first radio that carries it.
    for (QAbstractButton *radio : m_feedGroup->buttons()) {
        if (radio->property("feedUrl").toString() == selected) {
            radio->setChecked(true);
            break;
        }
    }
}

QString OverlaySettingsSheet::effectiveFeedUrl() const
{
    return m_feedSelected == kCustomFeed ? m_customFeed->text().trimmed() : m_feedSelected;
}

bool OverlaySettingsSheet::canConfirm() const
{
    // Example: ticker on, custom selected, field "   " gives an empty effective address, so this
    // is false. With the ticker off it is always true.
    return !m_tickerEnabled || !effectiveFeedUrl().isEmpty();
}

ProgramOverlay OverlaySettingsSheet::overlay() const
{
    // The address is kept even when the ticker is off. Only an empty one is stored as no address.
    const QString feed = effectiveFeedUrl();
    return {
        .enabled = m_enabled,
        .logoLocalPath = m_logoPath,
        .showClock = m_showClock,
        .clockFormat = m_clockFormat,
        .newsTickerEnabled = m_tickerEnabled,
        .newsTickerFeedUrl = feed.isEmpty() ? std::nullopt : std::optional<QString>(feed),
    };
}

// Everything shown is recomputed from the fields, so the handlers may call this after any change,
// in any order. The preview pixmap is rebuilt at the current device pixel ratio each time.
void OverlaySettingsSheet::refresh()
{
    m_logoPreview->setPixmap(logoPreview(m_logoPath, devicePixelRatioF()));
    m_logoChoose->setText(m_logoPath ? QStringLiteral("Changer")
                                     : QStringLiteral("Choisir dans la galerie"));
    m_logoRemove->setVisible(m_logoPath.has_value());
    m_clockFormats->setVisible(m_showClock);
    m_feeds->setVisible(m_tickerEnabled);
    const bool custom = m_feedSelected == kCustomFeed;
    m_customFeed->setVisible(custom);
    // The label is found by the object name set in the constructor. No member points to it.
    m_feeds->findChild<QLabel *>(QStringLiteral("customFeedLabel"))->setVisible(custom);
    m_confirm->setEnabled(canConfirm());
}

// self is checked after the awaits because the sheet may be closed and destroyed while the chooser
// or the copy runs.
QCoro::Task<> OverlaySettingsSheet::pickLogo()
{
    QPointer<OverlaySettingsSheet> self(this);
    // Kept in a local so that the calls after the first await do not read through this, which may
    // be gone by then.
    AppServices &services = m_services;
    // One choice at a time, until its copy is done.
    m_logoChoose->setEnabled(false);
    const std::optional<QString> source = co_await services.files->pickImage(this);
    std::optional<QString> stored;
    // No pick means no refusal and nothing stored. A refused size shows its reason and stores
    // nothing.
    const std::optional<QString> refusal = source ? pictureSizeRefusal(*source) : std::nullopt;
    if (refusal) {
        if (stillShown(self)) showSnackBar(this, *refusal);
    } else if (source) {
        // The millisecond stamp gives each choice its own file name, so a new logo does not
        // overwrite one another programme may still show.
        const QString baseName =
            QStringLiteral("overlay_logo_%1").arg(services.clock->now().toMSecsSinceEpoch());
        try {
            // Any std::exception from the copy leaves stored empty.
            stored = co_await services.media.persist(*source, baseName);
        } catch (const std::exception &) {
            // The logo stays as it was; the chooser can simply be opened again.
        }
    }
    // Past this point the sheet must still be shown. The button is enabled again whether or not a
    // file was stored.
    if (!stillShown(self)) co_return;
    m_logoChoose->setEnabled(true);
    if (!stored) co_return;
    // The path changes only after a successful copy, so a failed or refused pick keeps the
    // previous logo.
    m_logoPath = stored;
    refresh();
    emit logoChanged();
}

QCoro::Task<std::optional<ProgramOverlay>>
OverlaySettingsSheet::show(QWidget *context, AppServices &services, ProgramOverlay overlay)
{
    // The sheet is created here and handed to awaitChoice, whose answer comes from overlay()
    // through the lambda.
    co_return co_await awaitChoice(new OverlaySettingsSheet(context, services, overlay),
                                   [](OverlaySettingsSheet &sheet) { return sheet.overlay(); });
}

} // namespace vp
