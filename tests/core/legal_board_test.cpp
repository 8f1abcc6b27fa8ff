/*
 * Checks the legal-notice board model in four ways: the wire form the players receive, the
 * playlist item that carries it with its file map, the reading of stored items, and the queries
 * over rubrics and documents. Most tests build a board from the rubric and document helpers, set
 * fields, then compare toWire or toItem output with literal Json as dumped text. Reading tests
 * parse an item's extra, call fromItem with kNow, and then check fields or a thrown JsonTypeError.
 * The state tests pin a time zone per case, because a document's last day is counted in local
 * days.
 */
#include "config/api_keys.h"
#include "models/legal/legal_board_config.h"
#include "models/modules/service_item.h"
#include "support/item_builders.h"
#include "support/qstring_printers.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// The reading time given to boards whose documents all carry their publication time.
const QDateTime kNow(QDate(2026, 5, 2), QTime(14, 30));

using test::moduleWith;
using Files = QList<std::pair<QString, QString>>;

// Builds a rubric with only an id, a name and an optional parent id, where no parent means top
// level; everything else keeps LegalRubric's defaults, which the wire form shows as
// "iconBg":"color", "color":"#2C5D8A" and "defaultDuration":"2m".
LegalRubric rubric(const char *id, const char *name, std::optional<QString> parentId = {})
{
    LegalRubric r;
    r.id = QString::fromUtf8(id);
    r.name = QString::fromUtf8(name);
    r.parentId = std::move(parentId);
    return r;
}

// Every document gets the same publication time, with 42 seconds that the wire form cuts to
// "2026-03-09T08:05"; no title is set, and the expected wire form gives each such document the
// title "Document".
LegalDocument document(const char *id, const char *rubricId, const char *fileName)
{
    LegalDocument d;
    d.id = QString::fromUtf8(id);
    d.rubricId = QString::fromUtf8(rubricId);
    d.fileName = QString::fromUtf8(fileName);
    d.kind = u"pdf"_s;
    d.publishedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 42));
    d.sizeBytes = 1234;
    return d;
}

// The players' form of a board as it should be, written readably; parsing keeps the key order, so
// the compact texts compare keys, order and number types.
void expectWire(const LegalBoardConfig &board, const char *expected, const char *name)
{
    // Comparing dumps rather than Json values is what makes the order of keys count; the case name
    // goes into the failure message.
    EXPECT_EQ(board.toWire(u"KEY"_s).dump(), Json::parse(expected).dump()) << name;
}

