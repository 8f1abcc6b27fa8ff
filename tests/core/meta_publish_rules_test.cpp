// The publish sheet's rules as plain values: the items offered, the destinations and the button,
// the size texts and limit, the uncertain answer, the follow-up's limit and the result lines.
#include "models/accounts/meta_publish_rules.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vp {
namespace {

// Differs from kWithout in having a third field and a true last field. In the cases below, only
// pages built like this one ever produce the second destination flag.
const MetaPage kWithInstagram{u"P1"_s, u"Mairie"_s, u"mairie"_s, true};
const MetaPage kWithout{u"P2"_s, u"Médiathèque"_s, {}, false};

// Builds a bare playlist item with just an id and a type, which is all offered() needs to tell
// images from videos.
PlaylistItem media(PlaylistItemType type, const QString &id)
{
    PlaylistItem item;
    item.id = id;
    item.type = type;
    return item;
}

TEST(MetaPublishRules, theOfferedItemsAndTheChosenOne)
{
    const QList<PlaylistItem> publishable = {media(PlaylistItemType::image, u"p"_s),
                                             media(PlaylistItemType::video, u"v"_s)};
    // Reduces items to their ids so the order of the offered list is compared as well as its
    // contents.
    auto ids = [](const QList<PlaylistItem> &items) {
        QStringList out;
        for (const PlaylistItem &item : items)
            out << item.id;
        return out;
    };
    // The second argument decides whether image items stay: with true both are offered in their
    // original order, with false only the video is. An image-only list then offers nothing.
    EXPECT_EQ(ids(MetaPublishRules::offered(publishable, true)), (QStringList{u"p"_s, u"v"_s}));
    EXPECT_EQ(ids(MetaPublishRules::offered(publishable, false)), QStringList{u"v"_s});
    EXPECT_TRUE(
        MetaPublishRules::offered({media(PlaylistItemType::image, u"p"_s)}, false).isEmpty());

    // clampedIndex(index, count) pins the index into range: 5 with two items gives 1, the last; -1
    // gives 0; and with zero items it still gives 0 rather than -1.
    EXPECT_EQ(MetaPublishRules::clampedIndex(5, 2), 1);
    EXPECT_EQ(MetaPublishRules::clampedIndex(-1, 2), 0);
    EXPECT_EQ(MetaPublishRules::clampedIndex(3, 0), 0);
}

TEST(MetaPublishRules, destinationsAndButtonFollowWhatIsLinkedAndTicked)
{
    struct Case
    {
        const char *name;
        PublishChoice choice;
        bool video;
        PublishDestinations expected;
        const char *button;
    };
    // Each row is a page (or none) with four tick flags, whether the file is a video, the three
    // destination flags expected, and the button text.
    const Case cases[] = {
        {"page with Instagram, defaults",
         {kWithInstagram, false, true, true, false},
         false,
         {true, true, false},
         "Publier"},
        {"page without Instagram never asks Instagram",
         {kWithout, false, true, true, false},
         false,
         {true, false, false},
         "Publier"},
        {"only Instagram ticked, page without it",
         {kWithout, true, false, true, true},
         true,
         {false, false, true},
         "Envoyer vers TikTok"},
        {"TikTok alone, video",
         {std::nullopt, true, false, false, true},
         true,
         {false, false, true},
         "Envoyer vers TikTok"},
        {"photo after ticking TikTok",
         {std::nullopt, true, false, false, true},
         false,
         {false, false, false},
         "Envoyer vers TikTok"},
        {"both Meta boxes unticked",
         {kWithInstagram, true, false, false, true},
         true,
         {false, false, true},
         "Envoyer vers TikTok"},
        {"Meta and TikTok",
         {kWithInstagram, true, true, false, true},
         true,
         {true, false, true},
         "Publier"},
        {"nothing linked",
         {std::nullopt, false, true, true, true},
         true,
         {false, false, false},
         "Publier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.choice.destinations(c.video), c.expected);
        EXPECT_EQ(c.choice.buttonLabel(), QString::fromUtf8(c.button));
    }
}

TEST(MetaPublishRules, sizesAndTheUploadLimit)
{
    const struct
    {
        qint64 bytes;
        const char *text;
    } sizes[] = {
        {0, "0.0 Mo"},         {1048576, "1.0 Mo"}, {3670016, "3.5 Mo"},
        {10485759, "10.0 Mo"}, {10485760, "10 Mo"}, {12582912, "12 Mo"},
    };
    for (const auto &size : sizes)
        EXPECT_EQ(MetaPublishRules::mo(size.bytes), QString::fromUtf8(size.text)) << size.bytes;

    // A limit of zero never reports a file as too big, even at 500 MB. A size equal to the limit
    // also passes.
    EXPECT_EQ(MetaPublishRules::tooBigText(500'000'000, 0), std::nullopt);
    EXPECT_EQ(MetaPublishRules::tooBigText(1048576, 1048576), std::nullopt);
    // One byte over the limit gives the message, with both values formatted through mo(). 10485761
    // and 10485760 both fall in the whole-number range and read "10 Mo", while 1048577 reads "1.0
    // Mo".
    EXPECT_EQ(MetaPublishRules::tooBigText(10485761, 10485760),
              u"Fichier trop lourd pour le site (10 Mo ; 10 Mo au plus) : choisissez un fichier "
              "plus léger."_s);
    EXPECT_EQ(MetaPublishRules::tooBigText(1048577, 1048576),
              u"Fichier trop lourd pour le site (1.0 Mo ; 1.0 Mo au plus) : choisissez un fichier "
              "plus léger."_s);
}

TEST(MetaPublishRules, anAnswerIsUncertainOnlyAfterTheWholeFileWithoutACode)
{
    const struct
    {
        bool whole;
        const char *error;
        int status;
        bool uncertain;
    } cases[] = {
        {true, "", 0, true},     {true, "", 500, true},         {true, "", 503, true},
        {true, "", 499, false},  {true, "storage", 500, false}, {false, "", 0, false},
        {false, "", 502, false}, {true, "", 413, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MetaPublishRules::uncertain(c.whole, QString::fromUtf8(c.error), c.status),
                  c.uncertain)
            << c.whole << c.error << c.status;
    }
}

TEST(MetaPublishRules, theFollowUpItsTextsAndItsLimit)
{
    // The follow-up runs up to and including 720 seconds; one millisecond more, 720001 ms, stops
    // it.
    EXPECT_TRUE(MetaPublishRules::followGoesOn(0ms));
    EXPECT_TRUE(MetaPublishRules::followGoesOn(720s));
    EXPECT_FALSE(MetaPublishRules::followGoesOn(720001ms));

    // A job id is followed only when "job" holds text and "done" is not the boolean true. A
    // numeric job gives an empty QString, and the string "true" does not count as done.
    EXPECT_EQ(MetaPublishRules::jobToFollow({{"job", "j1"}}), u"j1"_s);
    EXPECT_EQ(MetaPublishRules::jobToFollow({{"job", "j1"}, {"done", true}}), QString());
    EXPECT_EQ(MetaPublishRules::jobToFollow({{"job", 12}}), QString());
    EXPECT_EQ(MetaPublishRules::jobToFollow({{"job", "j1"}, {"done", "true"}}), u"j1"_s);

    // By these three texts, the second argument picks video over photo and the first picks the
    // TikTok wording.
    EXPECT_EQ(MetaPublishRules::followText(true, true),
              u"TikTok reçoit la vidéo… Vous pouvez fermer, l’envoi continue sur le site."_s);
    EXPECT_EQ(MetaPublishRules::followText(false, false), u"Instagram prépare la photo…"_s);
    EXPECT_TRUE(MetaPublishRules::followText(false, true)
                    .startsWith(u"Facebook et Instagram préparent la vidéo…"_s));
    // With the first destination flag set, the sending text names Facebook / Instagram; with only
    // the third set, the text names no network.
    EXPECT_EQ(MetaPublishRules::sendingText({true, false, true}),
              u"Envoi du fichier pour Facebook / Instagram…"_s);
    EXPECT_EQ(MetaPublishRules::sendingText({false, false, true}), u"Envoi du fichier…"_s);
}

TEST(MetaPublishRules, resultLines)
{
    using Mark = PublishResultLine::Mark;
    // Fills a PublishTarget from its state, error, detail and address; unset parts become empty
    // strings.
    auto target = [](const char *state, const char *error = "", const char *detail = "",
                     const char *url = "") {
        return PublishTarget{QString::fromUtf8(state), QString::fromUtf8(error),
                             QString::fromUtf8(detail), QString::fromUtf8(url)};
    };
    // The refusal text is passed in, so the expected lines show where each builder embeds it.
    // metaLine uses it for every error except "uncertain", while tiktokLine uses it only for
    // "revoked".
    const QString refusal = u"accès retiré"_s;
    const struct
    {
        const char *name;
        PublishTarget target;
        PublishResultLine meta;
        PublishResultLine tiktok;
    } cases[] = {
        {"done with a secure address",
         target("done", "", "", "https://fb.example/p/1"),
         {Mark::done, u"Publié"_s, u"https://fb.example/p/1"_s},
         {Mark::done, u"Brouillon envoyé : ouvrez la notification reçue dans TikTok pour "
                      "terminer la vidéo et la publier."_s}},
        {"done with another address",
         target("done", "", "", "http://fb.example/p/1"),
         {Mark::done, u"Publié"_s},
         {Mark::done, u"Brouillon envoyé : ouvrez la notification reçue dans TikTok pour "
                      "terminer la vidéo et la publier."_s}},
        {"uncertain",
         target("error", "uncertain"),
         {Mark::uncertain, u"Peut-être publié : la réponse de Facebook s’est perdue. Vérifiez "
                           "la Page avant de republier."_s},
         {Mark::uncertain, u"La réponse du site s’est perdue : la vidéo est peut-être partie. "
                           "Regardez vos notifications TikTok avant de la renvoyer."_s}},
        {"refused request with words",
         target("error", "request", "Erreur du site (400)."),
         {Mark::failed, u"Pas publié : accès retiré"_s},
         {Mark::failed, u"Erreur du site (400)."_s}},
        {"refused request without words",
         target("error", "request"),
         {Mark::failed, u"Pas publié : accès retiré"_s},
         {Mark::failed, u"Pas envoyé."_s}},
        {"refused by the network",
         target("error", "revoked"),
         {Mark::failed, u"Pas publié : accès retiré"_s},
         {Mark::failed, u"Pas envoyé : accès retiré"_s}},
        {"still running",
         target("processing"),
         {Mark::pending, u"Toujours en préparation chez Meta : la publication se fera "
                         "d’elle-même dans quelques minutes."_s},
         {Mark::pending, u"Toujours en cours : la vidéo arrivera dans vos notifications TikTok "
                         "dans quelques minutes."_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PublishResultLine meta = MetaPublishRules::metaLine(c.target, refusal);
        EXPECT_EQ(meta.mark, c.meta.mark);
        EXPECT_EQ(meta.text, c.meta.text);
        EXPECT_EQ(meta.link, c.meta.link);
        const PublishResultLine tiktok = MetaPublishRules::tiktokLine(c.target, refusal);
        EXPECT_EQ(tiktok.mark, c.tiktok.mark);
        EXPECT_EQ(tiktok.text, c.tiktok.text);
        // The TikTok line never carries a link, even when the target has an address.
        EXPECT_TRUE(tiktok.link.isEmpty());
    }
}

} // namespace
} // namespace vp
