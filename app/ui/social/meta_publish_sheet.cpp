/*
 * Drives the bottom sheet that publishes one photo or video of a programme to a Facebook Page, its
 * Instagram account and a TikTok account. It moves through the steps loading, notConnected, form,
 * sending and result: each change sets members and calls render, which rebuilds the step's content
 * from scratch, while showProgress only updates the bar, the status and the close button during
 * sending. load reads the links once the sheet is open; publish uploads to Meta first and TikTok
 * after it, then hands the accepted uploads to follow, which waits on them until the results are
 * shown. After every await the sheet checks it is still shown and drops late answers otherwise.
 */
#include "ui/social/meta_publish_sheet.h"

#include "app_services.h"
#include "platform/clock.h"
#include "platform/url_opener.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/publish_file.h"
#include "services/accounts/publish_links.h"
#include "services/accounts/social_offer.h"
#include "services/accounts/tiktok_api.h"
#include "ui/items/item_thumbnail.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/kept_place.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/overlay_step_aside.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/shell/dialog_registry.h"
#include "ui/social/social_accounts_screen.h"
#include "utils/french_number.h"
#include "utils/user_error.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace vp {

namespace {

// The caption's limit in characters; the text edit cuts anything longer as it is typed or pasted.
constexpr int kCaptionLimit = 2200;
// The thumbnail's side in pixels; each cell adds a 4-pixel margin on every side, 88 in all.
constexpr int kThumbnailSize = 80;

// Plain text so that names and messages from the services are never read as rich text; the object
// name is set only when given.
QLabel *textLine(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

} // namespace

// The two clients are read from m_options in the initialiser list, so m_options must be declared
// before m_metaApi and m_tiktokApi in the class.
MetaPublishSheet::MetaPublishSheet(QWidget *context, SavedPlaylist playlist, Options options)
    : BottomSheet(context), m_context(context), m_playlist(std::move(playlist)),
      m_options(std::move(options)), m_metaApi(m_options.accounts.clients.meta()),
      m_tiktokApi(m_options.accounts.clients.tiktok())
{
    setObjectName(QStringLiteral("metaPublishSheet"));
    QLabel *title = addTitle(QStringLiteral("Publier sur les réseaux sociaux"));
    title->setObjectName(QStringLiteral("publishTitle"));
    // Draws the step the sheet starts in before any link has been read.
    render();
    // From the event loop: the sheet is open by then.
    QTimer::singleShot(0, this, [this] { load(); });
}

MetaPublishSheet::~MetaPublishSheet() = default;

// Called at each opening through serve, so every sheet gets options read from the services at that
// time.
MetaPublishSheet::Options MetaPublishSheet::optionsFrom(AppServices &services)
{
    Options options;
    options.accounts = SocialAccountsScreen::optionsFrom(services);
    return options;
}

// The entry keeps a pointer to `services`, which must outlive the registry's entry.
void MetaPublishSheet::serve(DialogRegistry &dialogs, AppServices &services)
{
    AppServices *owner = &services;
    dialogs.publishSheet = [owner](QWidget *context, SavedPlaylist programme) {
        return showMetaPublishSheet(context, std::move(programme), optionsFrom(*owner));
    };
}

// The publishable items are worked out once per sheet and kept; which of them are offered is then
// decided again each time by whether a Meta link is in use.
QList<PlaylistItem> MetaPublishSheet::offered()
{
    if (!m_all) m_all = SocialOffer::publishableItems(m_playlist);
    return MetaPublishRules::offered(*m_all, m_meta.has_value());
}

// Copies the Page only when Meta is linked; the ticks are copied as they stand, even for a
// destination that does not apply, and PublishChoice decides what counts.
PublishChoice MetaPublishSheet::choice() const
{
    PublishChoice chosen;
    if (m_meta) chosen.page = m_meta->page;
    chosen.tiktokInUse = m_tiktok.has_value();
    chosen.facebookTicked = m_facebookTicked;
    chosen.instagramTicked = m_instagramTicked;
    chosen.tiktokTicked = m_tiktokTicked;
    return chosen;
}

// `m_limit` goes into the refresh and comes back updated, so a reload after the settings screen
// starts from the last limit read.
QCoro::Task<> MetaPublishSheet::load()
{
    QPointer<MetaPublishSheet> self(this);
    QCoro::Task<std::optional<PublishLinks>> reading =
        PublishLinks::refresh(*m_options.accounts.store, *m_metaApi, *m_tiktokApi, m_limit,
                              [self] { return stillShown(self); });
    const std::optional<PublishLinks> links = co_await std::move(reading);
    // A refresh that yields nothing, or a sheet gone meanwhile, leaves the step as it was.
    if (!links || !stillShown(self)) co_return;
    m_meta = links->meta;
    m_tiktok = links->tiktok;
    m_limit = links->limit;
    // New links may offer other items, so the choice goes back to the first.
    m_selected = 0;
    m_facebookTicked = m_meta.has_value();
    m_instagramTicked = m_meta && m_meta->page->hasInstagram;
    // TikTok is ticked at first only when it is the sole link: with both linked, Facebook (and
    // Instagram when the Page has one) start ticked and TikTok does not.
    m_tiktokTicked = !m_meta && m_tiktok;
    m_error = links->failure;
    // A failure read with the links is still shown: on the form when some link exists, on the
    // not-connected text otherwise.
    m_step = m_meta || m_tiktok ? Step::form : Step::notConnected;
    render();
    focusDrawnContent();
}

// Sets the sheet aside while the accounts screen is on top, then opens it again and reads the
// links anew, since the user may have linked or unlinked accounts there.
QCoro::Task<> MetaPublishSheet::openSettings()
{
    QPointer<MetaPublishSheet> self(this);
    QPointer<QWidget> context(m_context);
    if (!context) co_return;
    stepAside(*this);
    QCoro::Task<> screen = SocialAccountsScreen::open(context, m_options.accounts);
    co_await std::move(screen);
    // The sheet may have been deleted while the accounts screen was open; the QPointer turns null
    // then.
    if (!self) co_return;
    open();
    // Checked after open(): nothing is drawn or read for a sheet that did not come back on screen.
    if (!stillShown(self)) co_return;
    m_step = Step::loading;
    m_error.reset();
    render();
    co_await load();
}

// Clears `m_started` so publish can run again, and `m_tiktokAhead` so the sheet can be closed,
// before showing the form with `error`.
void MetaPublishSheet::backToForm(const QString &error)
{
    m_started = false;
    m_tiktokAhead = false;
    m_step = Step::form;
    m_error = error;
    render();
}

QCoro::Task<> MetaPublishSheet::publish()
{
    const QList<PlaylistItem> items = offered();
    // `m_started` stops a second click from starting a second send while one runs.
    if (m_started || items.isEmpty()) co_return;
    QPointer<MetaPublishSheet> self(this);
    ConnectionStore &store = *m_options.accounts.store;
    // Keeps the index inside the list: a choice of 5 with 3 items offered is brought back into
    // range.
    const PlaylistItem item = items.at(MetaPublishRules::clampedIndex(m_selected, items.size()));
    // An item without a local file gives an empty path, which PublishFile::refusal then judges.
    const QString file = item.localFilePath.value_or(QString());
    const bool video = item.type == PlaylistItemType::video;
    // The destinations depend on whether the item is a video: with a photo chosen, a ticked TikTok
    // box does not count.
    const PublishDestinations chosen = choice().destinations(video);
    // Nothing is started and `m_started` stays false, so the user can tick a box and send again.
    if (!chosen.any()) {
        m_error = QStringLiteral("Cochez au moins une destination.");
        render();
        co_return;
    }
    // Set before the file check and cleared again when the file is refused.
    m_started = true;
    if (const std::optional<QString> refusal = PublishFile::refusal(file, m_limit)) {
        m_started = false;
        m_error = refusal;
        render();
        co_return;
    }
    // Kept for follow, whose status text tells a video from a photo.
    m_isVideo = video;
    // Keeps the sheet from being closed until the TikTok upload has ended.
    m_tiktokAhead = chosen.tiktok;
    m_results = PublishTargets{};
    m_step = Step::sending;
    m_progress = 0;
    m_error.reset();
    m_status = MetaPublishRules::sendingText(chosen);
    render();

    // Collects only the uploads that were accepted; follow waits on these.
    PublishFollowUp::Jobs jobs;
    // Decides later whether a TikTok failure sends the user back to the form or becomes one result
    // line among Meta's.
    bool metaSent = false;
    if (chosen.meta()) {
        // Copied so that the upload and the job follow the connection as it stood when the send
        // started.
        const MetaConnection connection = *m_meta;
        // An unknown total (zero or less) is ignored; 5 of 10 bytes sent gives 0.5, and once the
        // whole file has gone the status tells that the post is being made.
        auto progress = [self](qint64 sent, qint64 total) {
            if (!stillShown(self) || total <= 0) return;
            self->m_progress = double(sent) / double(total);
            if (sent >= total) self->m_status = QStringLiteral("Publication en cours…");
            self->showProgress();
        };
        MakerAnswer answer;
        std::optional<QString> unreadable;
        // A UserError from the publish call, such as an unreadable file, takes the user back to
        // the form with its message; any other exception is not caught here.
        try {
            QCoro::Task<MakerAnswer> sending = m_metaApi->publish(
                connection, m_caption.trimmed(), chosen.facebook, file, chosen.instagram, progress);
            answer = co_await std::move(sending);
        } catch (const UserError &error) {
            unreadable = error.message();
        }
        if (!stillShown(self)) co_return;
        if (unreadable) {
            backToForm(*unreadable);
            co_return;
        }
        // `m_progress >= 1` tells the rules whether the whole file had gone before the answer
        // came.
        const UploadOutcome outcome =
            PublishAnswers::metaUpload(answer.status, answer.error(), answer.body, m_progress >= 1,
                                       MetaApi::message(answer, m_metaApi->baseUrl()));
        if (!outcome.accepted) {
            // A link that is no longer valid is forgotten from the store before the form comes
            // back with the message.
            if (outcome.revoked) {
                co_await PublishLinks::forgetMeta(store);
                if (!stillShown(self)) co_return;
            }
            backToForm(outcome.text);
            co_return;
        }
        m_results.facebook = outcome.targets.facebook;
        m_results.instagram = outcome.targets.instagram;
        jobs.meta = connection;
        jobs.metaJob = outcome.job;
        metaSent = true;
    }

    // TikTok starts from an empty bar after Meta's upload, with its own status text.
    if (chosen.tiktok) {
        m_progress = 0;
        m_status = QStringLiteral("Envoi de la vidéo pour TikTok…");
        render();
        const TikTokConnection connection = *m_tiktok;
        auto progress = [self](qint64 sent, qint64 total) {
            if (!stillShown(self) || total <= 0) return;
            self->m_progress = double(sent) / double(total);
            self->showProgress();
        };
        MakerAnswer answer;
        std::optional<QString> unreadable;
        try {
            QCoro::Task<MakerAnswer> sending = m_tiktokApi->upload(connection, file, progress);
            answer = co_await std::move(sending);
        } catch (const UserError &error) {
            unreadable = error.message();
        }
        if (!stillShown(self)) co_return;
        // The TikTok upload is over, accepted or not, so the sheet may now be closed.
        m_tiktokAhead = false;
        // Unlike Meta's path, an unreadable file becomes an outcome here, so after a Meta post it
        // still shows as TikTok's result line.
        const UploadOutcome outcome =
            unreadable
                ? PublishAnswers::unreadableFile(*unreadable)
                : PublishAnswers::tiktokUpload(answer.status, answer.error(), answer.body,
                                               m_progress >= 1,
                                               TikTokApi::message(answer, m_tiktokApi->baseUrl()));
        // A revoked TikTok link is forgotten even when Meta's post went.
        if (outcome.revoked) {
            co_await PublishLinks::forgetTikTok(store);
            if (!stillShown(self)) co_return;
        }
        // Only when nothing went anywhere does the form come back; after a Meta post the failure
        // goes on to the results.
        if (!outcome.accepted && !metaSent) {
            backToForm(outcome.text);
            co_return;
        }
        // Refused after the post went: TikTok's line says so among the results.
        m_results.tiktok = outcome.targets.tiktok;
        // Only an accepted upload has a job to wait on; a refused one keeps its line as it is.
        if (outcome.accepted) {
            jobs.tiktok = connection;
            jobs.tiktokJob = outcome.job;
        }
    }
    co_await follow(std::move(jobs));
}

// The follow-up runs on the sheet's clock, pause and limit, and stops once the sheet is no longer
// shown; each pass marks the bar full and names what is still awaited.
QCoro::Task<> MetaPublishSheet::follow(PublishFollowUp::Jobs jobs)
{
    QPointer<MetaPublishSheet> self(this);
    PublishFollowUp::Options options;
    options.clock = m_options.accounts.clock;
    options.pause = m_options.followPause;
    options.limit = m_options.followLimit;
    options.stillWanted = [self] { return stillShown(self); };
    options.onPass = [this](bool metaFinished) {
        m_progress = 1;
        m_status = MetaPublishRules::followText(metaFinished, m_isVideo);
        render();
    };
    QCoro::Task<std::optional<PublishTargets>> following =
        PublishFollowUp::run(*m_metaApi, *m_tiktokApi, std::move(jobs), m_results, options);
    const std::optional<PublishTargets> results = co_await std::move(following);
    // Nothing comes back when the follow-up stopped, and a sheet gone meanwhile draws nothing.
    if (!results || !stillShown(self)) co_return;
    m_results = *results;
    m_step = Step::result;
    render();
}

// With Meta's file sent (progress 1) and TikTok still ahead, the sheet stays; once TikTok's upload
// ends it can be closed while the posts are followed.
bool MetaPublishSheet::closable() const
{
    // While the file goes, the sheet stays unless everything that had to be sent is sent.
    return m_step != Step::sending || (m_progress >= 1 && !m_tiktokAhead);
}

// Updates the sending step in place instead of rebuilding it, for every progress report of an
// upload.
void MetaPublishSheet::showProgress()
{
    setDismissible(closable());
    // The bar and its companions exist only while the sending step is drawn.
    if (m_step != Step::sending || !m_bar) return;
    // A value strictly between 0 and 1 draws a bar, as 0.42 giving 420 of 1000; 0 or 1 gives the
    // busy bar of range 0 to 0, since the server is then working or nothing has gone yet.
    if (m_progress > 0 && m_progress < 1) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(m_progress * 1000));
    } else {
        m_bar->setRange(0, 0);
    }
    m_statusLine->setText(m_status);
    m_closeButton->setVisible(closable());
    emit redrawn();
}