TEST(LegalBoardWire, PlayersFormOfBoards)
{
    using Change = std::function<void(LegalBoardConfig &)>;
    struct Case
    {
        const char *name;
        Change change;
        const char *expected;
    };
    // Each case starts from a default board. Settings left at their default are still sent, such
    // as the clock, an inactivity of 90 and "expiry":"auto", while the logo, "weather" and the
    // ticker's texts appear only when set and not blank.
    const Case cases[] = {
        {"new board", [](LegalBoardConfig &) {}, R"({
            "communeName": "", "subtitle": "Affichage légal", "showClock": true,
            "ticker": {"mode": "none"}, "background": {"color": "#163049"},
            "inactivitySec": 90, "emailEnabled": true, "expiry": "auto", "idleSwitchMin": 0,
            "idleLoop": false, "idleMessage": "Touchez ici pour accéder au contenu souhaité",
            "rubrics": [], "documents": []})"},
        {"blank title, padded names, files, weather on, every setting changed",
         [](LegalBoardConfig &b) {
             b.communeName = u"  Valbrune "_s;
             // A subtitle of blanks is sent as the default "Affichage légal", not as empty, while
             // the commune name is only trimmed.
             b.subtitle = u" \n "_s;
             b.logoFileName = u"logo.png"_s;
             b.showClock = false;
             b.backgroundFileName = u"fond.jpg"_s;
             // With an image set, "background" carries both the file name and the color.
             b.backgroundColor = u"#000000"_s;
             b.inactivitySec = 45;
             b.emailEnabled = false;
             // Weather on sends a "weather" object with the trimmed city and the key handed to
             // toWire, here "KEY", not a key kept on the board.
             b.weatherEnabled = true;
             b.weatherCity = u" Valbrune,FR "_s;
             // keepExpired true is sent as "expiry":"manual"; false gives "auto".
             b.keepExpired = true;
             b.idleSwitchMin = 5;
             b.idleLoop = true;
         },
         R"({
            "communeName": "Valbrune", "subtitle": "Affichage légal", "logoFileName": "logo.png",
            "showClock": false, "ticker": {"mode": "none"},
            "background": {"fileName": "fond.jpg", "color": "#000000"},
            "inactivitySec": 45, "emailEnabled": false,
            "weather": {"city": "Valbrune,FR", "apiKey": "KEY"}, "expiry": "manual",
            "idleSwitchMin": 5, "idleLoop": true,
            "idleMessage": "Touchez ici pour accéder au contenu souhaité",
            "rubrics": [], "documents": []})"},
        {"weather on with a blank city, doubled spaces and a line break in the idle message",
         [](LegalBoardConfig &b) {
             b.weatherEnabled = true;
             // Weather on with a blank city sends no "weather" key at all.
             b.weatherCity = u"   "_s;
             // The idle message is trimmed and each run of spaces, tabs or line breaks becomes one
             // space, so "  Touchez  ici\n pour\tvoir  " goes out as "Touchez ici pour voir".
             b.idleMessage = u"  Touchez  ici\n pour\tvoir  "_s;
         },
         R"({
            "communeName": "", "subtitle": "Affichage légal", "showClock": true,
            "ticker": {"mode": "none"}, "background": {"color": "#163049"},
            "inactivitySec": 90, "emailEnabled": true, "expiry": "auto", "idleSwitchMin": 0,
            "idleLoop": false, "idleMessage": "Touchez ici pour voir",
            "rubrics": [], "documents": []})"},
        {"news ticker keeps only its address",
         [](LegalBoardConfig &b) {
             b.tickerMode = u"rss"_s;
             // In "rss" mode only the trimmed feed address is sent; the ticker text stays on the
             // board but is not sent.
             b.tickerFeedUrl = u" https://exemple.fr/flux "_s;
             b.tickerText = u"Bienvenue"_s;
         },
         R"({
            "communeName": "", "subtitle": "Affichage légal", "showClock": true,
            "ticker": {"mode": "rss", "feedUrl": "https://exemple.fr/flux"},
            "background": {"color": "#163049"},
            "inactivitySec": 90, "emailEnabled": true, "expiry": "auto", "idleSwitchMin": 0,
            "idleLoop": false, "idleMessage": "Touchez ici pour accéder au contenu souhaité",
            "rubrics": [], "documents": []})"},
        {"text ticker keeps only its text, a blank idle message stays empty",
         [](LegalBoardConfig &b) {
             b.tickerMode = u"text"_s;
             b.tickerFeedUrl = u"https://exemple.fr/flux"_s;
             // In "text" mode only the trimmed text is sent, and an idle message of blanks goes as
             // "", where a blank subtitle falls back to its default.
             b.tickerText = u" Bienvenue "_s;
             b.idleMessage = u" \n "_s;
         },
         R"({
            "communeName": "", "subtitle": "Affichage légal", "showClock": true,
            "ticker": {"mode": "text", "text": "Bienvenue"}, "background": {"color": "#163049"},
            "inactivitySec": 90, "emailEnabled": true, "expiry": "auto", "idleSwitchMin": 0,
            "idleLoop": false, "idleMessage": "", "rubrics": [], "documents": []})"},
        {"blank ticker texts are left out",
         [](LegalBoardConfig &b) {
             b.tickerMode = u"rss"_s;
             // A blank feed address is left out; the mode alone is still sent.
             b.tickerFeedUrl = u"  "_s;
         },
         R"({
            "communeName": "", "subtitle": "Affichage légal", "showClock": true,
            "ticker": {"mode": "rss"}, "background": {"color": "#163049"},
            "inactivitySec": 90, "emailEnabled": true, "expiry": "auto", "idleSwitchMin": 0,
            "idleLoop": false, "idleMessage": "Touchez ici pour accéder au contenu souhaité",
            "rubrics": [], "documents": []})"},
        {"rubrics in display order, a deleted rubric's document left out",
         [](LegalBoardConfig &b) {
             // The expected order lists the top-level rubrics in list order, each followed by its
             // direct children; rubrics not reached that way follow in list order. Here that gives
             // t1, c1, t2, then c2 (a child of c1) and o1, whose parent does not exist and which
             // is still sent with its "parentId".
             LegalRubric pictured = rubric("t1", "Urbanisme");
             // The subtitle goes out trimmed, as "Permis".
             pictured.subtitle = u"  Permis "_s;
             pictured.iconFileName = u"plan.png"_s;
             // With an icon file set, the expected rubric carries "iconFileName" and no "picto".
             pictured.picto = u"maison"_s;
             LegalRubric blankSubtitle = rubric("t2", "Avis", std::nullopt);
             // A blank subtitle is left out of the rubric, while its pictogram is sent.
             blankSubtitle.subtitle = u"  "_s;
             blankSubtitle.picto = u"megaphone"_s;
             b.rubrics = {rubric("c2", "Sous-sous", u"c1"_s), pictured, rubric("c1", "PC", u"t1"_s),
                          rubric("o1", "Orpheline", u"disparue"_s), blankSubtitle};
             LegalDocument lasting = document("d1", "c1", "a.pdf");
             // Only a document with a last day sends "lastDay", as a plain date.
             lasting.lastDay = QDate(2026, 4, 30);
             // d2's rubric does not exist, so the document is left out of "documents", though the
             // rubric o1, whose parent is missing, is kept.
             b.documents = {lasting, document("d2", "disparue", "b.pdf"),
                            document("d3", "t2", "c.pdf")};
         },
         R"({
            "communeName": "", "subtitle": "Affichage légal", "showClock": true,
            "ticker": {"mode": "none"}, "background": {"color": "#163049"},
            "inactivitySec": 90, "emailEnabled": true, "expiry": "auto", "idleSwitchMin": 0,
            "idleLoop": false, "idleMessage": "Touchez ici pour accéder au contenu souhaité",
            "rubrics": [
              {"id": "t1", "name": "Urbanisme", "subtitle": "Permis", "iconFileName": "plan.png",
               "iconBg": "color", "color": "#2C5D8A", "defaultDuration": "2m"},
              {"id": "c1", "name": "PC", "iconBg": "color", "color": "#2C5D8A",
               "defaultDuration": "2m", "parentId": "t1"},
              {"id": "t2", "name": "Avis", "picto": "megaphone", "iconBg": "color",
               "color": "#2C5D8A", "defaultDuration": "2m"},
              {"id": "c2", "name": "Sous-sous", "iconBg": "color", "color": "#2C5D8A",
               "defaultDuration": "2m", "parentId": "c1"},
              {"id": "o1", "name": "Orpheline", "iconBg": "color", "color": "#2C5D8A",
               "defaultDuration": "2m", "parentId": "disparue"}],
            "documents": [
              {"id": "d1", "rubricId": "c1", "title": "Document",
               "publishedAt": "2026-03-09T08:05", "lastDay": "2026-04-30", "fileName": "a.pdf",
               "kind": "pdf", "sizeBytes": 1234},
              {"id": "d3", "rubricId": "t2", "title": "Document",
               "publishedAt": "2026-03-09T08:05", "fileName": "c.pdf", "kind": "pdf",
               "sizeBytes": 1234}]})"},
    };
    for (const Case &c : cases) {
        LegalBoardConfig board;
        // A fresh board per case, so no change carries over to the next.
        c.change(board);
        expectWire(board, c.expected, c.name);
    }
}

