#include "utils/json_fields.h"

#include "utils/json_elements.h"
#include "utils/json_parse_filter.h"

#include "support/heap_peak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <limits>
#include <map>
#include <set>

using namespace vp;

TEST(JsonFields, IntegersTakeTheIntegerPartClampedToTheRange)
{
    struct Case
    {
        const char *json;
        int expected;
    };
    const Case cases[] = {
        {R"({"n": 12})", 12},
        {R"({"n": 12.9})", 12},
        {R"({"n": -2.5})", -2},
        {R"({"n": 1e300})", std::numeric_limits<int>::max()},
        {R"({"n": -1e300})", std::numeric_limits<int>::min()},
        {R"({"n": 99999999999})", std::numeric_limits<int>::max()},
        {R"({"n": -99999999999})", std::numeric_limits<int>::min()},
        {R"({"n": 18446744073709551615})", std::numeric_limits<int>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(json::optInt<int>(Json::parse(c.json), "n"), c.expected);
    }
    EXPECT_EQ(json::clampToInteger<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(json::clampToInteger<std::uint16_t>(-4.0), 0);
    EXPECT_EQ(json::clampToInteger<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
}

TEST(JsonFields, MissingAndNullGiveNoValueOtherTypesFailNamingTheKey)
{
    const Json object = Json::parse(R"({"a": null, "s": "x", "b": true, "n": 3})");
    EXPECT_FALSE(json::optString(object, "a"));
    EXPECT_FALSE(json::optString(object, "absent"));
    EXPECT_FALSE(json::optInt<int>(object, "a"));
    EXPECT_EQ(json::optString(object, "s"), QStringLiteral("x"));
    EXPECT_EQ(json::optReal(object, "n"), 3.0);

    struct Case
    {
        const char *key;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"n", [&] { json::optString(object, "n"); }},
        {"s", [&] { json::optInt<int>(object, "s"); }},
        {"s", [&] { json::optBool(object, "s"); }},
        {"b", [&] { json::optReal(object, "b"); }},
        {"s", [&] { json::optObject(object, "s"); }},
        {"n", [&] { json::optArray(object, "n"); }},
    };
    for (const Case &c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const JsonTypeError &error) {
            EXPECT_EQ(error.key(), c.key);
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.key)));
        }
    }
}

TEST(JsonFields, ParseRefusesInvalidTextAndDeepNesting)
{
    EXPECT_TRUE(json::parse("{\"a\": [1, 2, {\"b\": \"[[[\"}]}"));
    EXPECT_FALSE(json::parse("{\"a\": "));
    EXPECT_FALSE(json::parse(""));
    EXPECT_FALSE(json::parse(QByteArray(100000, '[')));
    EXPECT_TRUE(json::parse(QByteArray(10, '[') + QByteArray(10, ']')));
}

TEST(JsonFields, ParseBuildsTheSameDocumentAsTheLibrary)
{
    const char *texts[] = {
        R"({"b":1,"a":[true,null,-2,18446744073709551615,48.0,"t\u00e9"],"c":{"d":{}}})",
        R"([[],{},[{"x":[1]}]])",
        R"("only a text")",
        R"(  12  )",
        // Repeated keys: the first place and the last value, as the library does.
        R"({"k":1,"j":2,"k":3})",
        R"({"a":0,"b":1,"c":2,"d":3,"e":4,"f":5,"g":6,"h":7,"i":8,"j":9,"k":10,"l":11,"m":12,)"
        R"("n":13,"o":14,"p":15,"q":16,"r":17,"c":"again","s":{"t":1,"t":2}})",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const std::optional<Json> parsed = json::parse(QByteArray(text));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->dump(), Json::parse(text).dump());
    }
}

TEST(JsonFields, ParseFromReadsGivesWhatTheWholeBytesGive)
{
    // Read a few bytes at a time, so that texts, escapes and multi-byte characters are cut
    // across reads; the whole bytes are the reference, accepted or refused alike.
    const QByteArray texts[] = {
        R"({"b":1,"a":[true,null,-2,48.0,"t\u00e9 \ud83d\ude00"],"c":{"d":{}}})",
        "{\"n\":\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80\"}",
        "\xef\xbb\xbf[1,2]",
        "  12  ",
        // Refused: cut short, invalid UTF-8 in a text, bytes after the value, nothing.
        R"({"a":[1,)",
        "[\"a\xc3\"]",
        "[\"\xed\xa0\x80\"]",
        "[1] x",
        "",
    };
    const json::ParseFilter keepAll;
    for (const QByteArray &text : texts) {
        const std::optional<Json> whole = json::parse(text, json::ParseLimits{}, keepAll);
        for (const qsizetype piece : {1, 3, 64}) {
            SCOPED_TRACE(text.toStdString() + " in pieces of " + std::to_string(piece));
            qsizetype at = 0;
            const json::ReadBytes read = [&](char *into, qsizetype room) {
                const qsizetype count = std::min({piece, room, text.size() - at});
                std::copy_n(text.constData() + at, count, into);
                at += count;
                return count;
            };
            const std::optional<Json> pieces = json::parse(read, json::ParseLimits{}, keepAll);
            ASSERT_EQ(pieces.has_value(), whole.has_value());
            if (whole) {
                EXPECT_EQ(pieces->dump(), whole->dump());
            }
        }
    }
}

