// A ticket's number read from a player's queue and written back: every form the player may give
// goes back in the same bytes, and anything else is no number.
#include "models/queue/ticket_number.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(TicketNumberTest, GoesBackAsItCame)
{
    for (const char *number : {"7", "0", "-3", "2.5", "7.0", "1e+20", R"("8")", R"("A 12")",
                               R"("")", "9223372036854775807"}) {
        SCOPED_TRACE(number);
        const std::optional<TicketNumber> read = TicketNumber::fromJson(Json::parse(number));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->toJson().dump(), number);
    }
    EXPECT_EQ(TicketNumber(12).toJson().dump(), "12");
    EXPECT_EQ(TicketNumber::fromJson(Json::parse("12")), TicketNumber(12));
    EXPECT_NE(TicketNumber::fromJson(Json::parse("12.0")), TicketNumber(12));
    EXPECT_NE(TicketNumber::fromJson(Json::parse(R"("12")")), TicketNumber(12));
}

TEST(TicketNumberTest, AnythingElseIsNoNumber)
{
    for (const char *value : {"null", "true", "[7]", R"({"number":7})", "9223372036854775808",
                              "18446744073709551615"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(TicketNumber::fromJson(Json::parse(value)), std::nullopt);
    }
    EXPECT_EQ(TicketNumber::fromJson(Json()), std::nullopt);
}

} // namespace
} // namespace vp