TEST(LegalBoardWire, ItemCarriesTheBoardAndOnlyTheFilesInUseInImportOrder)
{
    LegalBoardConfig board;
    board.logoFileName.emplace(u"logo.png"_s);
    board.backgroundFileName = u"absent.jpg"_s; // referenced but never imported
    LegalRubric pictured = rubric("r1", "Urbanisme");
    pictured.iconFileName = u"plan.png"_s;
    board.rubrics = {pictured};
    board.documents = {document("d1", "r1", "a.pdf"), document("d2", "disparue", "b.pdf")};
    // board.files is in import order, and usedFiles keeps that order rather than the order of
    // reference.
    board.files = {{u"a.pdf"_s, u"/docs/a.pdf"_s},
                   {u"ancien.pdf"_s, u"/docs/ancien.pdf"_s},
                   {u"b.pdf"_s, u"/docs/b.pdf"_s},
                   {u"plan.png"_s, u"/img/plan.png"_s},
                   {u"logo.png"_s, u"/img/logo.png"_s}};

    const Files used = {{u"a.pdf"_s, u"/docs/a.pdf"_s},
                        {u"plan.png"_s, u"/img/plan.png"_s},
                        {u"logo.png"_s, u"/img/logo.png"_s}};
    // usedFiles keeps only files the board refers to: a.pdf for d1, plan.png for the rubric icon
    // and logo.png. ancien.pdf is referred to by nothing, b.pdf only by a document whose rubric
    // does not exist, and absent.jpg has no entry to keep.
    EXPECT_EQ(board.usedFiles(), used);

    // The item has an unknown type with raw type "legal_board" and no duration; its extra holds
    // the wire form under "legal" and the used files, as a name-to-path object, under
    // kLegalFilesKey.
    const PlaylistItem item = board.toItem(u"item-1"_s, u"KEY"_s);
    EXPECT_EQ(item.id, u"item-1"_s);
    EXPECT_EQ(item.type, PlaylistItemType::unknown);
    EXPECT_EQ(item.rawType, u"legal_board"_s);
    EXPECT_FALSE(item.durationSec);
    EXPECT_EQ(item.extra.dump(), Json({{"legal", board.toWire(u"KEY"_s)},
                                       {kLegalFilesKey,
                                        {{"a.pdf", "/docs/a.pdf"},
                                         {"plan.png", "/img/plan.png"},
                                         {"logo.png", "/img/logo.png"}}}})
                                     .dump());

    // The players' Json keeps "legal" as stored but leaves the file map out; fromItem still reads
    // that map back from the item's extra.
    const Json players = item.toJson(ApiKeys{});
    EXPECT_EQ(players.at("legal"), item.extra.at("legal"));
    EXPECT_FALSE(players.contains(kLegalFilesKey));
    EXPECT_EQ(LegalBoardConfig::fromItem(item, kNow).files, used);
}

