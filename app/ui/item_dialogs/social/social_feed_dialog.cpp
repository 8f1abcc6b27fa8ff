/*
 * Builds the social feed item's form inside an ItemDialog. On open it shows a spinner, checks the
 * saved links through SocialAccountsCheck, then swaps the spinner for either a message with a
 * button to the accounts screen or the full form. The form's sliders and switches write straight
 * into m_settings, and updateLines keeps the headings and the duration in step with them; choosing
 * a source rebuilds the whole body instead. The dialog's validity and build callbacks read
 * m_loading, m_settings and m_accounts. Going to the accounts screen steps the dialog aside,
 * reopens it when that screen completes, and loads the links again.
 */
#include "ui/item_dialogs/social/social_feed_dialog.h"

#include "models/item_kind.h"
#include "models/modules/service_item.h"
#include "models/modules/social_feed_settings.h"
#include "services/accounts/social_accounts_check.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/overlay_step_aside.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "utils/french_number.h"
#include "utils/user_error.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vp {

namespace {

// Height in pixels of the band that holds the spinner while the links are checked.
constexpr int kLoadingHeight = 120;

// An account without a name is shown under a generic label rather than as an empty string.
QString tiktokName(const TikTokConnection &account)
{
    return account.name.isEmpty() ? QStringLiteral("Compte TikTok") : shownName(account.name);
}

// A slider over `low`..`high` in steps of `step`, placed on the step nearest `value` (a stored
// value between two steps keeps its own until the slider moves).
QSlider *stepSlider(const QString &name, int low, int high, int step, int value, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    // The slider counts steps, not units: 5..60 in steps of 5 gives the range 1..12, and each
    // caller multiplies the slider's value by its step to get the setting back.
    slider->setRange(low / step, high / step);
    slider->setPageStep(1);
    // Rounds to the nearest step: a stored 33 with step 5 gives 6.6, then 7, which the slider
    // shows as 35. The callers connect valueChanged only after this, so the stored 33 is not
    // overwritten here.
    slider->setValue(int(std::lround(double(value) / step)));
    return slider;
}

// The form of one open dialog; it lives and dies with the dialog.
class SocialFeedDialogState : public QObject
{
  public:
    // The settings start from the edited item's service configuration, or from an empty object
    // when an item is being added.
    SocialFeedDialogState(ItemDialog *dialog, QWidget *context, AccountLinking::Options options,
                          SocialFeedDialog::OpenAccounts openAccounts, ApiKeys keys,
                          std::optional<PlaylistItem> initial)
        : QObject(dialog), m_dialog(dialog), m_context(context), m_options(std::move(options)),
          m_openAccounts(std::move(openAccounts)), m_keys(std::move(keys)),
          m_initial(std::move(initial)),
          m_settings(SocialFeedSettings::read(m_initial ? ServiceItem::serviceConfig(*m_initial)
                                                        : Json::object()))
    {
        // Saving is refused until the first check of the links ends (m_loading starts true), and
        // then as long as the settings are not ready for the linked accounts.
        m_dialog->setValidity([this] { return !m_loading && m_settings.ready(m_accounts); });
        m_dialog->setBuild([this] { return build(); });
        // The spinner goes in at once so the dialog opens with a body of set height rather than an
        // empty one.
        showLoading();
        // From the event loop: the dialog is open by then, and a load that needs no wait would
        // otherwise end before it is shown.
        QTimer::singleShot(0, this, [this] { load(); });
    }

