/*
 * Checks how ManifestBuilder turns saved programmes into player manifests and a list of files to
 * upload. It covers build for one programme, buildBundle for programmes plus a week schedule, and
 * buildZones for a split-screen template. The helpers build items and programmes on one fixed
 * clock. single and bundle reduce each result to an Outcome, which pairs the manifest JSON with
 * the ordered uploads. The main table compares uploads as "remote <- local" lines, expects JSON
 * pointers to hold exact text and expects other pointers to be absent. The focused tests pin
 * file-name extensions, collisions between made names and module file names, and which module file
 * names are refused.
 */
#include "services/players/manifest_builder.h"

#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "support/fixed_clock.h"
#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace vp;

namespace {

// Every build in this file reads the same clock, so version strings can be compared literally. The
// milliseconds set here never appear in the expected version.
const test::FixedClock &fixedClock()
{
    // A function-local static is built once on first use, so every call returns the same object.
    static const test::FixedClock fixed(
        QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 456), Qt::UTC));
    return fixed;
}

// The duration is fixed, so cases vary only the id and the local file, which drive upload naming.
PlaylistItem photo(const QString &id, const QString &path)
{
    return PlaylistItem::image({.id = id, .durationSec = 10, .localFilePath = path});
}

PlaylistItem video(const QString &id, const QString &path)
{
    return PlaylistItem::video({.id = id, .localFilePath = path});
}

// Every field except id and background path is constant, so only background naming varies between
// cases.
PlaylistItem meetingRoom(const QString &id, const QString &backgroundPath)
{
    return PlaylistItem::meetingRoom(test::dummyApiKeys(),
                                     {.id = id,
                                      .bgColor = QStringLiteral("#000000"),
                                      .meetingRoomCalendarId = QStringLiteral("salle@example.org"),
                                      .meetingRoomLabel = QStringLiteral("Salle A"),
                                      .meetingRoomBgImagePath = backgroundPath});
}

// A legal board carrying `files` (name on the player → local path) under "_legalFiles".
PlaylistItem moduleWithFiles(const QString &id, Json files)
{
    // The edge cases expect the files under kLegalFilesKey to be uploaded but never written into
    // the manifest, while the "legal" object passes through.
    Json extra = Json::object();
    extra["legal"] = Json::object({{"communeName", "Vitrel"}});
    extra[kLegalFilesKey] = std::move(files);
    return moduleItem(id, QStringLiteral("legal_board"), 30, std::move(extra));
}

// An item with no local file, used where a programme must upload nothing.
PlaylistItem rss(const QString &id)
{
    return PlaylistItem::rss({.id = id,
                              .durationSec = 15,
                              .feedUrl = QStringLiteral("https://news.example/rss"),
                              .feedLabel = QStringLiteral("Actu")});
}

// The name "Programme <id>" is what the refusal test looks for inside the error message.
SavedPlaylist programme(const QString &id, QList<PlaylistItem> items, ProgramOverlay overlay = {})
{
    SavedPlaylist p;
    p.localId = id;
    p.name = QStringLiteral("Programme ") + id;
    p.items = std::move(items);
    p.overlay = std::move(overlay);
    return p;
}

// The clock is on and the ticker off; callers vary only enabled and the logo path, or switch the
// ticker on themselves.
ProgramOverlay logoOverlay(bool enabled, const QString &logoPath)
{
    return {.enabled = enabled,
            .logoLocalPath = logoPath,
            .showClock = true,
            .clockFormat = QStringLiteral("HH:mm:ss"),
            .newsTickerEnabled = false};
}

// The days are fixed because only the id and the programme reference matter when a bundle prunes
// its slots.
ScheduleSlot slot(const QString &id, const QString &programId)
{
    return {.id = id, .programId = programId, .days = {1, 2}};
}

// "remote <- local", readable in a failure.
std::vector<std::string> describe(const QList<PlaylistUploadFile> &uploads)
{
    // Joining each upload into one readable line makes a failed comparison print the whole ordered
    // list.
    std::vector<std::string> lines;
    for (const PlaylistUploadFile &upload : uploads)
        lines.push_back(
            (upload.remoteName + QStringLiteral(" <- ") + upload.localPath).toStdString());
    return lines;
}