TEST(LegalBoardRead, EdgeCasesOfStoredBoards)
{
    struct Case
    {
        const char *name;
        const char *extra;
        std::function<void(const LegalBoardConfig &)> check;
    };
    const LegalBoardConfig defaults;
    // Defaults are compared through toWire with one key for both boards, and the rubric and
    // document lists are checked on their own.
    const auto hasDefaults = [&](const LegalBoardConfig &b) {
        EXPECT_EQ(b.toWire(u"K"_s), defaults.toWire(u"K"_s));
        EXPECT_TRUE(b.rubrics.isEmpty());
        EXPECT_TRUE(b.documents.isEmpty());
    };
    const Files oneFile = {{u"a.pdf"_s, u"/d/a.pdf"_s}};
    const Case cases[] = {
        {"no board, files kept", R"({"_legalFiles": {"a.pdf": "/d/a.pdf"}})",
         [&](const LegalBoardConfig &b) {
             // With no "legal" entry, the board reads as new, yet the file map is still read.
             hasDefaults(b);
             EXPECT_EQ(b.files, oneFile);
         }},
        {"board not an object", R"({"legal": [1], "_legalFiles": {"a.pdf": "/d/a.pdf"}})",
         [&](const LegalBoardConfig &b) {
             hasDefaults(b);
             EXPECT_EQ(b.files, oneFile);
         }},
        {"containers of the wrong kind",
         R"({"legal": {"ticker": "rss", "background": [], "weather": 3, "rubrics": {},
             "documents": "x"}, "_legalFiles": []})",
         [&](const LegalBoardConfig &b) {
             // Containers of the wrong kind read as defaults without throwing, and a file map
             // given as an array yields no files, unlike the mistyped values of the next test,
             // which throw.
             hasDefaults(b);
             EXPECT_TRUE(b.files.isEmpty());
         }},
        {"file entries that are not texts are skipped",
         R"({"_legalFiles": {"n.pdf": 5, "a.pdf": "/d/a.pdf", "o.pdf": {"p": "x"}, "z": null}})",
         [&](const LegalBoardConfig &b) { EXPECT_EQ(b.files, oneFile); }},
        {"numbers: truncated, rounded half away from zero",
         R"({"legal": {"inactivitySec": 45.9, "idleSwitchMin": 4.5}})",
         [](const LegalBoardConfig &b) {
             // 45.9 seconds truncate to 45, while 4.5 minutes round to 5, and -2.5 rounds to -3.
             EXPECT_EQ(b.inactivitySec, 45);
             EXPECT_EQ(b.idleSwitchMin, 5);
         }},
        {"negative half rounds away from zero", R"({"legal": {"idleSwitchMin": -2.5}})",
         [](const LegalBoardConfig &b) { EXPECT_EQ(b.idleSwitchMin, -3); }},
        {"minutes as text", R"({"legal": {"idleSwitchMin": "10", "idleMessage": 4}})",
         [](const LegalBoardConfig &b) {
             // Here a text for the minutes reads as 0 and a number for the idle message as its
             // default, with no error.
             EXPECT_EQ(b.idleSwitchMin, 0);
             EXPECT_EQ(b.idleMessage, u"Touchez ici pour accéder au contenu souhaité"_s);
         }},
        {"stored empty subtitle and idle message stay empty",
         R"({"legal": {"subtitle": "", "idleMessage": ""}})",
         [](const LegalBoardConfig &b) {
             // A stored empty subtitle stays empty on reading; the wire tests show that only a
             // blank subtitle written from the board falls back to the default.
             EXPECT_EQ(b.subtitle, u""_s);
             EXPECT_EQ(b.idleMessage, u""_s);
         }},
        {"switches: only exact booleans turn them",
         R"({"legal": {"showClock": "false", "emailEnabled": 0, "idleLoop": 1,
             "expiry": "MANUAL"}})",
         [](const LegalBoardConfig &b) {
             // Only JSON booleans change the switches: "false", 0 and 1 leave their defaults, and
             // "MANUAL" does not match "manual", so expired documents are not kept.
             EXPECT_TRUE(b.showClock);
             EXPECT_TRUE(b.emailEnabled);
             EXPECT_FALSE(b.idleLoop);
             EXPECT_FALSE(b.keepExpired);
         }},
        {"switches turned", R"({"legal": {"showClock": false, "emailEnabled": false,
             "idleLoop": true, "expiry": "manual"}})",
         [](const LegalBoardConfig &b) {
             EXPECT_FALSE(b.showClock);
             EXPECT_FALSE(b.emailEnabled);
             EXPECT_TRUE(b.idleLoop);
             EXPECT_TRUE(b.keepExpired);
         }},
        {"a stored city turns the weather on, its key is not read",
         R"({"legal": {"weather": {"city": " Valbrune,FR ", "apiKey": "old"}}})",
         [](const LegalBoardConfig &b) {
             // A non-blank city turns the weather on and is trimmed; the stored "old" key is not
             // kept, and toWire sends the one it is given.
             EXPECT_TRUE(b.weatherEnabled);
             EXPECT_EQ(b.weatherCity, u"Valbrune,FR"_s);
             EXPECT_EQ(b.toWire(u"new"_s)["weather"]["apiKey"], "new");
         }},
        {"a blank city leaves it off", R"({"legal": {"weather": {"city": "  "}}})",
         [](const LegalBoardConfig &b) { EXPECT_FALSE(b.weatherEnabled); }},
        {"ticker texts are read whatever the mode",
         R"({"legal": {"ticker": {"mode": "text", "feedUrl": "https://f", "text": "T"}}})",
         [](const LegalBoardConfig &b) {
             // Both ticker texts are read back, even though the wire form sends only the one that
             // matches the mode.
             EXPECT_EQ(b.tickerMode, u"text"_s);
             EXPECT_EQ(b.tickerFeedUrl, u"https://f"_s);
             EXPECT_EQ(b.tickerText, u"T"_s);
         }},
        {"unusable entries dropped, a rubric without id gets one",
         R"({"legal": {"rubrics": [{"name": "A"}, 4, null],
             "documents": [{"fileName": "a.pdf"}, {"rubricId": "r"}, [],
                           {"fileName": "A.PDF", "rubricId": "r", "lastDay": "hier"},
                           {"fileName": "p.JPG", "rubricId": "r"}]}})",
         [](const LegalBoardConfig &b) {
             // Of the rubric entries only the object survives, with a random UUID as its id.
             // Documents without a file name or a rubric id, and the non-object, are dropped,
             // leaving two: A.PDF reads as "pdf" despite its upper case and loses its unreadable
             // last day, and p.JPG reads as "image". Both are kept though rubric "r" does not
             // exist; only the wire form leaves such documents out.
             ASSERT_EQ(b.rubrics.size(), 1);
             EXPECT_EQ(QUuid::fromString(b.rubrics[0].id).version(), QUuid::Random);
             ASSERT_EQ(b.documents.size(), 2);
             EXPECT_EQ(b.documents[0].kind, u"pdf"_s);
             EXPECT_FALSE(b.documents[0].lastDay);
             EXPECT_EQ(b.documents[1].kind, u"image"_s);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole extra of a fresh legal_board item.
        PlaylistItem item = moduleWith("legal_board");
        item.extra = Json::parse(c.extra);
        c.check(LegalBoardConfig::fromItem(item, kNow));
    }
}