  private:
    // Checks the links again on each call, including after the accounts screen closes, and redraws
    // the body from the result.
    QCoro::Task<> load()
    {
        // This object is a child of the dialog, so if the dialog is gone once the check ends, none
        // of its members may be touched.
        QPointer<ItemDialog> dialog(m_dialog);
        // Reset on every load, so a reload also turns saving off and puts the spinner back.
        m_loading = true;
        showLoading();
        ConnectionStore &store = *m_options.store;
        const MakerClients clients = m_options.clients;
        SocialFeedAccounts accounts;
        std::optional<QString> failure;
        try {
            QCoro::Task<SocialFeedAccounts> checked = SocialAccountsCheck::run(store, clients);
            accounts = co_await std::move(checked);
        } catch (const UserError &error) {
            failure = error.message();
        }
        if (!stillShown(dialog)) co_return;
        m_accounts = accounts;
        m_failure = failure;
        // The stored source is fitted to the accounts now known before the form selects a chip
        // from it.
        m_settings.source = m_accounts.fitSource(m_settings.source);
        m_loading = false;
        showBody();
    }

    // Runs from a settings button: the dialog steps aside while the accounts screen is up, then
    // comes back and reloads, because the links may have changed there.
    QCoro::Task<> openSettings()
    {
        QPointer<ItemDialog> dialog(m_dialog);
        QPointer<QWidget> context(m_context);
        // Without the context there is nowhere to show the accounts screen, so the dialog is left
        // as it is.
        if (!context) co_return;
        stepAside(*m_dialog);
        QCoro::Task<> screen = m_openAccounts(context);
        co_await std::move(screen);
        // The dialog may have been closed while the screen was up; then nothing is reopened.
        if (!dialog) co_return;
        dialog->open();
        if (!stillShown(dialog)) co_return;
        co_await load();
    }

    // Keeps exactly one body in the dialog's column.
    void replaceContent(QWidget *content)
    {
        if (m_content) {
            m_dialog->column()->removeWidget(m_content);
            m_content->hide();
            // Deleted later, not at once: the old body can hold the very chip whose click handler
            // is running this, and deleting it now would destroy the sender during its own signal.
            // It is hidden first so it never shows beside the new one.
            m_content->deleteLater();
        }
        m_content = content;
        m_dialog->column()->addWidget(content);
        // Lets the dialog fit the new body and recheck its validity.
        m_dialog->refresh();
    }

    void showLoading()
    {
        auto *band = new QWidget(m_dialog->body());
        band->setObjectName(QStringLiteral("socialFeedLoading"));
        band->setFixedHeight(kLoadingHeight);
        auto *layout = new QVBoxLayout(band);
        layout->addWidget(new Spinner(32, 3, appColorScheme().primary, band), 0, Qt::AlignCenter);
        replaceContent(band);
    }

    // The message and button replace the form when no link is usable, whether or not the check
    // failed.
    void showBody() { replaceContent(m_accounts.nothingUsable() ? renderNothing() : renderForm()); }

    QPushButton *settingsButton(const QString &label, QWidget *parent)
    {
        auto *button = new QPushButton(label, parent);
        button->setObjectName(QStringLiteral("socialOpenAccounts"));
        // The coroutine starts at once and carries on by itself; the returned task is not kept.
        connect(button, &QPushButton::clicked, this, [this] { openSettings(); });
        return button;
    }

    QWidget *renderNothing()
    {
        auto *content = new QWidget(m_dialog->body());
        content->setObjectName(QStringLiteral("socialFeedNothing"));
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        QString text;
        // Priority of the message: the check's failure first, then a TikTok link without
        // permission to list videos, else the general invitation to link an account.
        if (m_failure) {
            text = *m_failure;
        } else if (m_accounts.tiktokUnlisted) {
            text = QStringLiteral("TikTok est relié sans l’autorisation d’afficher vos vidéos : "
                                  "déconnectez-le puis reconnectez-le dans « Réseaux sociaux », "
                                  "ou reliez votre Page Facebook.");
        } else {
            text = QStringLiteral("Reliez d’abord la Page Facebook de votre établissement (et son "
                                  "Instagram) ou votre compte TikTok dans « Réseaux sociaux ».");
        }
        auto *label = new QLabel(text, content);
        label->setObjectName(QStringLiteral("socialFeedNothingText"));
        // Plain text, so a failure message or a name is never read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
        QPushButton *open = settingsButton(QStringLiteral("Ouvrir « Réseaux sociaux »"), content);
        applyFilledButtonStyle(open);
        layout->addWidget(open, 0, Qt::AlignLeft);
        return content;
    }

