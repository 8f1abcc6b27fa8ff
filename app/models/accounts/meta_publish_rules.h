#pragma once

#include "models/accounts/meta_page.h"
#include "models/accounts/publish_target.h"
#include "models/playlist_item.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace vp {

// Where one publication goes.
struct PublishDestinations
{
    bool facebook = false;
    bool instagram = false;
    bool tiktok = false;

    bool meta() const { return facebook || instagram; }
    bool any() const { return meta() || tiktok; }
    bool operator==(const PublishDestinations &) const = default;
};

// What the user has ticked in the publish sheet, and what is linked: a Page in use (with or
// without Instagram) and a TikTok account that may upload.
struct PublishChoice
{
    std::optional<MetaPage> page; // the Page of the Meta link in use
    bool tiktokInUse = false;
    bool facebookTicked = true;
    bool instagramTicked = true;
    bool tiktokTicked = false;

    bool metaInUse() const { return page.has_value(); }
    bool pageHasInstagram() const { return page && page->hasInstagram; }
    // A Meta destination is ticked that can be honoured: the button says "Publier".
    bool metaInEffect() const;
    // The destinations of a publication of a photo or (`video`) a video.
    PublishDestinations destinations(bool video) const;
    // "Publier" or "Envoyer vers TikTok".
    QString buttonLabel() const;
};

// How one result line of the publish sheet reads.
struct PublishResultLine
{
    enum class Mark { done, uncertain, failed, pending };

    Mark mark = Mark::pending;
    QString text;
    // The published post, when it can be opened ("Voir").
    QString link = {};

    bool operator==(const PublishResultLine &) const = default;
};

// The rules of the publish sheet that need neither widgets nor network.
class MetaPublishRules
{
  public:
    static constexpr std::chrono::seconds followPause{6};
    static constexpr std::chrono::seconds followLimit{720};

    // The items offered: all the publishable ones with a Page, only the videos without.
    static QList<PlaylistItem> offered(const QList<PlaylistItem> &publishable, bool metaInUse);
    // `selected` within 0..count-1 (0 for an empty list).
    static int clampedIndex(int selected, int count);

    // Bytes as the sheet writes them: "3.5 Mo", "12 Mo".
    static QString mo(qint64 bytes);
    // The refusal of a file above a known limit (0: none known), or none when it may be sent.
    static std::optional<QString> tooBigText(qint64 length, qint64 limit);

    // An upload's refusal that may hide a publication: the whole file went, no error code came,
    // and the service gave no answer or failed itself.
    static bool uncertain(bool wholeFileSent, const QString &error, int status);

    // The line under the progress bar when the upload starts.
    static QString sendingText(const PublishDestinations &destinations);
    // The line of a pass of the follow-up.
    static QString followText(bool metaFinished, bool video);
    // Whether a pass that starts `elapsed` after the follow-up began still runs.
    static bool followGoesOn(std::chrono::milliseconds elapsed,
                             std::chrono::milliseconds limit = followLimit);
    // A job's side is left to follow after its upload answer: not "done" and with a job.
    static QString jobToFollow(const Json &answerBody);

    // The lines of Facebook or Instagram, and of TikTok. `refusal` is the client's words for the
    // failed target (MetaApi::targetMessage, TikTokApi::targetMessage).
    static PublishResultLine metaLine(const PublishTarget &target, const QString &refusal);
    static PublishResultLine tiktokLine(const PublishTarget &target, const QString &refusal);
    // Said when the answer to the upload to TikTok was lost: the video may have gone.
    static QString tiktokLostText();
};

} // namespace vp