TEST(LegalBoardRead, MistypedValuesAreAnErrorAndNeverReadAsDefaults)
{
    for (const char *legal :
         {R"({"subtitle": 3})", R"({"ticker": {"mode": 1}})", R"({"inactivitySec": "90"})",
          R"({"weather": {"city": 7}})",
          R"({"documents": [{"fileName": "a", "rubricId": "r", "publishedAt": 5}]})",
          R"({"documents": [{"fileName": "a", "rubricId": "r", "sizeBytes": "12"}]})"}) {
        // Each of these wrong types, at the top level, in the ticker, in the weather or in a
        // document, makes fromItem throw JsonTypeError rather than read a default; the board text
        // goes into the message to name the failing case.
        EXPECT_THROW(LegalBoardConfig::fromItem(moduleWith("legal_board", "legal", legal), kNow),
                     JsonTypeError)
            << legal;
    }
}

// The tile's summary reads no document, yet tells what the whole read gives, or fails on the same
// key.
TEST(LegalBoardRead, TheSummaryAgreesWithTheWholeRead)
{
    // A long commune name checks that the summary gives it back as the whole read does, cut or
    // not.
    const std::string longName(1200, 'x');
    const std::string cases[] = {
        R"({"legal": {"communeName": " Valbrune ", "rubrics": [{"id": "r"}, {"name": "A"}, 4],
            "documents": [{"fileName": "a.pdf"}, {"rubricId": "r"}, [], null,
                          {"fileName": "A.PDF", "rubricId": "r", "lastDay": "hier"},
                          {"fileName": "p.JPG", "rubricId": "r", "title": null}]}})",
        R"({"legal": {"communeName": ")" + longName + R"("}})",
        R"({"legal": {"rubrics": {}, "documents": "x"}})",
        R"({"_legalFiles": {"a.pdf": "/d/a.pdf"}})",
        R"({"legal": {"communeName": 3}})",
        R"({"legal": {"rubrics": [{"name": 1}]}})",
        R"({"legal": {"documents": [{"fileName": 1, "rubricId": "r", "title": 2}]}})",
        R"({"legal": {"documents": [{"fileName": "a", "rubricId": "r", "title": 2,
            "publishedAt": 5}]}})",
        R"({"legal": {"documents": [{"fileName": "a", "rubricId": "r", "kind": true}]}})",
        R"({"legal": {"documents": [{"fileName": "a", "rubricId": "r", "sizeBytes": "12"}]}})",
    };
    for (const std::string &extra : cases) {
        SCOPED_TRACE(extra);
        PlaylistItem item = moduleWith("legal_board");
        item.extra = Json::parse(extra);
        // Each failure is kept as the key named by the error, or stays empty when nothing was
        // thrown, so the first check requires both reads to fail on the same key or both to
        // succeed.
        std::optional<std::string> readFailure, summaryFailure;
        LegalBoardConfig board;
        // Board and summary stay default-built when their read throws, so after a shared failure
        // the field checks compare those defaults.
        LegalBoardConfig::Summary summary;
        try {
            board = LegalBoardConfig::fromItem(item, kNow);
        } catch (const JsonTypeError &error) {
            readFailure = error.key();
        }
        try {
            summary = LegalBoardConfig::summaryOf(item);
        } catch (const JsonTypeError &error) {
            summaryFailure = error.key();
        }
        EXPECT_EQ(summaryFailure, readFailure);
        EXPECT_EQ(summary.communeName, board.communeName);
        EXPECT_EQ(summary.rubricCount, board.rubrics.size());
        // In the first case both must give 2 rubrics and 2 documents; the document with a null
        // title still counts.
        EXPECT_EQ(summary.documentCount, board.documents.size());
    }
}

// A text read longer than any real one is cut with "…" and counted; one at the limit stays whole.
TEST(LegalBoardRead, OverlongTextsAreCutWithAnEllipsisAndCounted)
{
    // One character over the limit and one exactly at it, to test both sides of the cut.
    const std::string over(std::size_t(kLegalMaxTextLength) + 1, 'a');
    const std::string atLimit(std::size_t(kLegalMaxTextLength), 'b');
    Json legal = Json::object();
    legal["communeName"] = over;
    legal["subtitle"] = atLimit;
    legal["ticker"] = Json{{"mode", "text"}, {"text", over}, {"feedUrl", over}};
    legal["weather"] = Json{{"city", over}};
    legal["idleMessage"] = over;
    legal["rubrics"] = Json::array({Json{{"id", "r"}, {"name", over}, {"subtitle", over}}});
    legal["documents"] =
        Json::array({Json{{"rubricId", "r"}, {"fileName", "a.pdf"}, {"title", over}}});
    PlaylistItem item = moduleWith("legal_board");
    item.extra["legal"] = legal;
    // Starts at -1, so a count that fromItem never writes shows up as a failure.
    int cut = -1;
    const LegalBoardConfig board = LegalBoardConfig::fromItem(item, kNow, &cut);
    // Eight texts are over the limit: the commune name, the ticker text and feed, the weather
    // city, the idle message, the rubric name and subtitle, and the document title; the subtitle
    // at the limit is not counted.
    EXPECT_EQ(cut, 8);
    const std::pair<const char *, QString> texts[] = {
        {"commune", board.communeName},
        {"ticker text", board.tickerText.value_or(QString())},
        {"feed", board.tickerFeedUrl.value_or(QString())},
        {"weather city", board.weatherCity},
        {"idle message", board.idleMessage},
        {"rubric name", board.rubrics.at(0).name},
        {"rubric subtitle", board.rubrics.at(0).subtitle.value_or(QString())},
        {"document title", board.documents.at(0).title},
    };
    for (const auto &[name, text] : texts) {
        // A cut text is exactly as long as the limit, with "…" as its last character, so one
        // character fewer of the original is kept.
        EXPECT_EQ(text.size(), kLegalMaxTextLength) << name;
        EXPECT_TRUE(text.endsWith(u'…')) << name;
    }
    // The subtitle at the limit reads back untouched.
    EXPECT_EQ(board.subtitle, QString::fromStdString(atLimit));
}