TEST(JsonFields, ListWatchStopsTheParseAtTheElementItRefuses)
{
    std::vector<std::tuple<int, std::string, std::size_t>> seen;
    json::ParseLimits limits{.watchList = [&](int depth, std::string_view key, std::size_t count) {
        seen.emplace_back(depth, std::string(key), count);
        return !(key == "files" && count > 2);
    }};
    EXPECT_TRUE(json::parse(R"({"files":[{"x":[7]},2],"other":[1,2,3]})", limits));
    const std::vector<std::tuple<int, std::string, std::size_t>> expected = {
        {1, "files", 1}, {3, "x", 1},     {1, "files", 2},
        {1, "other", 1}, {1, "other", 2}, {1, "other", 3}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(json::parse(R"({"files":[1,2,3]})", limits));
    EXPECT_TRUE(json::parse(R"([[1,2,3]])", limits));
}

// Only a new key counts: a repeated one takes no more memory.
TEST(JsonFields, ObjectWatchCountsNewKeysAndStopsTheParseAtTheKeyItRefuses)
{
    std::vector<std::tuple<int, std::string, std::size_t>> seen;
    json::ParseFilter filter{
        .watchObject = [&](int depth, std::string_view key, std::size_t count) {
            seen.emplace_back(depth, std::string(key), count);
            return count <= 2;
        }};
    EXPECT_TRUE(
        json::parse(R"({"a":{"x":1,"x":2,"y":3},"b":[{"z":0}]})", json::ParseLimits{}, filter));
    const std::vector<std::tuple<int, std::string, std::size_t>> expected = {
        {0, "", 1}, {1, "a", 1}, {1, "a", 2}, {0, "", 2}, {2, "", 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(json::parse(R"({"a":{"x":1,"y":2,"z":3}})", json::ParseLimits{}, filter));
}

// What is kept is reported under the path of its container, with what it is for, what a filter
// drops is not, and a refusal stops the parse.
TEST(JsonFields, KeptWatchSeesWhatIsKeptUnderItsPath)
{
    std::map<std::string, std::size_t> kept;
    std::map<std::string, std::set<json::KeptPart>> parts;
    json::ParseFilter filter{
        .keepKey = [](json::KeyPath, std::string_view key) { return key != "drop"; },
        .watchKept =
            [&](json::KeyPath path, std::size_t bytes, json::KeptPart part) {
                std::string at;
                for (const std::string &key : path)
                    at += "/" + key;
                kept[at] += bytes;
                parts[at].insert(part);
                return kept[at] < 1000;
            },
    };
    const QByteArray big = QByteArray(2000, 'a');
    EXPECT_TRUE(json::parse(R"({"a":{"t":"text","n":[1,2]},"drop":")" + big + R"("})",
                            json::ParseLimits{}, filter));
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_GT(kept["/a"], 0u);
    EXPECT_GT(kept["/a/n"], 0u);
    EXPECT_LT(kept[""], 1000u) << "the dropped text is not counted";
    using P = json::KeptPart;
    EXPECT_EQ(parts[""], (std::set<P>{P::element, P::key, P::member})) << "the top value is one";
    EXPECT_EQ(parts["/a"], (std::set<P>{P::key, P::member}));
    EXPECT_EQ(parts["/a/n"], std::set<P>{P::element});
    kept.clear();
    EXPECT_FALSE(json::parse(R"({"a":{"t":")" + big + R"("}})", json::ParseLimits{}, filter));
}

// What the parse counts as kept is no less than what the document it gives holds, whatever its
// shape, so that a bound on the count bounds the memory: objects keep no spare room once read.
TEST(JsonFields, WhatTheParseCountsIsNoLessThanTheDocumentHolds)
{
    if (!test::HeapPeak::available()) GTEST_SKIP() << "the heap is counted under the sanitizer";
    const auto repeated = [](const QByteArray &element, int count) {
        return "[" + (element + ",").repeated(count - 1) + element + "]";
    };
    QByteArray tinyKeys = R"({"type":"text")";
    for (int i = 0; i < 50; ++i)
        tinyKeys += ",\"k" + QByteArray::number(i) + "\":0";
    tinyKeys += "}";
    QByteArray longKeys = "{";
    for (int i = 0; i < 1'000; ++i)
        longKeys += (i ? "," : "") + QByteArray("\"a long key of the object, number ") +
                    QByteArray::number(i) + "\":1";
    longKeys += "}";
    const struct
    {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"objects of tiny keys", repeated(tinyKeys, 2'000)},
        {"objects of a few keys", repeated(R"({"id":"d1","title":"Arrêté municipal n° 1 relatif )"
                                           R"(à la voirie","kind":"pdf","size":100000})",
                                           5'000)},
        {"numbers", repeated("1", 100'000)},
        {"long texts", repeated('"' + QByteArray(1'000, 'a') + '"', 1'000)},
        {"long keys", longKeys},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t counted = 0;
        const json::ParseFilter count{
            .watchKept = [&](json::KeyPath, std::size_t bytes, json::KeptPart) {
                counted += bytes;
                return true;
            }};
        const test::HeapPeak heap;
        const std::optional<Json> parsed = json::parse(c.text, json::ParseLimits{}, count);
        ASSERT_TRUE(parsed);
        EXPECT_LE(heap.heldAbove(), counted);
    }
}

// Elements refused as they start are skipped whole, whatever they hold, and the parse goes on
// with the next one; the filter sees the path of the array and the element's type.
TEST(JsonFields, ElementFilterDropsRefusedElementsWhole)
{
    std::vector<std::pair<std::string, Json::value_t>> seen;
    const json::ParseFilter objectsOnly{.keepElement = [&](json::KeyPath path, Json::value_t type) {
        std::string joined;
        for (const std::string &key : path)
            joined += "/" + key;
        seen.emplace_back(joined, type);
        return path.size() != 1 || path[0] != "t" || type == Json::value_t::object;
    }};
    const struct
    {
        const char *text;
        const char *kept; // nullptr: refused
    } cases[] = {
        {R"({"t":[1,"x",[[2],{"a":[3]}],{"n":1},null,true,2.5,{"n":2}],"u":[1,[2]]})",
         R"({"t":[{"n":1},{"n":2}],"u":[1,[2]]})"},
        {R"({"t":[[],{},[{"deep":[[]]}]]})", R"({"t":[{}]})"},
        {R"({"t":[1,2,3]})", R"({"t":[]})"},
        // A dropped element still counts toward the depth limit, and must still be valid.
        {R"({"t":[[[[[[1]]]]]]})", nullptr},
        {R"({"t":[[1,}]})", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Json> parsed =
            json::parse(c.text, json::ParseLimits{.maxDepth = 6}, objectsOnly);
        ASSERT_EQ(parsed.has_value(), c.kept != nullptr);
        if (c.kept) {
            EXPECT_EQ(parsed->dump(), c.kept);
        }
    }
    seen.clear();
    json::parse(R"({"t":[{"a":[1]}]})", json::ParseLimits{}, objectsOnly);
    const std::vector<std::pair<std::string, Json::value_t>> expected = {
        {"/t", Json::value_t::object}, {"/t//a", Json::value_t::number_unsigned}};
    EXPECT_EQ(seen, expected);
}

// A long list read one element at a time: each element of the top-level array, plain or
// container, reaches the sink whole and is not kept; nothing deeper is handed over.
TEST(JsonFields, ElementSinkTakesEachTopLevelElementWholeAndKeepsNone)
{
    std::vector<std::string> seen;
    bool refuse = false;
    const json::ElementSink sink = [&](Json &element) {
        seen.push_back(element.dump());
        return !(refuse && element.is_string());
    };
    const auto parsed = json::parseElements(R"([{"a":[1,{"b":2}]},7,"x",[[3]],null])", sink);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), "[]");
    const std::vector<std::string> expected = {R"({"a":[1,{"b":2}]})", "7", R"("x")", "[[3]]",
                                               "null"};
    EXPECT_EQ(seen, expected);

    // Not a list: the sink is not called and the document is whole.
    seen.clear();
    EXPECT_EQ(json::parseElements(R"({"a":[1]})", sink)->dump(), R"({"a":[1]})");
    EXPECT_TRUE(seen.empty());
    // Refused, or broken after some elements: no document.
    refuse = true;
    EXPECT_FALSE(json::parseElements(R"([1,"x",2])", sink));
    EXPECT_FALSE(json::parseElements(R"([{"a":1},{"b":)", sink));
}

// Objects with many keys cost time in proportion to their keys, when parsed and when written
// through ObjectWriter; a version that searched the object at each key would take minutes here.
// bench_item_json prints the costs.
TEST(JsonFields, ObjectsWithManyKeysStayLinear)
{
    constexpr int keyCount = 200'000;
    QByteArray text = "{";
    for (int i = 0; i < keyCount; ++i)
        text += "\"key" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    text += "\"key7\":\"last\"}";
    const std::optional<Json> parsed = json::parse(text);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), std::size_t(keyCount));
    EXPECT_EQ(parsed->at("key7"), "last");
    EXPECT_EQ(std::next(parsed->begin(), 7).key(), "key7");

    Json copy = Json::object();
    json::ObjectWriter writer(copy);
    for (const auto &[key, value] : parsed->items())
        writer[key] = value;
    writer["key0"] = "replaced";
    writer["added"] = true;
    EXPECT_EQ(copy.size(), std::size_t(keyCount) + 1);
    EXPECT_EQ(copy.begin().value(), "replaced");
    EXPECT_EQ(std::prev(copy.end()).key(), "added");
}

TEST(JsonFields, WritersKeepOrderAndRealsStayReals)
{
    Json object = Json::object();
    object["z"] = 1;
    object["a"] = 30.0;
    object["m"] = json::orNull(std::optional<QString>());
    EXPECT_EQ(object.dump(), R"({"z":1,"a":30.0,"m":null})");
}