// single and bundle both return this shape, so one table can check either entry point.
struct Outcome
{
    Json manifest;
    QList<PlaylistUploadFile> uploads;
};

// The playlist is serialized with the dummy keys so that the pointers look at what is actually
// sent.
Outcome single(const SavedPlaylist &p)
{
    const ManifestBuildResult result = ManifestBuilder::build(p, fixedClock());
    return {result.playlist.toJson(test::dummyApiKeys()), result.uploads};
}

// With the default empty schedule, a bundle carries only programmes.
Outcome bundle(const QList<SavedPlaylist> &programmes, const DeviceSchedule &schedule = {})
{
    const BundleBuildResult result =
        ManifestBuilder::buildBundle(programmes, schedule, test::dummyApiKeys(), fixedClock());
    return {result.manifest, result.uploads};
}

struct EdgeCase
{
    const char *name;
    std::function<Outcome()> run;
    // The expected "remote <- local" lines, in upload order.
    std::vector<std::string> uploads;
    // JSON pointer → expected value (compared as text, so key order counts).
    std::vector<std::pair<std::string, Json>> at{};
    // JSON pointers that must not exist.
    std::vector<std::string> absent{};
};

} // namespace

TEST(ManifestBuilder, EdgeCases)
{
    // A shared prefix for local paths in the table's cases.
    const QString m = QStringLiteral("/m/");
    const std::vector<EdgeCase> cases = {
        {"two photos sharing a file get one upload and one name",
         [&] {
             // a.JPG is used twice but uploaded once. Numbering counts distinct files, so b gets
             // media_1, and c reuses media_0.jpg while keeping its own id and fit.
             return single(programme(
                 "p", {photo("a", m + "a.JPG"), photo("b", m + "b.png"), photo("c", m + "a.JPG")}));
         },
         {"media_0.jpg <- /m/a.JPG", "media_1.png <- /m/b.png"},
         {{"/items/0/fileName", "media_0.jpg"},
          {"/items/1/fileName", "media_1.png"},
          {"/items/2/fileName", "media_0.jpg"},
          {"/items/2/id", "c"},
          {"/items/2/fit", "cover"}}},
        {"files without extension take the kind's one; the extension is lower-cased",
         [&] {
             // One media counter runs across video, image and text-slide files. Files with no
             // extension take .mp4 for a video and .jpg otherwise, while SCAN.JPEG keeps .jpeg,
             // only lower-cased.
             return single(programme(
                 "p", {video("v", m + "clip"), photo("i", m + "pic"), photo("j", m + "SCAN.JPEG"),
                       PlaylistItem::textSlide({.id = "t", .localFilePath = m + "fond"})}));
         },
         {"media_0.mp4 <- /m/clip", "media_1.jpg <- /m/pic", "media_2.jpeg <- /m/SCAN.JPEG",
          "media_3.jpg <- /m/fond"},
         {{"/items/0/fileName", "media_0.mp4"}, {"/items/3/fileName", "media_3.jpg"}}},
        {"a meeting-room background used by a photo reuses the photo's name",
         [&] {
             // r1 comes before the photo, yet its background is named media_0.png, the photo's
             // name. Other backgrounds count separately from meeting_bg_0, and bg with no
             // extension gets .png.
             return single(
                 programme("p", {meetingRoom("r1", m + "room.png"), photo("a", m + "room.png"),
                                 meetingRoom("r2", m + "bg"), meetingRoom("r3", m + "Hall.WEBP")}));
         },
         {"media_0.png <- /m/room.png", "meeting_bg_0.png <- /m/bg",
          "meeting_bg_1.webp <- /m/Hall.WEBP"},
         {{"/items/0/meetingRoomBgImageFileName", "media_0.png"},
          {"/items/1/fileName", "media_0.png"},
          {"/items/2/meetingRoomBgImageFileName", "meeting_bg_0.png"},
          {"/items/3/meetingRoomBgImageFileName", "meeting_bg_1.webp"}}},
        {"a module file name given twice travels once, from the first path",
         [&] {
             // The module entry shared.jpg is sent under its own name even though the same local
             // file already travels as media_0.jpg. l2's notice.pdf is dropped because l1 named it
             // first, and the entries whose path is empty or a number send nothing.
             return single(
                 programme("p", {photo("a", m + "shared.jpg"),
                                 moduleWithFiles("l1", {{"notice.pdf", "/docs/first.pdf"},
                                                        {"shared.jpg", "/m/shared.jpg"}}),
                                 moduleWithFiles("l2", {{"notice.pdf", "/docs/second.pdf"},
                                                        {"empty.pdf", ""},
                                                        {"number.pdf", 3}})}));
         },
         {"media_0.jpg <- /m/shared.jpg", "notice.pdf <- /docs/first.pdf",
          "shared.jpg <- /m/shared.jpg"},
         {{"/items/1/legal/communeName", "Vitrel"}},
         {"/items/1/_legalFiles"}},
        {"a round-screen programme never carries an overlay",
         [&] {
             // A logo and an addressed ticker are both set, yet no overlay is emitted and the logo
             // is not uploaded.
             SavedPlaylist p = programme("p", {}, logoOverlay(true, m + "logo.png"));
             p.overlay.newsTickerEnabled = true;
             p.overlay.newsTickerFeedUrl = QStringLiteral("https://news.example/rss");
             p.roundScreen = true;
             return single(p);
         },
         {},
         {},
         {"/overlay"}},
        {"an enabled overlay sends its logo and clock",
         [&] { return single(programme("p", {}, logoOverlay(true, m + "Logo.PNG"))); },
         {"logo_0.png <- /m/Logo.PNG"},
         {{"/overlay", Json::parse(R"({"enabled":true,"logoFileName":"logo_0.png",)"
                                   R"("showClock":true,"clockFormat":"HH:mm:ss",)"
                                   R"("newsTickerEnabled":false})")}}},
        {"a disabled overlay with a ticker sends the ticker only",
         [&] {
             // When the overlay is disabled, the expected JSON has no logo and no upload,
             // showClock is sent as false although logoOverlay set it true, and only the ticker
             // fields carry through.
             ProgramOverlay overlay = logoOverlay(false, m + "Logo.PNG");
             overlay.newsTickerEnabled = true;
             overlay.newsTickerFeedUrl = QStringLiteral("https://news.example/rss");
             return single(programme("p", {}, overlay));
         },
         {},
         {{"/overlay", Json::parse(R"({"enabled":false,"showClock":false,)"
                                   R"("clockFormat":"HH:mm:ss","newsTickerEnabled":true,)"
                                   R"("newsTickerFeedUrl":"https://news.example/rss"})")}}},
        {"a disabled overlay whose ticker has no address sends no overlay",
         [&] {
             // A ticker with an empty address counts as no ticker, so nothing is left to send.
             ProgramOverlay overlay = logoOverlay(false, m + "logo.png");
             overlay.newsTickerEnabled = true;
             overlay.newsTickerFeedUrl = QString();
             return single(programme("p", {}, overlay));
         },
         {},
         {},
         {"/overlay"}},
        {"a bundle drops slots and a default of programmes it does not carry",
         [&] {
             // s2 and the default point at "other", which is not in the bundle, so both are
             // dropped. s3 moves up to index 1.
             DeviceSchedule schedule;
             schedule.timeSlots = {slot("s1", "p1"), slot("s2", "other"), slot("s3", "p2")};
             schedule.defaultProgramId = QStringLiteral("other");
             return bundle({programme("p1", {}), programme("p2", {})}, schedule);
         },
         {},
         {{"/schedule/0", slot("s1", "p1").toJson()}, {"/schedule/1/id", "s3"}},
         {"/schedule/2", "/defaultProgramId"}},
        {"a bundle keeps a default it carries",
         [&] {
             // The schedule is still emitted, as an empty array, when no slots exist.
             DeviceSchedule schedule;
             schedule.defaultProgramId = QStringLiteral("p2");
             return bundle({programme("p1", {}), programme("p2", {})}, schedule);
         },
         {},
         {{"/defaultProgramId", "p2"}, {"/schedule", Json::array()}}},
        {"the first programme's logo counts before the second programme's media",
         [&] {
             // Numbering is shared across the bundle. The expectations show p1's logo pushing p2's
             // first new photo to media_2, while c reuses p1's media_0.jpg.
             return bundle(
                 {programme("p1", {photo("a", m + "a.jpg")}, logoOverlay(true, m + "logo.png")),
                  programme("p2", {photo("b", m + "b.jpg"), photo("c", m + "a.jpg")})});
         },
         {"media_0.jpg <- /m/a.jpg", "logo_0.png <- /m/logo.png", "media_2.jpg <- /m/b.jpg"},
         {{"/programs/0/overlay/logoFileName", "logo_0.png"},
          {"/programs/1/items/0/fileName", "media_2.jpg"},
          {"/programs/1/items/1/fileName", "media_0.jpg"}},
         {"/programs/1/overlay"}},
        {"an empty zone is numbered from 0 and named from 1",
         [&] {
             // The nullopt zone becomes a placeholder whose id uses its index (1) and whose name
             // uses index + 1 ("Zone 2"). a.jpg is used in two zones but travels once.
             const BundleBuildResult result = ManifestBuilder::buildZones(
                 {programme("p1", {photo("a", m + "a.jpg")}), std::nullopt,
                  programme("p3", {photo("b", m + "a.jpg")})},
                 QStringLiteral("split_v3"), test::dummyApiKeys(), fixedClock());
             return Outcome{result.manifest, result.uploads};
         },
         {"media_0.jpg <- /m/a.jpg"},
         {{"/zones/template", "split_v3"},
          {"/zones/programs/0/id", "p1"},
          {"/zones/programs/1",
           Json::parse(R"({"id":"zone-1-vide","name":"Zone 2","loop":true,"items":[]})")},
          {"/zones/programs/2/id", "p3"},
          {"/zones/programs/2/items/0/fileName", "media_0.jpg"}},
         {"/zones/programs/3"}},
        {"a programme without files uploads nothing and keeps its items",
         [&] {
             // Neither item has a file, so nothing uploads, the rss item serializes exactly as on
             // its own, and the text slide gets no fileName.
             return single(programme(
                 "p", {rss("r"), PlaylistItem::textSlide({.id = "t", .text = "Bonjour"})}));
         },
         {},
         {{"/items/0", rss("r").toJson(test::dummyApiKeys())}},
         {"/overlay", "/items/1/fileName"}},
    };

    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = c.run();
        // Uploads compare as a whole ordered list, so both the order and the count matter.
        EXPECT_EQ(describe(outcome.uploads), c.uploads);
        for (const auto &[pointer, expected] : c.at) {
            const Json::json_pointer at(pointer);
            // ASSERT returns from the whole test body, so a missing pointer stops every later
            // case, not only this one.
            ASSERT_TRUE(outcome.manifest.contains(at)) << pointer;
            // Comparing the dump() text makes key order part of the expectation.
            EXPECT_EQ(outcome.manifest.at(at).dump(), expected.dump()) << pointer;
        }
        for (const std::string &pointer : c.absent)
            EXPECT_FALSE(outcome.manifest.contains(Json::json_pointer(pointer))) << pointer;
    }
}

TEST(ManifestBuilder, ManifestsCarryOneVersionAndKeepKeyOrder)
{
    // loop is turned off to check that the flag is carried into every manifest form.
    SavedPlaylist p = programme("p1", {rss("r")}, logoOverlay(true, "/m/logo.png"));
    p.loop = false;
    const ManifestBuildResult one = ManifestBuilder::build(p, fixedClock());
    // The version is the clock's instant to the second in UTC with a Z, and its milliseconds are
    // dropped.
    EXPECT_EQ(one.playlist.version, "2025-03-07T14:05:09Z");
    EXPECT_EQ(one.playlist.name, "Programme p1");
    EXPECT_FALSE(one.playlist.loop);
    // Items pass through build unchanged.
    EXPECT_EQ(one.playlist.items, p.items);

    // Keys are listed in the object's iteration order, so the checks below fix the order in which
    // the builder emits them.
    auto keysOf = [](const Json &object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        return keys;
    };
    DeviceSchedule schedule;
    schedule.defaultProgramId = QStringLiteral("p1");
    const BundleBuildResult week =
        ManifestBuilder::buildBundle({p}, schedule, test::dummyApiKeys(), fixedClock());
    EXPECT_EQ(week.version, "2025-03-07T14:05:09Z");
    // The version field of the result and the version key in the manifest must hold the same text.
    EXPECT_EQ(week.manifest.at("version"), "2025-03-07T14:05:09Z");
    EXPECT_EQ(keysOf(week.manifest),
              (std::vector<std::string>{"version", "programs", "schedule", "defaultProgramId"}));
    EXPECT_EQ(keysOf(week.manifest.at("programs").at(0)),
              (std::vector<std::string>{"id", "name", "loop", "items", "overlay"}));
    EXPECT_EQ(week.manifest.at("programs").at(0).at("loop"), false);

    // A nullopt zone after p1 must not disturb p1 staying at index 0.
    const BundleBuildResult zones = ManifestBuilder::buildZones({p, std::nullopt}, "split_h2",
                                                                test::dummyApiKeys(), fixedClock());
    // Here the zones result's version is compared with the string stored in its own manifest.
    EXPECT_EQ(zones.version, zones.manifest.at("version").get<std::string>().c_str());
    EXPECT_EQ(keysOf(zones.manifest), (std::vector<std::string>{"version", "zones"}));
    EXPECT_EQ(keysOf(zones.manifest.at("zones")),
              (std::vector<std::string>{"template", "programs"}));
    EXPECT_EQ(zones.manifest.at("zones").at("programs").at(0).at("id"), "p1");
}

// A dot in a folder name is not an extension; an extension that could not travel in a name on
// the player falls back to the kind's default.
TEST(ManifestBuilder, ExtensionComesFromTheFileNameOnly)
{
    // The use decides both the name prefix and the default extension the path falls back to.
    enum class Use { photo, video, logo, background };
    struct Case
    {
        Use use;
        QString path;
        QString expected;
    };
    // Dots inside folders, whether after Unix or Windows separators, are ignored. A trailing dot,
    // a quote or a newline in the extension gives the kind's default.
    const std::vector<Case> cases = {
        {Use::photo, "/home/zoé/photos.2024/IMG_0001", "media_0.jpg"},
        {Use::video, "C:\\Users\\léa\\montage.v1.2\\clip", "media_0.mp4"},
        {Use::logo, "/srv/marque.d/logo", "logo_0.png"},
        {Use::background, "/srv/salles.v2/fond", "meeting_bg_0.png"},
        {Use::photo, "/m/photo.", "media_0.jpg"},
        {Use::photo, "/m/a.b/photo.Png", "media_0.png"},
        {Use::photo, "/m/x.jp\"g", "media_0.jpg"},
        {Use::logo, "/m/x.pn\ng", "logo_0.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case builds a new programme, so the counters start at 0 and the expected name is
        // always _0.
        SavedPlaylist p = programme("p", {});
        switch (c.use) {
        case Use::photo:
            p.items = {photo("a", c.path)};
            break;
        case Use::video:
            p.items = {video("a", c.path)};
            break;
        case Use::background:
            p.items = {meetingRoom("a", c.path)};
            break;
        case Use::logo:
            p.overlay = logoOverlay(true, c.path);
            break;
        }
        const ManifestBuildResult result = ManifestBuilder::build(p, fixedClock());
        // The expected upload is built through describe as well, so both sides are formatted the
        // same way.
        EXPECT_EQ(describe(result.uploads), describe({{c.expected, c.path}}));
    }
}

// Two different files must never share a name on the player: the names made here step aside
// from module file names met anywhere in the call, before or after them, and module files keep
// their names and their own files.
TEST(ManifestBuilder, MadeNamesNeverTakeModuleFileNames)
{
    // p1's module claims media_0.jpg. The names made for p1's photos, background and logo must
    // step around it.
    const SavedPlaylist first =
        programme("p1",
                  {photo("a", "/m/a.jpg"), photo("b", "/m/b.jpg"), meetingRoom("r", "/m/room"),
                   moduleWithFiles("l1", {{"media_0.jpg", "/docs/notice.jpg"}})},
                  logoOverlay(true, "/m/logo.png"));
    // p2 comes later in the bundle, yet its module names still push p1's made names aside.
    const SavedPlaylist second =
        programme("p2", {moduleWithFiles("l2", {{"media_1.jpg", "/docs/plan.jpg"},
                                                {"logo_0.png", "/docs/brand.png"},
                                                {"meeting_bg_0.png", "/docs/bg.png"}})});

    // a.jpg takes media_2 because media_0 and media_1 belong to modules. room takes meeting_bg_1
    // and the logo takes logo_1. Each module file is uploaded under its own name from its own
    // path.
    const Outcome outcome = bundle({first, second});
    EXPECT_EQ(describe(outcome.uploads),
              (std::vector<std::string>{
                  "media_2.jpg <- /m/a.jpg", "media_3.jpg <- /m/b.jpg",
                  "meeting_bg_1.png <- /m/room", "media_0.jpg <- /docs/notice.jpg",
                  "logo_1.png <- /m/logo.png", "media_1.jpg <- /docs/plan.jpg",
                  "logo_0.png <- /docs/brand.png", "meeting_bg_0.png <- /docs/bg.png"}));
    const Json &items = outcome.manifest.at("programs").at(0).at("items");
    EXPECT_EQ(items.at(0).at("fileName"), "media_2.jpg");
    EXPECT_EQ(items.at(1).at("fileName"), "media_3.jpg");
    EXPECT_EQ(items.at(2).at("meetingRoomBgImageFileName"), "meeting_bg_1.png");
    EXPECT_EQ(outcome.manifest.at("programs").at(0).at("overlay").at("logoFileName"), "logo_1.png");

    // The same programme alone: only its own module file is in the way.
    const ManifestBuildResult alone = ManifestBuilder::build(first, fixedClock());
    EXPECT_EQ(
        describe(alone.uploads),
        (std::vector<std::string>{"media_1.jpg <- /m/a.jpg", "media_2.jpg <- /m/b.jpg",
                                  "meeting_bg_0.png <- /m/room", "media_0.jpg <- /docs/notice.jpg",
                                  "logo_0.png <- /m/logo.png"}));
}

TEST(ManifestBuilder, RefusesModuleFileNamesThatAreNotPlainFileNames)
{
    // The refused names include path separators, dot names, a doubled dot, quotes, a tab, a
    // newline, DEL and the empty name.
    const QStringList refused = {
        "../secret.pdf",      "docs/notice.pdf",
        "docs\\notice.pdf",   "..",
        "notice..pdf",        ".",
        "notice\".pdf",       "l'avis.pdf",
        "avis\n.pdf",         "avis\t.pdf",
        QString(QChar(0x7f)), QString(),
    };
    const SavedPlaylist good = programme("ok", {photo("a", "/m/a.jpg")});
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        const SavedPlaylist bad = programme(
            "bad", {moduleWithFiles("l", Json::object({{name.toStdString(), "/docs/x.pdf"}}))});
        // build must throw ManifestBuildError. Its message names the programme in guillemets, uses
        // a different wording for an empty name, and stays on one line even when the name holds a
        // newline.
        try {
            (void)ManifestBuilder::build(bad, fixedClock());
            ADD_FAILURE() << "build accepted the name";
        } catch (const ManifestBuildError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("« Programme bad »")))
                << error.what();
            EXPECT_TRUE(error.message().contains(name.isEmpty() ? QStringLiteral("n’a pas de nom")
                                                                : QStringLiteral("ni « .. »")))
                << error.what();
            EXPECT_FALSE(error.message().contains(u'\n')) << error.what();
        }
        // A bad programme fails buildBundle and buildZones too, even after a good programme or an
        // empty zone.
        EXPECT_THROW(
            (void)ManifestBuilder::buildBundle({good, bad}, {}, test::dummyApiKeys(), fixedClock()),
            ManifestBuildError);
        EXPECT_THROW((void)ManifestBuilder::buildZones({good, std::nullopt, bad}, "split_v3",
                                                       test::dummyApiKeys(), fixedClock()),
                     ManifestBuildError);
    }

    // Plain names pass, and so does an entry that carries no file: it is never sent.
    const SavedPlaylist plain =
        programme("p", {moduleWithFiles("l", {{"legal_doc_3f9c2a1b.pdf", "/docs/a.pdf"},
                                              {"photo de Zoé.jpg", "/docs/b.jpg"},
                                              {"brand_1712345678901.png", "/docs/c.png"},
                                              {"v1.2.pdf", "/docs/d.pdf"},
                                              {"../never-sent.pdf", ""},
                                              {"dir/never-sent.pdf", nullptr}})});
    // Only the four entries that have files are uploaded. The other two are skipped even though
    // their names would be refused.
    EXPECT_EQ(ManifestBuilder::build(plain, fixedClock()).uploads.size(), 4);
}