TEST(LegalBoardRead, PublicationTimesAndTheirZones)
{
    const QDateTime now(QDate(2026, 5, 2), QTime(14, 30));
    const auto published = [&now](const char *text) {
        Json entry = {{"fileName", "a.pdf"}, {"rubricId", "r"}, {"publishedAt", text}};
        // The entry has both a file name and a rubric id, so a document is read and only its
        // publication time is looked at.
        return LegalDocument::fromJson(entry, now)->publishedAt;
    };
    // A time without a zone reads as that local minute.
    EXPECT_EQ(published("2026-03-09T08:05"), QDateTime(QDate(2026, 3, 9), QTime(8, 5)));
    // Paris is one hour ahead of UTC in March.
    EXPECT_EQ(published("2026-03-09T08:05:00Z").toLocalTime().time(), QTime(9, 5));
    // A text that does not read as a time falls back to the reading time, just as a missing
    // publishedAt does.
    EXPECT_EQ(published("le 9 mars"), now);
    Json missing = {{"fileName", "a.pdf"}, {"rubricId", "r"}};
    EXPECT_EQ(LegalDocument::fromJson(missing, now)->publishedAt, now);
}

TEST(LegalBoardRead, WrittenBoardsReadBackTheSame)
{
    // Starts from the starter board, whose rubrics at indexes 0 and 1 exist, and sets values that
    // the first write changes on the way out.
    LegalBoardConfig board = LegalBoardConfig::withDefaults();
    board.communeName = u"Valbrune"_s;
    board.subtitle = QString();
    board.tickerMode = u"rss"_s;
    board.tickerFeedUrl = u"https://exemple.fr/flux"_s;
    board.weatherEnabled = true;
    board.weatherCity = u"Valbrune,FR"_s;
    // The first write collapses this idle message to "A b c" and drops d2, whose rubric does not
    // exist; the second pass must read and keep the same result.
    board.idleMessage = u"A  b\nc"_s;
    board.rubrics[1].parentId = board.rubrics[0].id;
    LegalDocument lasting = document("d1", "", "a.pdf");
    lasting.rubricId = board.rubrics[1].id;
    lasting.lastDay = QDate(2026, 4, 30);
    board.documents = {lasting, document("d2", "disparue", "b.pdf")};
    board.files = {{u"a.pdf"_s, u"/d/a.pdf"_s}, {u"b.pdf"_s, u"/d/b.pdf"_s}};

    const PlaylistItem once = board.toItem(u"i"_s, u"KEY"_s);
    const PlaylistItem twice = LegalBoardConfig::fromItem(once, kNow).toItem(u"i"_s, u"KEY"_s);
    // Both extras are compared as dumped text, so the round trip must keep the key order and the
    // file map too.
    EXPECT_EQ(twice.extra.dump(), once.extra.dump());
}

TEST(LegalBoardQueries, OrderPathsAndCounts)
{
    LegalBoardConfig board;
    board.rubrics = {rubric("c2", "Sous-sous", u"c1"_s),
                     rubric("t1", "Urbanisme"),
                     rubric("c1", "Permis", u"t1"_s),
                     rubric("o1", "Orpheline", u"x"_s),
                     rubric("t2", "Avis"),
                     rubric("c3", "Enquêtes", u"t1"_s)};
    board.documents = {document("d1", "t1", "a"), document("d2", "c1", "b"),
                       document("d3", "c3", "c"), document("d4", "c2", "d"),
                       document("d5", "c1", "e")};

    QStringList order;
    for (const LegalRubric *r : board.ordered())
        order << r->id;
    // The top-level rubrics t1 and t2 each come with their direct children, c1 and c3 under t1.
    // c2, a child of c1, and o1, whose parent x does not exist, are not reached that way and
    // follow in list order.
    EXPECT_EQ(order, QStringList({u"t1"_s, u"c1"_s, u"c3"_s, u"t2"_s, u"c2"_s, u"o1"_s}));
    EXPECT_EQ(board.ordered().front(), &board.rubrics[1]); // the board's own rubric, no copy

    // The path joins the parent's name and the rubric's own with " › " (U+203A).
    EXPECT_EQ(board.pathOf(board.rubrics[2]), u"Urbanisme \u203A Permis"_s);
    // For a child of a child, only the direct parent appears, not Urbanisme at the top.
    EXPECT_EQ(board.pathOf(board.rubrics[0]), u"Permis \u203A Sous-sous"_s);
    // A rubric whose parent does not exist shows only its own name.
    EXPECT_EQ(board.pathOf(board.rubrics[3]), u"Orpheline"_s);
    EXPECT_EQ(board.rubricById(std::nullopt), nullptr);
    // Ids are matched with case, so "T1" finds nothing.
    EXPECT_EQ(board.rubricById(u"T1"_s), nullptr);

    EXPECT_EQ(board.documentCount(u"t1"_s), 1);
    // documentCount counts only the documents filed directly under the rubric.
    EXPECT_EQ(board.documentCount(u"c1"_s), 2);
    // For t1, its own d1, c1's d2 and d5, and c3's d3 give 4; d4, filed under c2, is not counted.
    EXPECT_EQ(board.documentCountWithChildren(u"t1"_s), 4); // not the sub-sub-folder's
    // An id with no rubric gives 0.
    EXPECT_EQ(board.documentCountWithChildren(u"x"_s), 0);
}

