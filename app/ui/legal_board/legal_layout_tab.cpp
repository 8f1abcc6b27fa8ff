/*
 * Builds and keeps in step the layout page of the legal board editor. It covers the top banner
 * (commune, title, logo, clock, weather with a city check), the bottom ticker (mode chips, feed
 * picker or scrolling text) and the kiosk background (colour swatches, photo). `build()` creates
 * the widgets once, and each handler writes straight into the editor's texts or board. Writes that
 * other widgets depend on go through `editor().change()`; plain texts only mark the board unsaved.
 * `refresh()` pushes the editor state back into the widgets without resetting fields being typed
 * in. The coroutines `pickPicture` and `checkWeatherCity` recheck, after each wait, that the page
 * and the editor still exist.
 */
#include "ui/legal_board/legal_layout_tab.h"

#include "app_services.h"
#include "models/legal/legal_layout_rules.h"
#include "models/lookups/city_check.h"
#include "services/http/weather_geocoding_api.h"
#include "services/storage/media_store.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/list_choice_dialog.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_section.h"
#include "ui/legal_board/legal_swatch.h"
#include "utils/color_hex.h"
#include "utils/user_error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

const QColor kOrangeRing(0xF2, 0x8C, 0x28);

// The label is added just before the field. `build()` relies on this order to find the feed
// address label as the layout's second-to-last item.
QLineEdit *addField(QVBoxLayout *column, QWidget *parent, const QString &name, const QString &label,
                    const QString &hint)
{
    column->addWidget(new QLabel(label, parent));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    column->addWidget(edit);
    return edit;
}

QPushButton *pictureButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(materialIcon(icon, appColorScheme().primary, 20));
    applyOutlinedButtonStyle(button);
    return button;
}

QPushButton *removeButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Retirer"), parent);
    button->setObjectName(name);
    applyTextButtonStyle(button);
    return button;
}

// The logo preview is scaled to 44 px high. The background preview matches the 80 × 50 label it is
// shown in.
const QSize kLogoBounds(220, 44);
const QSize kBackgroundBounds(80, 50);

// The background photo as the kiosk fills its screen with it: cropped to 80 × 50, rounded.
QPixmap backgroundThumbnail(const QImage &image)
{
    const QSize size = kBackgroundBounds;
    // With no picture, a null pixmap is returned, which leaves the preview label blank.
    if (image.isNull()) return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), 8, 8);
    painter.setClipPath(clip);
    const QImage scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(
        QPointF((size.width() - scaled.width()) / 2.0, (size.height() - scaled.height()) / 2.0),
        scaled);
    return pixmap;
}

} // namespace

LegalLayoutTab::LegalLayoutTab(LegalBoardEditing &editing, QWidget *parent)
    : LegalBoardPage(editing, parent)
{
    setObjectName(QStringLiteral("legalLayoutPage"));
}