    QString accountLine() const
    {
        // The TikTok line is shown only when TikTok is the chosen source and an account is linked;
        // otherwise the line describes the Page, or is empty when no Page is linked.
        if (m_settings.source == QLatin1String("tiktok") && m_accounts.tiktok) {
            return QStringLiteral("Compte TikTok « ") + tiktokName(*m_accounts.tiktok) +
                   QStringLiteral(" » : l’écran montre chaque vidéo, son texte et sa date. Il "
                                  "faut le Player n° 48 ou plus récent sur l’écran.");
        }
        const std::optional<MetaPage> page = m_accounts.page();
        if (!page) return {};
        if (page->hasInstagram) {
            return QStringLiteral("Page « ") + shownName(page->name) +
                   QStringLiteral(" » · Instagram @") + shownName(page->instagram);
        }
        return QStringLiteral("Page « ") + shownName(page->name) +
               QStringLiteral(" » (pas d’Instagram relié)");
    }

    // Built again on each change of source. The heading, section and duration pointers are
    // reassigned to the new widgets, while the old ones go with the old body.
    QWidget *renderForm()
    {
        auto *content = new QWidget(m_dialog->body());
        content->setObjectName(QStringLiteral("socialFeedForm"));
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(makeSecondaryLabel(
            QStringLiteral("L’écran affiche vos dernières publications, l’une après l’autre, et "
                           "les met à jour toutes les heures."),
            content));

        layout->addWidget(makeSectionHeading(QStringLiteral("Publications de"), content));
        auto *chips = new QWidget(content);
        auto *chipRow = new FlowLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        const std::optional<MetaPage> page = m_accounts.page();
        // Instagram, and Facebook with Instagram, both need a Page with an Instagram account
        // linked to it.
        const bool instagram = page && page->hasInstagram;
        const struct
        {
            const char *value;
            const char *label;
            bool enabled;
        } sources[] = {
            {"facebook", "Facebook", page.has_value()},
            {"instagram", "Instagram", instagram},
            {"both", "Facebook et Instagram", instagram},
            {"tiktok", "TikTok", m_accounts.tiktok.has_value()},
        };
        for (const auto &source : sources) {
            const QString value = QString::fromLatin1(source.value);
            auto *chip = new ChoiceChip(QString::fromUtf8(source.label), QString(), chips);
            chip->setObjectName(QStringLiteral("socialSource_") + value);
            // The stored source stays selected even when its chip is disabled.
            chip->setSelected(m_settings.source == value);
            chip->setEnabled(source.enabled);
            // A new source rebuilds the body, because the account line, the link button and the
            // video switch's text all depend on it.
            connect(chip, &QPushButton::clicked, this, [this, value] {
                m_settings.source = value;
                showBody();
            });
            chipRow->addWidget(chip);
        }
        layout->addWidget(chips);

        auto *account = new QLabel(accountLine(), content);
        account->setObjectName(QStringLiteral("socialAccountLine"));
        account->setTextFormat(Qt::PlainText);
        account->setWordWrap(true);
        account->setStyleSheet(QStringLiteral("font-size: 12px;"));
        layout->addWidget(account);

        // Offered only when either the Page or TikTok is missing. With no Page it offers Facebook;
        // with a Page and TikTok linked but not allowed to list videos, it asks for that
        // permission; otherwise it offers TikTok.
        if (!page || !m_accounts.tiktok) {
            QString label = QStringLiteral("Relier aussi TikTok");
            if (!page) {
                label = QStringLiteral("Relier aussi Facebook et Instagram");
            } else if (m_accounts.tiktokUnlisted) {
                label = QStringLiteral("TikTok : autoriser l’affichage de vos vidéos");
            }
            QPushButton *link = settingsButton(label, content);
            applyTextButtonStyle(link);
            layout->addWidget(link, 0, Qt::AlignLeft);
        }

        m_countHeading = makeSectionHeading(QString(), content);
        m_countHeading->setObjectName(QStringLiteral("socialCountHeading"));
        layout->addWidget(m_countHeading);
        // Step 1, so the slider's value is the count itself, from 1 to 10.
        QSlider *count =
            stepSlider(QStringLiteral("socialCount"), 1, 10, 1, m_settings.count, content);
        connect(count, &QSlider::valueChanged, this, [this](int value) {
            m_settings.count = value;
            updateLines();
        });
        layout->addWidget(count);

        m_perPostHeading = makeSectionHeading(QString(), content);
        m_perPostHeading->setObjectName(QStringLiteral("socialPerPostHeading"));
        layout->addWidget(m_perPostHeading);
        QSlider *perPost =
            stepSlider(QStringLiteral("socialPerPost"), 5, 60, 5, m_settings.perPost, content);
        connect(perPost, &QSlider::valueChanged, this, [this](int value) {
            // Slider positions are steps of 5 s: position 4 stores 20.
            m_settings.perPost = value * 5;
            updateLines();
        });
        layout->addWidget(perPost);

        const bool tiktok = m_settings.source == QLatin1String("tiktok");
        // Only the TikTok text names Android screens; the two texts are otherwise the same.
        auto *video = new SwitchRow(
            QStringLiteral("Lire les vidéos"),
            tiktok ? QStringLiteral("Elles se lancent toutes seules dans le cadre (Player n° 50 "
                                    "ou plus récent, écrans Android). Sinon : leur image.")
                   : QStringLiteral("Elles se lancent toutes seules dans le cadre (Player n° 50 "
                                    "ou plus récent). Sinon : leur image."),
            m_settings.video, content);
        video->setObjectName(QStringLiteral("socialVideo"));
        connect(video, &SwitchRow::toggled, this, [this](bool on) {
            m_settings.video = on;
            updateLines();
        });
        layout->addWidget(video);

        // Groups the per-video slider, its note and the sound switch, so that updateLines can hide
        // them together when videos are off.
        m_videoSection = new QWidget(content);
        auto *videoLayout = new QVBoxLayout(m_videoSection);
        videoLayout->setContentsMargins(0, 0, 0, 0);
        m_perVideoHeading = makeSectionHeading(QString(), m_videoSection);
        m_perVideoHeading->setObjectName(QStringLiteral("socialPerVideoHeading"));
        videoLayout->addWidget(m_perVideoHeading);
        QSlider *perVideo = stepSlider(QStringLiteral("socialPerVideo"), 5, 120, 5,
                                       m_settings.perVideo, m_videoSection);
        connect(perVideo, &QSlider::valueChanged, this, [this](int value) {
            m_settings.perVideo = value * 5;
            updateLines();
        });
        videoLayout->addWidget(perVideo);
        videoLayout->addWidget(makeSecondaryLabel(
            QStringLiteral("Une vidéo plus courte laisse la place dès qu’elle est finie ; une plus "
                           "longue est coupée."),
            m_videoSection));
        auto *sound =
            new SwitchRow(QStringLiteral("Avec le son"), QStringLiteral("Sinon : vidéos muettes"),
                          m_settings.sound, m_videoSection);
        sound->setObjectName(QStringLiteral("socialSound"));
        // The sound, text and theme switches change neither a heading nor the duration, so they
        // skip updateLines.
        connect(sound, &SwitchRow::toggled, this, [this](bool on) { m_settings.sound = on; });
        videoLayout->addWidget(sound);
        layout->addWidget(m_videoSection);

        auto *showText =
            new SwitchRow(QStringLiteral("Afficher le texte et la date"),
                          QStringLiteral("Sinon : l’image seule"), m_settings.showText, content);
        showText->setObjectName(QStringLiteral("socialShowText"));
        connect(showText, &SwitchRow::toggled, this, [this](bool on) { m_settings.showText = on; });
        layout->addWidget(showText);
        auto *light = new SwitchRow(QStringLiteral("Thème clair"),
                                    QStringLiteral("Fond blanc (sinon fond sombre)"),
                                    m_settings.light, content);
        light->setObjectName(QStringLiteral("socialLight"));
        connect(light, &SwitchRow::toggled, this, [this](bool on) { m_settings.light = on; });
        layout->addWidget(light);

        m_duration = makeSecondaryLabel(QString(), content);
        m_duration->setObjectName(QStringLiteral("socialDuration"));
        layout->addWidget(m_duration);
        // Fills the headings, which were created empty, before the body is shown.
        updateLines();
        return content;
    }

