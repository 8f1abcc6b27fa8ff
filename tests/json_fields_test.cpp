/*
 * Checks the JSON field helpers. optInt and clampToInteger turn any number into an integer by
 * dropping the fraction and clamping it to the target type's range. The opt readers give no value
 * for a missing or null field and throw JsonTypeError, naming the key, when the field has another
 * type. json::parse refuses broken text and excessive nesting, and a dumped object keeps its keys
 * in insertion order with reals still written as reals.
 */
#include "utils/json_fields.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vp;

TEST(JsonFields, IntegersTakeTheIntegerPartClampedToTheRange)
{
    struct Case
    {
        const char *json;
        int expected;
    };
    // -2.5 truncates toward zero to -2, not -3. 1e300 and 99999999999 are past int's range and
    // clamp to its limits. 18446744073709551615, the largest unsigned 64-bit value, also clamps
    // instead of wrapping.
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
    // NaN has no integer part and gives 0. -4.0 clamps to 0 for an unsigned type. 9.3e18 is above
    // the int64 maximum of about 9.22e18.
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
    // optReal accepts a number written without a fraction.
    EXPECT_EQ(json::optReal(object, "n"), 3.0);

    struct Case
    {
        const char *key;
        std::function<void()> read;
    };
    // Each reader is paired with a field holding some other JSON type. The caught error must carry
    // the key in key() and also inside its message text.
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
    // Brackets inside a string value do not count as nesting.
    EXPECT_TRUE(json::parse("{\"a\": [1, 2, {\"b\": \"[[[\"}]}"));
    EXPECT_FALSE(json::parse("{\"a\": "));
    EXPECT_FALSE(json::parse(""));
    EXPECT_FALSE(json::parse(QByteArray(100000, '[')));
    EXPECT_TRUE(json::parse(QByteArray(10, '[') + QByteArray(10, ']')));
}

TEST(JsonFields, WritersKeepOrderAndRealsStayReals)
{
    Json object = Json::object();
    object["z"] = 1;
    // 30.0 must dump as 30.0 rather than 30, and "z" stays ahead of "a", so keys are not sorted.
    object["a"] = 30.0;
    object["m"] = json::orNull(std::optional<QString>());
    EXPECT_EQ(object.dump(), R"({"z":1,"a":30.0,"m":null})");
}