void LegalLayoutTab::build()
{
    // A preview whose picture was still being decoded is completed here. Only paths currently
    // shown trigger a new pass.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        if (path == m_logoShown || path == m_backgroundShown) refreshPreviews();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // These texts only seed the fields; `refresh()` keeps them in step afterwards.
    LegalBoardTexts &texts = editor().texts();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 24);
    column->setSpacing(8);

    column->addWidget(makeLegalSection(QStringLiteral("Bandeau du haut"), content));
    m_commune =
        addField(column, content, QStringLiteral("legalCommune"),
                 QStringLiteral("Nom de la commune"), QStringLiteral("Ex. Ville d'Exemple"));
    m_commune->setText(texts.commune);
    // The commune's feeds follow its name: the page is drawn again.
    connect(m_commune, &QLineEdit::textEdited, this, [this](const QString &text) {
        editor().texts().commune = text;
        editor().change({});
    });
    m_subtitle = addField(column, content, QStringLiteral("legalSubtitle"), QStringLiteral("Titre"),
                          QStringLiteral("Affichage légal"));
    m_subtitle->setText(texts.subtitle);
    // The title affects no other widget on this page, so the board is only marked unsaved, with no
    // change notice.
    connect(m_subtitle, &QLineEdit::textEdited, this, [this](const QString &text) {
        editor().texts().subtitle = text;
        editor().markUnsaved();
    });

    auto *logoRow = new QHBoxLayout;
    m_logoPreview = new QLabel(content);
    m_logoPreview->setObjectName(QStringLiteral("legalLogoPreview"));
    m_logoPreview->setFixedHeight(44);
    logoRow->addWidget(m_logoPreview);
    m_logoButton =
        pictureButton(QStringLiteral("legalLogoButton"), QStringLiteral("image"), content);
    connect(m_logoButton, &QPushButton::clicked, this, [this] { pickPicture(true); });
    logoRow->addWidget(m_logoButton);
    m_logoRemove = removeButton(QStringLiteral("legalLogoRemove"), content);
    // The reset runs inside the change, so the notice that follows hides the remove button and the
    // logo preview.
    connect(m_logoRemove, &QPushButton::clicked, this,
            [this] { editor().change([this] { editor().board().logoFileName.reset(); }); });
    logoRow->addWidget(m_logoRemove);
    logoRow->addStretch(1);
    column->addLayout(logoRow);

    const LegalBoardConfig &board = editor().board();
    m_clock = new SwitchRow(QStringLiteral("Heure et date"),
                            QStringLiteral("Ex. 18:03 · Jeudi 5 novembre 2026"), board.showClock,
                            content);
    m_clock->setObjectName(QStringLiteral("legalShowClock"));
    connect(m_clock, &SwitchRow::toggled, this,
            [this](bool on) { editor().change([this, on] { editor().board().showClock = on; }); });
    column->addWidget(m_clock);
    m_weather = new SwitchRow(QStringLiteral("Météo à côté de l'heure"),
                              QStringLiteral("Pictogramme et température de la commune, mis à "
                                             "jour toutes les 30 minutes"),
                              board.weatherEnabled, content);
    m_weather->setObjectName(QStringLiteral("legalWeatherEnabled"));
    connect(m_weather, &SwitchRow::toggled, this, [this](bool on) {
        editor().change([this, on] {
            LegalBoardTexts &t = editor().texts();
            editor().board().weatherEnabled = on;
            // The weather city is recomputed in the same change from the switch, the current city
            // and the commune.
            t.weatherCity = legalWeatherCityOnSwitch(on, t.weatherCity, t.commune);
        });
    });
    column->addWidget(m_weather);

    m_weatherBlock = new QWidget(content);
    m_weatherBlock->setObjectName(QStringLiteral("legalWeatherBlock"));
    auto *weather = new QVBoxLayout(m_weatherBlock);
    weather->setContentsMargins(0, 0, 0, 0);
    weather->addWidget(new QLabel(QStringLiteral("Ville pour la météo"), m_weatherBlock));
    auto *cityRow = new QHBoxLayout;
    m_weatherCity = new QLineEdit(m_weatherBlock);
    m_weatherCity->setObjectName(QStringLiteral("legalWeatherCity"));
    m_weatherCity->setPlaceholderText(legalWeatherCityHint());
    connect(m_weatherCity, &QLineEdit::textEdited, this, [this](const QString &text) {
        editor().texts().weatherCity = text;
        // The previous check's note described the old text, so it is dropped as soon as the text
        // changes.
        editor().viewState().weatherNote.reset();
        editor().change({});
    });
    cityRow->addWidget(m_weatherCity, 1);
    m_weatherCheck = new QPushButton(m_weatherBlock);
    m_weatherCheck->setObjectName(QStringLiteral("legalWeatherCheck"));
    applyOutlinedButtonStyle(m_weatherCheck);
    connect(m_weatherCheck, &QPushButton::clicked, this, [this] { checkWeatherCity(); });
    cityRow->addWidget(m_weatherCheck);
    weather->addLayout(cityRow);
    m_weatherNote = makeSecondaryLabel(QString(), m_weatherBlock, 12);
    m_weatherNote->setObjectName(QStringLiteral("legalWeatherNote"));
    weather->addWidget(m_weatherNote);
    column->addWidget(m_weatherBlock);

    column->addWidget(makeLegalSection(QStringLiteral("Bandeau du bas"), content));
    auto *chips = new QWidget(content);
    auto *chipFlow = new FlowLayout(chips);
    // Chips are built in the order of `legalTickerModes()`. `refresh()` matches them by that same
    // index to mark the selected one.
    for (const LegalLayoutChoice &mode : legalTickerModes()) {
        auto *chip = new ChoiceChip(mode.label, QString(), chips);
        chip->setObjectName(QStringLiteral("legalTicker_") + mode.value);
        const QString value = mode.value;
        connect(chip, &ChoiceChip::clicked, this, [this, value] {
            editor().change([this, value] { editor().board().tickerMode = value; });
        });
        chipFlow->addWidget(chip);
        m_tickerChips.append(chip);
    }
    column->addWidget(chips);

    m_feedBlock = new QWidget(content);
    m_feedBlock->setObjectName(QStringLiteral("legalFeedBlock"));
    auto *feed = new QVBoxLayout(m_feedBlock);
    feed->setContentsMargins(0, 0, 0, 0);
    feed->addWidget(new QLabel(QStringLiteral("Flux d'actualités"), m_feedBlock));
    m_feed = new QComboBox(m_feedBlock);
    m_feed->setObjectName(QStringLiteral("legalFeed"));
    m_feed->setPlaceholderText(QStringLiteral("Choisir un flux"));
    m_feed->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_feed->setMinimumContentsLength(20);
    // `activated` fires only on a user choice, so the programmatic updates in `refreshFeedPicker`
    // do not loop back here.
    connect(m_feed, &QComboBox::activated, this, [this](int index) {
        const QString value = m_feed->itemData(index).toString();
        editor().change([this, value] {
            LegalBoardTexts &t = editor().texts();
            // `legalChooseFeed` turns the picked entry and the current feed text into the new feed
            // text and the custom-feed flag.
            const LegalFeedChoice choice = legalChooseFeed(value, t.feed);
            editor().viewState().customFeed = choice.customFeed;
            t.feed = choice.feedText;
        });
    });
    feed->addWidget(m_feed);
    m_feedAddress = addField(feed, m_feedBlock, QStringLiteral("legalFeedAddress"),
                             QStringLiteral("Adresse du flux RSS"), QStringLiteral("https://…"));
    m_feedAddress->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    // The label above the field shows and hides with it.
    QWidget *addressLabel = feed->itemAt(feed->count() - 2)->widget();
    connect(m_feedAddress, &QLineEdit::textEdited, this, [this](const QString &text) {
        editor().texts().feed = text;
        editor().markUnsaved();
    });
    m_feedAddress->setProperty("label", QVariant::fromValue<QObject *>(addressLabel));
    m_feedGrey = makeSecondaryLabel(QString(), m_feedBlock, 12);
    m_feedGrey->setObjectName(QStringLiteral("legalFeedGrey"));
    feed->addWidget(m_feedGrey);
    QLabel *feedNote = makeSecondaryLabel(
        QStringLiteral("Les flux de la commune sont construits à partir de son nom (Bandeau du "
                       "haut). Si un flux ne répond pas, la borne affiche Google Actualités à la "
                       "place."),
        m_feedBlock, 12);
    feedNote->setObjectName(QStringLiteral("legalFeedNote"));
    feed->addWidget(feedNote);
    column->addWidget(m_feedBlock);

    m_textBlock = new QWidget(content);
    m_textBlock->setObjectName(QStringLiteral("legalTickerTextBlock"));
    auto *textColumn = new QVBoxLayout(m_textBlock);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->addWidget(new QLabel(QStringLiteral("Texte défilant"), m_textBlock));
    m_tickerText = new QPlainTextEdit(m_textBlock);
    m_tickerText->setObjectName(QStringLiteral("legalTickerText"));
    m_tickerText->setPlaceholderText(QStringLiteral("Conseil municipal jeudi 12 novembre à 19 h"));
    m_tickerText->setTabChangesFocus(true);
    const QFontMetrics metrics(m_tickerText->font());
    // Two text lines plus 16 px of frame; for example, a 17 px line spacing gives a height of 50.
    m_tickerText->setFixedHeight(2 * metrics.lineSpacing() + 16);
    m_tickerText->setPlainText(texts.tickerText);
    connect(m_tickerText, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_tickerText->toPlainText();
        // A redraw that sets the text already kept changes nothing.
        if (text == editor().texts().tickerText) return;
        editor().texts().tickerText = text;
        editor().markUnsaved();
    });
    textColumn->addWidget(m_tickerText);
    column->addWidget(m_textBlock);

    column->addWidget(makeLegalSection(QStringLiteral("Fond de la borne"), content));
    auto *swatches = new QWidget(content);
    auto *swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(10);
    const QStringList colours = legalBackgroundSwatches();
    // Each swatch's object name carries its index in `legalBackgroundSwatches()`, and `refresh()`
    // walks the same list by that index.
    for (int i = 0; i < colours.size(); ++i) {
        const QString value = colours.at(i);
        auto *swatch = new LegalSwatch(colorFromHex(value), 34, swatches);
        swatch->setObjectName(QStringLiteral("legalSwatch_") + QString::number(i));
        swatch->setAccessibleName(value);
        swatch->setToolTip(value);
        connect(swatch, &QAbstractButton::clicked, this, [this, value] {
            editor().change([this, value] { editor().board().backgroundColor = value; });
        });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatchRow->addStretch(1);
    column->addWidget(swatches);

    auto *photoRow = new QHBoxLayout;
    m_backgroundPreview = new QLabel(content);
    m_backgroundPreview->setObjectName(QStringLiteral("legalBackgroundPreview"));
    m_backgroundPreview->setFixedSize(80, 50);
    photoRow->addWidget(m_backgroundPreview);
    m_backgroundButton = pictureButton(QStringLiteral("legalBackgroundButton"),
                                       QStringLiteral("wallpaper"), content);
    connect(m_backgroundButton, &QPushButton::clicked, this, [this] { pickPicture(false); });
    photoRow->addWidget(m_backgroundButton);
    m_backgroundRemove = removeButton(QStringLiteral("legalBackgroundRemove"), content);
    connect(m_backgroundRemove, &QPushButton::clicked, this,
            [this] { editor().change([this] { editor().board().backgroundFileName.reset(); }); });
    photoRow->addWidget(m_backgroundRemove);
    photoRow->addStretch(1);
    column->addLayout(photoRow);
    column->addWidget(makeSecondaryLabel(
        QStringLiteral("La photo est assombrie sur la borne pour que les textes restent lisibles."),
        content, 12));
    column->addSpacing(16);
    QLabel *closing = makeSecondaryLabel(
        QStringLiteral("Retour à l'accueil, mode veille, fin d'affichage, e-mail et alertes : "
                       "onglet « Réglages »."),
        content, 12);
    closing->setObjectName(QStringLiteral("legalLayoutClosing"));
    column->addWidget(closing);
    column->addStretch(1);

    // The column is wrapped by `readableColumn` before it goes into the vertical scroll area.
    auto *scroll = setUpVerticalScroll(new QScrollArea(this), QStringLiteral("legalLayoutScroll"));
    scroll->setWidget(readableColumn(content));
    layout->addWidget(scroll);
}