// The old content is taken out, hidden and deleted later rather than at once, because render runs
// from clicks and text changes of widgets inside that content.
void MetaPublishSheet::render()
{
    setDismissible(closable());
    if (m_content) {
        contentLayout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    switch (m_step) {
    case Step::loading: {
        m_content = new QWidget(body());
        m_content->setObjectName(QStringLiteral("publishLoading"));
        auto *layout = new QVBoxLayout(m_content);
        layout->addWidget(new Spinner(32, 3, appColorScheme().primary, m_content), 0,
                          Qt::AlignCenter);
        break;
    }
    case Step::notConnected: {
        m_content = new QWidget(body());
        m_content->setObjectName(QStringLiteral("publishNotConnected"));
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(textLine(
            QStringLiteral("Reliez d’abord la Page Facebook de votre établissement (et son "
                           "Instagram) ou votre compte TikTok dans « Réseaux sociaux »."),
            m_content, QStringLiteral("publishNotConnectedText")));
        if (m_error) {
            QLabel *error =
                textLine(shownMessage(*m_error), m_content, QStringLiteral("publishError"));
            error->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().error.name()));
            layout->addWidget(error);
        }
        auto *open = new QPushButton(QStringLiteral("Ouvrir « Réseaux sociaux »"), m_content);
        open->setObjectName(QStringLiteral("publishOpenAccounts"));
        applyFilledButtonStyle(open);
        open->setIcon(materialIcon(QStringLiteral("link"), appColorScheme().onPrimary, 18));
        connect(open, &QPushButton::clicked, this, [this] { openSettings(); });
        layout->addWidget(open, 0, Qt::AlignLeft);
        break;
    }
    case Step::form:
        m_content = renderForm();
        break;
    case Step::sending:
        m_content = renderSending();
        break;
    case Step::result:
        m_content = renderResult();
        break;
    }
    contentLayout()->addWidget(m_content);
    m_content->show();
    emit redrawn();
}

