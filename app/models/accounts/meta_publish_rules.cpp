/*
 * Holds the rules of the publish dialog as stateless functions of their arguments. PublishChoice
 * turns the ticked boxes, and what is in use, into destinations and a button label.
 * MetaPublishRules chooses the offered items, words sizes and limits, and decides whether a lost
 * answer is uncertain. It also decides whether following a job goes on, and writes one result line
 * per destination. Each result line is picked by testing done, then an "uncertain" failure, then
 * other failures, and otherwise pending.
 */
#include "models/accounts/meta_publish_rules.h"

#include "utils/lenient_json.h"

#include <algorithm>

namespace vp {

bool PublishChoice::metaInEffect() const
{
    // An Instagram tick counts only when the Page carries Instagram, so ticking only Instagram on
    // a Page without it leaves Meta with no effect.
    return metaInUse() && (facebookTicked || (instagramTicked && pageHasInstagram()));
}

PublishDestinations PublishChoice::destinations(bool video) const
{
    PublishDestinations chosen;
    chosen.facebook = facebookTicked && metaInUse();
    chosen.instagram = instagramTicked && pageHasInstagram();
    // TikTok takes only videos: a ticked TikTok on a photo sends nothing there.
    chosen.tiktok = tiktokTicked && tiktokInUse && video;
    return chosen;
}

QString PublishChoice::buttonLabel() const
{
    // The TikTok wording is used only when Meta has no effect and TikTok is in use.
    if (metaInEffect() || !tiktokInUse) return QStringLiteral("Publier");
    return QStringLiteral("Envoyer vers TikTok");
}

QList<PlaylistItem> MetaPublishRules::offered(const QList<PlaylistItem> &publishable,
                                              bool metaInUse)
{
    // Without Meta, only videos are offered.
    if (metaInUse) return publishable;
    QList<PlaylistItem> videos;
    std::copy_if(publishable.begin(), publishable.end(), std::back_inserter(videos),
                 [](const PlaylistItem &item) { return item.type == PlaylistItemType::video; });
    return videos;
}

int MetaPublishRules::clampedIndex(int selected, int count)
{
    // std::max keeps the upper bound at 0 or more: selected 5 with count 3 gives 2, and any
    // selection with count 0 gives 0.
    return std::clamp(selected, 0, std::max(0, count - 1));
}

QString MetaPublishRules::mo(qint64 bytes)
{
    constexpr qint64 kMebibyte = 1048576;
    const double megabytes = double(bytes) / double(kMebibyte);
    // Under 10 MiB one decimal is shown, so 5,767,168 bytes read "5.5 Mo"; from 10 MiB up there
    // are none, so 20 MiB read "20 Mo".
    const int decimals = bytes < 10 * kMebibyte ? 1 : 0;
    // QString::number writes a point whatever the locale.
    return QString::number(megabytes, 'f', decimals) + QStringLiteral(" Mo");
}

std::optional<QString> MetaPublishRules::tooBigText(qint64 length, qint64 limit)
{
    // A limit of 0 or less means no limit, and a length equal to the limit passes.
    if (limit <= 0 || length <= limit) return std::nullopt;
    return QStringLiteral("Fichier trop lourd pour le site (") + mo(length) +
           QStringLiteral(" ; ") + mo(limit) +
           QStringLiteral(" au plus) : choisissez un fichier plus léger.");
}

bool MetaPublishRules::uncertain(bool wholeFileSent, const QString &error, int status)
{
    // A full send with no error reported and status 0 or 5xx (for example 502) is uncertain; a 400
    // is not.
    return wholeFileSent && error.isEmpty() && (status == 0 || status >= 500);
}

QString MetaPublishRules::sendingText(const PublishDestinations &destinations)
{
    // Facebook / Instagram are named only when the file also goes to TikTok.
    if (destinations.tiktok && destinations.meta()) {
        return QStringLiteral("Envoi du fichier pour Facebook / Instagram…");
    }
    return QStringLiteral("Envoi du fichier…");
}

QString MetaPublishRules::followText(bool metaFinished, bool video)
{
    if (metaFinished) {
        return QStringLiteral(
            "TikTok reçoit la vidéo… Vous pouvez fermer, l’envoi continue sur le site.");
    }
    if (video) {
        return QStringLiteral("Facebook et Instagram préparent la vidéo… Cela peut prendre "
                              "quelques minutes ; vous pouvez fermer, la publication continue "
                              "sur le site.");
    }
    return QStringLiteral("Instagram prépare la photo…");
}

bool MetaPublishRules::followGoesOn(std::chrono::milliseconds elapsed,
                                    std::chrono::milliseconds limit)
{
    // Reaching the limit exactly still goes on; only going past it stops.
    return elapsed <= limit;
}

QString MetaPublishRules::jobToFollow(const Json &answerBody)
{
    // A true "done" wins over any job; an empty result means there is nothing to follow.
    if (lenient::isTrue(answerBody, "done")) return {};
    return lenient::text(answerBody, "job").value_or(QString());
}

PublishResultLine MetaPublishRules::metaLine(const PublishTarget &target, const QString &refusal)
{
    using Mark = PublishResultLine::Mark;
    if (target.done()) {
        // Only an https address is kept as the link; any other url leaves it empty.
        const QString link =
            target.url.startsWith(QLatin1String("https://")) ? target.url : QString();
        return {Mark::done, QStringLiteral("Publié"), link};
    }
    // "uncertain" is tested before the general failure so that it gets its own mark.
    if (target.failed() && target.error == QLatin1String("uncertain")) {
        return {Mark::uncertain,
                QStringLiteral("Peut-être publié : la réponse de Facebook s’est perdue. Vérifiez "
                               "la Page avant de republier.")};
    }
    if (target.failed()) return {Mark::failed, QStringLiteral("Pas publié : ") + refusal};
    return {Mark::pending,
            QStringLiteral("Toujours en préparation chez Meta : la publication se fera "
                           "d’elle-même dans quelques minutes.")};
}

PublishResultLine MetaPublishRules::tiktokLine(const PublishTarget &target, const QString &refusal)
{
    using Mark = PublishResultLine::Mark;
    if (target.done()) {
        return {Mark::done, QStringLiteral("Brouillon envoyé : ouvrez la notification reçue dans "
                                           "TikTok pour terminer la vidéo et la publier.")};
    }
    if (target.failed() && target.error == QLatin1String("uncertain")) {
        return {Mark::uncertain, tiktokLostText()};
    }
    // A "request" failure shows its detail alone, or "Pas envoyé." when there is none, instead of
    // the refusal.
    if (target.failed() && target.error == QLatin1String("request")) {
        return {Mark::failed,
                target.detail.isEmpty() ? QStringLiteral("Pas envoyé.") : target.detail};
    }
    if (target.failed()) return {Mark::failed, QStringLiteral("Pas envoyé : ") + refusal};
    // Neither done nor failed: still pending.
    return {Mark::pending, QStringLiteral("Toujours en cours : la vidéo arrivera dans vos "
                                          "notifications TikTok dans quelques minutes.")};
}

QString MetaPublishRules::tiktokLostText()
{
    return QStringLiteral("La réponse du site s’est perdue : la vidéo est peut-être partie. "
                          "Regardez vos notifications TikTok avant de la renvoyer.");
}

} // namespace vp