void LegalLayoutTab::refresh()
{
    const LegalBoardConfig &board = editor().board();
    const LegalBoardTexts &texts = editor().texts();
    const LegalBoardViewState &view = editor().viewState();
    // Only texts that changed elsewhere are set: a field being typed in keeps its cursor.
    for (auto [edit, text] :
         {std::pair{m_commune, &texts.commune}, std::pair{m_subtitle, &texts.subtitle},
          std::pair{m_weatherCity, &texts.weatherCity}}) {
        if (edit->text() != *text) edit->setText(*text);
    }
    // Setting the text fires `textChanged`, whose handler then finds the text unchanged and does
    // nothing.
    if (m_tickerText->toPlainText() != texts.tickerText)
        m_tickerText->setPlainText(texts.tickerText);

    m_logoButton->setText(legalLogoButtonLabel(board));
    m_logoRemove->setVisible(board.logoFileName.has_value());
    m_clock->setOn(board.showClock);
    m_weather->setOn(board.weatherEnabled);
    m_weatherBlock->setVisible(board.weatherEnabled);
    // While a check runs, the button shows "Recherche…" and is disabled, which prevents a second
    // check from starting.
    m_weatherCheck->setText(view.checkingWeather ? QStringLiteral("Recherche…")
                                                 : QStringLiteral("Vérifier"));
    m_weatherCheck->setEnabled(!view.checkingWeather);
    m_weatherNote->setText(view.weatherNote.value_or(QString()));
    m_weatherNote->setVisible(view.weatherNote.has_value());

    // This relies on `m_tickerChips` having been built from the same list in the same order.
    for (int i = 0; i < m_tickerChips.size(); ++i)
        m_tickerChips.at(i)->setSelected(legalTickerModes().at(i).value == board.tickerMode);
    // The feed block shows only for "rss" and the text block only for "text"; any other mode shows
    // neither.
    m_feedBlock->setVisible(board.tickerMode == QLatin1String("rss"));
    m_textBlock->setVisible(board.tickerMode == QLatin1String("text"));
    refreshFeedPicker();

    const QStringList colours = legalBackgroundSwatches();
    for (int i = 0; i < m_swatches.size(); ++i) {
        const bool chosen = colours.at(i) == board.backgroundColor;
        // Only the chosen swatch gets the orange ring; the others get the theme's outline colour.
        m_swatches.at(i)->setRing(chosen ? kOrangeRing : appColorScheme().outlineVariant, chosen);
    }
    m_backgroundButton->setText(legalBackgroundButtonLabel(board));
    m_backgroundRemove->setVisible(board.backgroundFileName.has_value());
    refreshPreviews();
}