// Boards read from a file this program did not write: a rubric that is its own parent, two
// rubrics with one id. Each rubric is listed once and each document counted once.
TEST(LegalBoardQueries, RepeatedIdsAndSelfParentsFromElsewhere)
{
    LegalBoardConfig board;
    board.rubrics = {rubric("t1", "Urbanisme"), rubric("t1", "Urbanisme bis"),
                     rubric("c1", "Permis", u"t1"_s), rubric("c1", "Permis bis", u"t1"_s),
                     rubric("s1", "Boucle", u"s1"_s)};
    board.documents = {document("d1", "t1", "a"), document("d2", "c1", "b"),
                       document("d3", "s1", "c")};

    QStringList order;
    for (const LegalRubric *r : board.ordered())
        order << r->name;
    // The second Urbanisme is top level too, but Permis and Permis bis appear once, under the
    // first; Boucle, its own parent, is never reached as a child and comes last.
    EXPECT_EQ(order, QStringList({u"Urbanisme"_s, u"Permis"_s, u"Permis bis"_s, u"Urbanisme bis"_s,
                                  u"Boucle"_s}));
    // A rubric is not counted among its own children.
    EXPECT_TRUE(board.childrenOf(u"s1"_s).isEmpty());
    // d1 under t1 and d2 under c1 give 2, though each id belongs to two rubrics.
    EXPECT_EQ(board.documentCountWithChildren(u"t1"_s), 2);
    // The self-parented rubric counts its own document once.
    EXPECT_EQ(board.documentCountWithChildren(u"s1"_s), 1);
}

// Parents in a loop (a file from elsewhere): each rubric of the loop is listed once, after the
// home rubrics. On such boards the index finds the rubrics, children and counts that a walk
// through the lists finds.
TEST(LegalBoardQueries, ParentLoopsAndTheIndexAnswersAsTheBoard)
{
    LegalBoardConfig looped;
    // a, b and c are each other's parents in a loop, s is a child of t, and "T bis" reuses the id
    // t with s as its parent.
    looped.rubrics = {rubric("a", "A", u"b"_s), rubric("t", "T"),
                      rubric("b", "B", u"c"_s), rubric("c", "C", u"a"_s),
                      rubric("s", "S", u"t"_s), rubric("t", "T bis", u"s"_s)};
    looped.documents = {document("d1", "a", "x"), document("d2", "b", "y"),
                        document("d3", "s", "z"), document("d4", "t", "w")};
    QStringList order;
    for (const LegalRubric *r : looped.ordered())
        order << r->name;
    // T and its child S come first; A, B, C and T bis are not reached from the top level, so they
    // follow in list order.
    EXPECT_EQ(order, QStringList({u"T"_s, u"S"_s, u"A"_s, u"B"_s, u"C"_s, u"T bis"_s}));

    LegalBoardConfig nested;
    nested.rubrics = {rubric("t1", "Urbanisme"), rubric("c1", "Permis", u"t1"_s),
                      rubric("c1", "Permis bis", u"t1"_s), rubric("c2", "Sous", u"c1"_s),
                      rubric("s1", "Boucle", u"s1"_s)};
    nested.documents = {document("d1", "t1", "a"), document("d2", "c1", "b"),
                        document("d3", "c2", "c"), document("d4", "s1", "d")};
    for (const LegalBoardConfig *board : {&looped, &nested}) {
        // Each answer of the index is checked against the board's own, for every id of the board,
        // repeated ones included, and for an id that matches nothing.
        const LegalBoardIndex index(*board);
        QStringList ids;
        for (const LegalRubric &r : board->rubrics)
            ids << r.id;
        ids << u"absent"_s;
        for (const QString &id : ids) {
            SCOPED_TRACE(id.toStdString());
            // Pointers are compared, so for a repeated id the index must pick the same rubric as
            // the board.
            EXPECT_EQ(index.rubricById(id), board->rubricById(id));
            EXPECT_EQ(index.childrenOf(id), board->childrenOf(id));
            EXPECT_EQ(index.documentCount(id), board->documentCount(id));
        }
        EXPECT_EQ(index.rubricById(std::nullopt), nullptr);
    }
}