    // The headings and the duration follow the sliders and switches at once.
    void updateLines()
    {
        m_countHeading->setText(QStringLiteral("Nombre de publications : les %1 dernières")
                                    .arg(frenchInteger(m_settings.count)));
        m_perPostHeading->setText(QStringLiteral("Temps d’affichage de chaque publication : %1 s")
                                      .arg(m_settings.perPost));
        m_perVideoHeading->setText(QStringLiteral("Temps d’affichage d’une vidéo : %1 s au plus")
                                       .arg(m_settings.perVideo));
        // With videos on, the total is only an upper bound (a shorter video ends early), so the
        // wording changes.
        m_videoSection->setVisible(m_settings.video);
        m_duration->setText(
            m_settings.video
                ? QStringLiteral("Durée dans le programme : %1 s au plus (l’écran passe à la suite "
                                 "dès que toutes les publications sont passées).")
                      .arg(frenchInteger(m_settings.total()))
                : QStringLiteral("Durée totale dans le programme : %1 s")
                      .arg(frenchInteger(m_settings.total())));
        m_dialog->refresh();
    }

    PlaylistItem build() const
    {
        // When the settings give no JSON for these accounts, an empty object is written instead.
        const Json settings = m_settings.toJson(m_accounts).value_or(Json::object());
        // The item's duration is the settings' total; the edited item, if any, is passed along
        // with the keys.
        return serviceModuleItem(m_keys, settings, m_settings.total(), m_initial,
                                 rawTypeOf(KindId::socialFeed));
    }