void LegalLayoutTab::refreshFeedPicker()
{
    const LegalBoardTexts &texts = editor().texts();
    const LegalFeedPicker picker(texts.commune, texts.feed, editor().viewState().customFeed);
    const QList<LegalLayoutChoice> entries = picker.entries();
    // Clearing, refilling and reselecting the combo box emit no signals while the blocker lives.
    const QSignalBlocker blocker(m_feed);
    // The entries are compared by their values only. The list is rebuilt only when the count or a
    // value differs, so an unchanged list is left untouched.
    bool same = m_feed->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = m_feed->itemData(i).toString() == entries.at(i).value;
    if (!same) {
        m_feed->clear();
        for (const LegalLayoutChoice &entry : entries)
            m_feed->addItem(entry.label, entry.value);
    }
    const std::optional<QString> selected = picker.selected();
    // Index −1 shows the placeholder "Choisir un flux", both when there is no selection and when
    // the value is not in the list.
    m_feed->setCurrentIndex(selected ? m_feed->findData(*selected) : -1);

    const bool field = picker.showsAddressField();
    m_feedAddress->setVisible(field);
    if (auto *label = qobject_cast<QWidget *>(m_feedAddress->property("label").value<QObject *>()))
        label->setVisible(field);
    // As in `refresh()`, the address field is set only when it differs, so typing in it keeps the
    // cursor.
    if (m_feedAddress->text() != texts.feed) m_feedAddress->setText(texts.feed);
    const std::optional<QString> grey = picker.greyAddress();
    m_feedGrey->setText(grey.value_or(QString()));
    m_feedGrey->setVisible(grey.has_value());
}