TEST(LegalBoardQueries, StarterBoard)
{
    const LegalBoardConfig board = LegalBoardConfig::withDefaults();
    Json rubrics = board.toWire(u""_s).at("rubrics");
    QSet<QString> ids;
    for (Json &r : rubrics) {
        const QString id = QString::fromStdString(r.at("id").get<std::string>());
        // Each starter rubric's id is a fresh random UUID, so the ids are checked for their
        // version and then erased before the rest is compared with a literal.
        EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random) << qPrintable(id);
        ids.insert(id);
        r.erase("id");
    }
    // Six distinct ids, one per rubric.
    EXPECT_EQ(ids.size(), 6);
    // None of the six has a "parentId", so the starter rubrics are all top level.
    EXPECT_EQ(rubrics.dump(), Json::parse(R"([
        {"name": "État civil", "subtitle": "Publications de mariage", "picto": "famille",
         "iconBg": "color", "color": "#D4588A", "defaultDuration": "10d"},
        {"name": "Urbanisme", "subtitle": "Permis, déclarations", "picto": "maison",
         "iconBg": "color", "color": "#2F9E62", "defaultDuration": "2m"},
        {"name": "Marchés publics", "subtitle": "Avis, attributions", "picto": "marches",
         "iconBg": "color", "color": "#2C5D8A", "defaultDuration": "until"},
        {"name": "Arrêtés et délibérations", "picto": "marteau", "iconBg": "color",
         "color": "#7C5CC8", "defaultDuration": "2m"},
        {"name": "Enquêtes publiques", "picto": "loupe", "iconBg": "color", "color": "#E58A2A",
         "defaultDuration": "until"},
        {"name": "Avis divers", "picto": "megaphone", "iconBg": "color", "color": "#5F7180",
         "defaultDuration": "1m"}])")
                                  .dump());
    EXPECT_TRUE(board.documents.isEmpty());
}

// The last day is displayed whole; the document goes at the first instant of the next day.
TEST(LegalDocumentState, AroundPublicationAndLastDay)
{
    struct Case
    {
        const char *zone;
        QDate lastDay;
        QDateTime time;
        LegalDocumentState expected;
    };
    using S = LegalDocumentState;
    const auto at = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi));
    };
    // In Santiago the clocks go from 00:00 to 01:00 on 6 September 2026: that day has no
    // midnight, and starts at 01:00.
    const Case cases[] = {
        {"Europe/Paris", {2026, 4, 30}, at(2026, 3, 1, 9, 59), S::scheduled},
        {"Europe/Paris", {2026, 4, 30}, at(2026, 3, 1, 10, 0), S::shown},
        {"Europe/Paris", {2026, 4, 30}, at(2026, 4, 30, 23, 59), S::shown},
        {"Europe/Paris", {2026, 4, 30}, at(2026, 5, 1, 0, 0), S::removed},
        {"America/Santiago", {2026, 9, 5}, at(2026, 9, 5, 23, 59), S::shown},
        {"America/Santiago", {2026, 9, 5}, at(2026, 9, 6, 1, 0), S::removed},
        // Built from the date, not by adding a day's hours to a midnight.
        {"Europe/Paris", {2026, 10, 25}, at(2026, 10, 25, 23, 30), S::shown},
        {"Europe/Paris", {2026, 3, 29}, at(2026, 3, 30, 0, 30), S::removed},
    };
    // In Paris, 25 October 2026 lasts 25 hours and 29 March 23 hours. An end set at the last day's
    // midnight plus 24 hours would fall at 23:00 on 25 October and at 01:00 on 30 March, getting
    // both cases wrong; an end built from the next date falls at midnight.
    for (const Case &c : cases) {
        // The zone holds only for this case, and at() and the document's dates are read in it.
        const test::ScopedTimeZone zone(c.zone);
        LegalDocument d = document("d", "r", "a.pdf");
        // At 09:59 the document is still scheduled; from 10:00 it is shown.
        d.publishedAt = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        d.lastDay = c.lastDay;
        EXPECT_EQ(d.stateAt(c.time), c.expected) << c.zone << " " << qPrintable(c.time.toString());
    }
    LegalDocument endless = document("d", "r", "a.pdf");
    // A document without a last day is shown at any later time, here in 2100.
    EXPECT_EQ(endless.stateAt(QDateTime(QDate(2100, 1, 1), QTime())), S::shown);
}

TEST(LegalDocumentState, ExpiredDocumentsInListOrder)
{
    LegalBoardConfig board;
    board.documents = {document("a", "r", "a"), document("b", "r", "b"), document("c", "r", "c")};
    board.documents[0].lastDay = QDate(2026, 4, 30);
    board.documents[2].lastDay = QDate(2026, 3, 31);
    board.documents[1].lastDay = QDate(2026, 5, 1);
    // At noon on 1 May, the documents ending 30 April and 31 March have expired and the one ending
    // 1 May has not; the list follows board.documents rather than the last days, and it holds
    // pointers into that list.
    const QList<const LegalDocument *> expired =
        board.expiredDocuments(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    ASSERT_EQ(expired.size(), 2);
    EXPECT_EQ(expired[0], &board.documents[0]);
    EXPECT_EQ(expired[1], &board.documents[2]);
}

TEST(LegalDocumentText, DayAndMinuteForms)
{
    const QDateTime time(QDate(2026, 3, 9), QTime(8, 5, 59));
    // The seconds are dropped, not rounded: 08:05:59 gives 08:05.
    EXPECT_EQ(LegalDocument::isoMinute(time), u"2026-03-09T08:05"_s);
    // The UTC copy of the same instant gives the same text, so the minute is written in local
    // time.
    EXPECT_EQ(LegalDocument::isoMinute(time.toUTC()), u"2026-03-09T08:05"_s);
    EXPECT_EQ(LegalDocument::isoDay(QDate(2026, 4, 30)), u"2026-04-30"_s);
    // Years are not padded to four digits: 987 stays "987".
    EXPECT_EQ(LegalDocument::isoDay(QDate(987, 1, 2)), u"987-01-02"_s);
    // The French form is day/month/year, with a two-digit day and month.
    EXPECT_EQ(LegalDocument::frDay(QDate(2026, 4, 3)), u"03/04/2026"_s);
}

} // namespace
} // namespace vp