// Built anew at each render from the members, so every tick, the selection and the caption are
// read from them rather than from the old widgets.
QWidget *MetaPublishSheet::renderForm()
{
    auto *content = new QWidget(body());
    content->setObjectName(QStringLiteral("publishForm"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QList<PlaylistItem> items = offered();
    const bool meta = m_meta.has_value();
    // The empty message tells why nothing is offered: no photo or video with Meta linked, no video
    // with TikTok alone.
    if (items.isEmpty()) {
        layout->addWidget(textLine(
            meta ? QStringLiteral("Ce programme ne contient ni photo ni vidéo à publier.")
                 : QStringLiteral("Ce programme ne contient pas de vidéo à envoyer vers TikTok."),
            content, QStringLiteral("publishNothing")));
        return content;
    }
    const int selected = MetaPublishRules::clampedIndex(m_selected, items.size());
    const PlaylistItem &chosenItem = items.at(selected);
    const bool video = chosenItem.type == PlaylistItemType::video;
    const ColorScheme &scheme = appColorScheme();

    layout->addWidget(textLine(meta ? QStringLiteral("Choisissez la photo ou la vidéo :")
                                    : QStringLiteral("Choisissez la vidéo :"),
                               content, QStringLiteral("publishChooseText")));
    auto *strip = new QScrollArea(content);
    strip->setObjectName(QStringLiteral("publishStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    leaveFocusToContent(strip);
    strip->setWidgetResizable(true);
    // The vertical bar is off and the height fixed, so the strip scrolls only sideways.
    strip->setFixedHeight(kThumbnailSize + 24);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row = new QWidget(strip);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < items.size(); ++index) {
        auto *cell = new QPushButton(row);
        cell->setObjectName(QStringLiteral("publishThumb_%1").arg(index));
        cell->setCheckable(true);
        // The selected cell has a primary-coloured border; the others keep a transparent one of
        // the same width, so no cell changes size.
        cell->setChecked(index == selected);
        cell->setFixedSize(kThumbnailSize + 8, kThumbnailSize + 8);
        cell->setStyleSheet(
            QStringLiteral("QPushButton { border: 3px solid %1; border-radius: 8px; padding: 0; }")
                .arg(index == selected ? scheme.primary.name() : QStringLiteral("transparent")));
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(4, 4, 4, 4);
        auto *thumbnail = new ItemThumbnail(items.at(index), kThumbnailSize, false,
                                            *m_options.accounts.clock, cell);
        // The thumbnail lets clicks through to its cell.
        thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        cellLayout->addWidget(thumbnail);
        // A pick redraws the whole form, since the TikTok box and its note depend on whether the
        // item is a video.
        connect(cell, &QPushButton::clicked, this, [this, index] {
            m_selected = index;
            render();
        });
        rowLayout->addWidget(cell);
    }
    rowLayout->addStretch();
    strip->setWidget(row);
    layout->addWidget(strip);

    if (meta) {
        auto *caption = new QPlainTextEdit(content);
        caption->setObjectName(QStringLiteral("publishCaption"));
        caption->setPlaceholderText(QStringLiteral("Texte de la publication (facultatif)"));
        caption->setAccessibleName(QStringLiteral("Texte de la publication (facultatif)"));
        // Refilled from m_caption at each render, so the text survives every redraw of the form.
        caption->setPlainText(m_caption);
        const int line = caption->fontMetrics().lineSpacing();
        // Between two and six lines of text tall, plus 16 pixels.
        caption->setMinimumHeight(2 * line + 16);
        caption->setMaximumHeight(6 * line + 16);
        auto *counter = new QLabel(content);
        counter->setObjectName(QStringLiteral("publishCaptionCounter"));
        counter->setAlignment(Qt::AlignRight);
        counter->setText(QStringLiteral("%1/%2").arg(frenchInteger(m_caption.size()),
                                                     frenchInteger(kCaptionLimit)));
        connect(caption, &QPlainTextEdit::textChanged, this, [this, caption, counter] {
            QString text = caption->toPlainText();
            // Text past the limit is cut, as 2 300 pasted characters keeping the first 2 200; the
            // blocker keeps setPlainText from calling this lambda again, and the cursor goes to
            // the end.
            if (text.size() > kCaptionLimit) {
                text.truncate(kCaptionLimit);
                QSignalBlocker quiet(caption);
                caption->setPlainText(text);
                caption->moveCursor(QTextCursor::End);
            }
            m_caption = text;
            counter->setText(QStringLiteral("%1/%2").arg(frenchInteger(text.size()),
                                                         frenchInteger(kCaptionLimit)));
        });
        layout->addWidget(caption);
        layout->addWidget(counter);

        const MetaPage &page = *m_meta->page;
        auto *facebook = new QCheckBox(QStringLiteral("Page Facebook « ") + shownName(page.name) +
                                           QStringLiteral(" »"),
                                       content);
        facebook->setObjectName(QStringLiteral("publishFacebook"));
        facebook->setChecked(m_facebookTicked);
        // A toggle redraws the form so the send button's label and the visibility note follow the
        // ticks.
        connect(facebook, &QCheckBox::toggled, this, [this](bool on) {
            m_facebookTicked = on;
            render();
        });
        layout->addWidget(facebook);
        auto *instagram = new QCheckBox(
            page.hasInstagram ? QStringLiteral("Instagram @") + shownName(page.instagram)
                              : QStringLiteral("Instagram (aucun compte relié à cette Page)"),
            content);
        instagram->setObjectName(QStringLiteral("publishInstagram"));
        // Without an Instagram account the box is unticked and disabled, while m_instagramTicked
        // is left as it was.
        instagram->setChecked(page.hasInstagram && m_instagramTicked);
        instagram->setEnabled(page.hasInstagram);
        connect(instagram, &QCheckBox::toggled, this, [this](bool on) {
            m_instagramTicked = on;
            render();
        });
        layout->addWidget(instagram);
    }

    if (m_tiktok) {
        // An account without a name is shown as "Compte TikTok".
        const QString name =
            m_tiktok->name.isEmpty() ? QStringLiteral("Compte TikTok") : shownName(m_tiktok->name);
        auto *tiktok = new QCheckBox(
            QStringLiteral("TikTok « ") + name + QStringLiteral(" » (brouillon)"), content);
        tiktok->setObjectName(QStringLiteral("publishTikTok"));
        // With a photo chosen the box is unticked and disabled; m_tiktokTicked stays, so picking a
        // video again restores the tick.
        tiktok->setChecked(video && m_tiktokTicked);
        tiktok->setEnabled(video);
        connect(tiktok, &QCheckBox::toggled, this, [this](bool on) {
            m_tiktokTicked = on;
            render();
        });
        layout->addWidget(tiktok);
        // Both notes stand in one place as tall as the longer: the one for a video takes a
        // second line, which would move every box above it while a photo or a video is picked.
        auto *notes = new QGridLayout;
        for (const bool forVideo : {true, false}) {
            QLabel *subtitle = textLine(
                forVideo ? QStringLiteral("La vidéo arrive dans vos notifications TikTok : vous y "
                                          "ajoutez le texte et vous la publiez vous-même.")
                         : QStringLiteral("Vidéos seulement."),
                content, QStringLiteral("publishTikTokSubtitle"));
            subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; margin-left: 24px;")
                                        .arg(scheme.onSurfaceVariant.name()));
            keepPlaceWhenHidden(subtitle);
            subtitle->setVisible(forVideo == video);
            notes->addWidget(subtitle, 0, 0, Qt::AlignTop);
        }
        layout->addLayout(notes);
    }

    if (m_error) {
        QLabel *error = textLine(shownMessage(*m_error), content, QStringLiteral("publishError"));
        error->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name()));
        layout->addWidget(error);
    }

    // The label is worked out from the same choice that publish uses.
    const PublishChoice chosen = choice();
    auto *send = new QPushButton(chosen.buttonLabel(), content);
    send->setObjectName(QStringLiteral("publishButton"));
    applyFilledButtonStyle(send);
    send->setIcon(materialIcon(QStringLiteral("send"), scheme.onPrimary, 18));
    connect(send, &QPushButton::clicked, this, [this] { publish(); });
    layout->addWidget(send);
    if (meta) {
        // The sheet stands on the window's bottom edge: a note that came and went would move
        // every box above it under the pointer, so its place stays while it is hidden.
        QLabel *note = textLine(QStringLiteral("Sur Facebook et Instagram, la publication est "
                                               "visible tout de suite par vos abonnés."),
                                content, QStringLiteral("publishVisibilityNote"));
        note->setAlignment(Qt::AlignCenter);
        note->setStyleSheet(QStringLiteral("font-size: 12px;"));
        keepPlaceWhenHidden(note);
        // Shown only when a Facebook or Instagram post would actually be made with the current
        // ticks.
        note->setVisible(chosen.metaInEffect());
        layout->addWidget(note);
    }
    return content;
}