void LegalLayoutTab::refreshPreviews()
{
    const LegalBoardConfig &board = editor().board();
    // A copy gone from the disk shows no preview; its button still offers the change.
    const auto onDisk = [&board](const std::optional<QString> &fileName) {
        const std::optional<QString> path = legalPictureCopy(board, fileName);
        return path && MediaStore::hasFile(*path) ? *path : QString();
    };
    const QString logo = onDisk(board.logoFileName);
    // Large pictures are decoded off the UI thread: the preview is empty until they are there.
    const auto picture = [](const QString &path, const QSize &bounds, PictureShape shape) {
        return path.isEmpty() ? QImage() : PictureReader::shared().picture(path, bounds, shape);
    };
    // The logo is read again when its path changed, or when the last read was still pending. The
    // ready handler in `build()` then calls this again, and the pending flag makes it retry.
    if (logo != m_logoShown || m_logoPending) {
        m_logoShown = logo;
        const std::optional<QImage> image = picture(logo, kLogoBounds, PictureShape::inside);
        m_logoPending = !image;
        // A pending or unreadable picture leaves the label without a pixmap.
        m_logoPreview->setPixmap(!image || image->isNull()
                                     ? QPixmap()
                                     : QPixmap::fromImage(image->scaledToHeight(
                                           kLogoBounds.height(), Qt::SmoothTransformation)));
    }
    // The label is hidden when there is no logo file; `m_logoShown` is empty in that case.
    m_logoPreview->setVisible(!m_logoShown.isEmpty());
    const QString background = onDisk(board.backgroundFileName);
    if (background != m_backgroundShown || m_backgroundPending) {
        m_backgroundShown = background;
        const std::optional<QImage> image =
            picture(background, kBackgroundBounds, PictureShape::cover);
        m_backgroundPending = !image;
        // A pending picture gives a null image here, so the thumbnail is empty until the ready
        // signal comes.
        m_backgroundPreview->setPixmap(backgroundThumbnail(image.value_or(QImage())));
    }
    m_backgroundPreview->setVisible(!m_backgroundShown.isEmpty());
}