    ItemDialog *m_dialog;
    // Held weakly: the window behind the dialog may be gone by the time a settings button is
    // pressed.
    QPointer<QWidget> m_context;
    AccountLinking::Options m_options;
    SocialFeedDialog::OpenAccounts m_openAccounts;
    ApiKeys m_keys;
    std::optional<PlaylistItem> m_initial;
    SocialFeedSettings m_settings;
    SocialFeedAccounts m_accounts;
    std::optional<QString> m_failure;
    // True from construction until the first check of the links ends, and again during each
    // reload.
    bool m_loading = true;

    // The body now in the dialog's column: spinner, message or form.
    QWidget *m_content = nullptr;
    QLabel *m_countHeading = nullptr;
    QLabel *m_perPostHeading = nullptr;
    QLabel *m_perVideoHeading = nullptr;
    QWidget *m_videoSection = nullptr;
    QLabel *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
SocialFeedDialog::show(QWidget *parent, AccountLinking::Options accounts, OpenAccounts openAccounts,
                       ApiKeys keys, std::optional<PlaylistItem> initial)
{
    // `parent` is passed twice: once as the dialog's parent, once as the context over which the
    // accounts screen is pushed. Whether an item is given chooses between the add and edit titles.
    return showItemDialog<SocialFeedDialogState>(
        parent,
        {.objectName = QStringLiteral("socialFeedDialog"),
         .addTitle = QStringLiteral("Mes publications"),
         .editTitle = QStringLiteral("Modifier « Mes publications »"),
         .contentWidth = kWidth},
        initial.has_value(), parent, std::move(accounts), std::move(openAccounts), std::move(keys),
        std::move(initial));
}

} // namespace vp