// Keeps the bar, the status line and the close button in members so that showProgress can update
// them without a redraw.
QWidget *MetaPublishSheet::renderSending()
{
    auto *content = new QWidget(body());
    content->setObjectName(QStringLiteral("publishSending"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QProgressBar(content);
    m_bar->setObjectName(QStringLiteral("publishProgress"));
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    m_statusLine = textLine(m_status, content, QStringLiteral("publishStatus"));
    layout->addWidget(m_statusLine);
    m_closeButton = new QPushButton(QStringLiteral("Fermer"), content);
    m_closeButton->setObjectName(QStringLiteral("publishClose"));
    applyTextButtonStyle(m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &OverlayDialog::accept);
    layout->addWidget(m_closeButton, 0, Qt::AlignRight);
    // Sets the bar, the status and whether "Fermer" shows, as for each later progress report.
    showProgress();
    return content;
}

// The row is built without a parent; the caller places it. Each mark becomes an icon and a colour,
// and the icon's name is also kept in the "mark" property.
QWidget *MetaPublishSheet::resultLine(const QString &name, const QString &title,
                                      const PublishResultLine &line)
{
    using Mark = PublishResultLine::Mark;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("publishResult_") + name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    const ColorScheme &scheme = appColorScheme();
    const QColor green(0x2E, 0x7D, 0x32);
    const QColor orange(0xEF, 0x6C, 0x00);
    QString icon;
    QColor color;
    switch (line.mark) {
    case Mark::done:
        icon = QStringLiteral("check_circle");
        color = green;
        break;
    case Mark::uncertain:
        icon = QStringLiteral("help");
        color = orange;
        break;
    case Mark::failed:
        icon = QStringLiteral("error");
        color = scheme.error;
        break;
    case Mark::pending:
        icon = QStringLiteral("hourglass_empty");
        color = orange;
        break;
    }
    auto *mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("publishResultMark_") + name);
    mark->setPixmap(materialIcon(icon, color, 24).pixmap(24, 24));
    mark->setProperty("mark", icon);
    layout->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *heading = new QLabel(title, row);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    texts->addWidget(
        textLine(shownMessage(line.text), row, QStringLiteral("publishResultText_") + name));
    layout->addLayout(texts, 1);
    // "Voir" appears only when the target has a link; a click opens it through the options'
    // browser.
    if (!line.link.isEmpty()) {
        auto *see = new QPushButton(QStringLiteral("Voir"), row);
        see->setObjectName(QStringLiteral("publishResultSee_") + name);
        applyTextButtonStyle(see);
        const QUrl url(line.link);
        UrlOpener *browser = m_options.accounts.browser;
        // Captures the browser and the URL by value, not the line.
        connect(see, &QPushButton::clicked, this, [browser, url] { browser->open(url); });
        layout->addWidget(see, 0, Qt::AlignTop);
    }
    return row;
}

QWidget *MetaPublishSheet::renderResult()
{
    auto *content = new QWidget(body());
    content->setObjectName(QStringLiteral("publishResults"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The entries refer to m_results; a target that was skipped gets no line.
    const struct
    {
        const char *name;
        const char *title;
        const PublishTarget &target;
    } metaSides[] = {{"facebook", "Facebook", m_results.facebook},
                     {"instagram", "Instagram", m_results.instagram}};
    for (const auto &side : metaSides) {
        if (side.target.skipped()) continue;
        QWidget *row = resultLine(
            QString::fromLatin1(side.name), QString::fromLatin1(side.title),
            MetaPublishRules::metaLine(side.target, MetaApi::targetMessage(side.target)));
        // Given to the content here so it is deleted with the step's content at the next render.
        row->setParent(content);
        layout->addWidget(row);
    }
    if (!m_results.tiktok.skipped()) {
        QWidget *row =
            resultLine(QStringLiteral("tiktok"), QStringLiteral("TikTok"),
                       MetaPublishRules::tiktokLine(m_results.tiktok,
                                                    TikTokApi::targetMessage(m_results.tiktok)));
        row->setParent(content);
        layout->addWidget(row);
    }
    auto *close = new QPushButton(QStringLiteral("Fermer"), content);
    close->setObjectName(QStringLiteral("publishClose"));
    applyFilledButtonStyle(close);
    connect(close, &QPushButton::clicked, this, &OverlayDialog::accept);
    layout->addWidget(close);
    return content;
}

// Builds the sheet and completes once its run ends, whatever it ended with.
QCoro::Task<> showMetaPublishSheet(QWidget *context, SavedPlaylist playlist,
                                   MetaPublishSheet::Options options)
{
    auto *sheet = new MetaPublishSheet(context, std::move(playlist), std::move(options));
    QCoro::Task<int> closing = sheet->run();
    co_await std::move(closing);
}

} // namespace vp