QCoro::Task<> LegalLayoutTab::pickPicture(bool logo)
{
    // The coroutine may resume after the tab is gone, so the tab is watched through a `QPointer`.
    // The editor pointer is taken before the wait, because `editor()` needs `this`.
    QPointer<LegalLayoutTab> self(this);
    LegalBoardEditing *ed = &editor();
    const std::optional<QString> name =
        co_await ed->pickImage(logo ? QStringLiteral("legal_logo") : QStringLiteral("legal_bg"));
    // Nothing changes when no image was picked, the tab was destroyed, or the editor closed during
    // the wait.
    if (!name || !self || !ed->isOpen()) co_return;
    ed->change([&] {
        if (logo)
            ed->board().logoFileName = name;
        else
            ed->board().backgroundFileName = name;
    });
}

QCoro::Task<> LegalLayoutTab::checkWeatherCity()
{
    QPointer<LegalLayoutTab> self(this);
    LegalBoardEditing *ed = &editor();
    // Whether the check may go on after a wait: the page and its editor are still there.
    const auto open = [&] { return self && ed->isOpen(); };
    // `legalCityToCheck` chooses the city to check from the weather city and the commune. An empty
    // result gives the no-city note and sends no request.
    const QString city = legalCityToCheck(ed->texts().weatherCity, ed->texts().commune);
    LegalBoardViewState &view = ed->viewState();
    if (city.isEmpty()) {
        view.weatherNote = legalNoCityNote();
        refresh();
        co_return;
    }
    // The flag and the cleared note are shown before the first wait, so the button is disabled for
    // the whole check.
    view.checkingWeather = true;
    view.weatherNote.reset();
    refresh();

    AppServices &services = ed->services();
    const ApiKeys keys = services.apiKeys;
    const LookupClients::Make<WeatherGeocodingApi> make = services.lookups.weather;
    QList<CityCandidate> hits;
    std::optional<QString> searchFailure;
    {
        // One client per request, dropped with it: leaving the editor ends nothing it needs.
        std::unique_ptr<WeatherGeocodingApi> client = make(keys);
        try {
            // A `UserError` keeps its own message, and any other exception becomes "erreur
            // inconnue". In both cases `hits` stays empty.
            hits = co_await client->search(legalCitySearchTerm(city));
        } catch (const UserError &error) {
            searchFailure = error.message();
        } catch (const std::exception &) {
            searchFailure = QStringLiteral("erreur inconnue");
        }
    }
    // `view` and `ed` point into the editor, so nothing is touched after a wait unless the page
    // and the editor are both still open.
    if (!open()) co_return;

    std::optional<CityCandidate> chosen;
    // A single hit is taken as is, several hits go to a chooser dialog, and none leaves `chosen`
    // empty.
    if (hits.size() == 1) {
        chosen = hits.first();
    } else if (hits.size() > 1) {
        const std::optional<int> index = co_await chooseCity(ed->dialogContext(), hits);
        if (!open()) co_return;
        // A cancelled chooser, or an index outside the hits, leaves no city chosen.
        if (index && *index >= 0 && *index < hits.size()) chosen = hits.at(*index);
    }

    std::optional<QString> summary;
    std::optional<QString> weatherFailure;
    if (chosen) {
        // A fresh client is made for the second request, as for the first.
        std::unique_ptr<WeatherGeocodingApi> client = make(keys);
        try {
            summary = co_await client->currentSummary(chosen->queryValue());
        } catch (const UserError &error) {
            weatherFailure = error.message();
        } catch (const std::exception &) {
            weatherFailure = QStringLiteral("erreur inconnue");
        }
        if (!open()) co_return;
    }

    const CityCheck check{.searchFailure = searchFailure,
                          .found = hits.size(),
                          .chosen = chosen,
                          .summary = summary,
                          .weatherFailure = weatherFailure};
    // `legalWeatherOutcome` turns the gathered results into the note, an optional new city text,
    // and whether the board becomes unsaved.
    const LegalWeatherOutcome outcome = legalWeatherOutcome(check);
    view.checkingWeather = false;
    view.weatherNote = outcome.note;
    if (outcome.cityText) ed->texts().weatherCity = *outcome.cityText;
    // A change that marks the board unsaved goes through the editor's notice; otherwise only this
    // page is refreshed to show the note.
    if (outcome.marksUnsaved)
        ed->change({});
    else
        refresh();
}

} // namespace vp
