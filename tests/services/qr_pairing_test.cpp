// Pairing QR codes: reading their payload, and finding them in camera pictures.
#include "services/players/qr_frame_decoder.h"
#include "services/players/qr_pairing.h"
#include "support/eventually.h"
#include "support/fake_camera.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QSignalSpy>
#include <QTest>

namespace vp {
namespace {

using namespace std::chrono_literals;

// label names the generated test and is printed for a failing case; expected is nullopt for every
// payload that must be refused.
struct PayloadCase
{
    const char *label;
    QString text;
    std::optional<QrDeviceResult> expected;
};

// Lets googletest print a failing case by its label rather than by the raw bytes of the struct.
void PrintTo(const PayloadCase &c, std::ostream *out)
{
    *out << c.label;
}

class QrPayloadTest : public ::testing::TestWithParam<PayloadCase>
{
};

TEST_P(QrPayloadTest, ReadsOnlyWellFormedPlayerCodes)
{
    EXPECT_EQ(parseQrPayload(GetParam().text), GetParam().expected);
}

// The result each accepted variant of the Hall payload must give, whether the port comes as a
// number, as text, or padded as " +8090 ".
const QrDeviceResult hall{"p1", "Hall", "192.168.1.42", 8090};

// The cases show the rules: the port must be an integer from 1 to 65535, as a number or as integer
// text, and even 8090.0 is refused; id and name must be text but may be empty; the address must be
// a host with no path or line break and no part above 255 or with a leading zero.
INSTANTIATE_TEST_SUITE_P(
    Table, QrPayloadTest,
    ::testing::Values(
        PayloadCase{"valid", R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":8090})", hall},
        PayloadCase{"port as text",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":"8090"})", hall},
        PayloadCase{"other keys ignored",
                    R"({"v":2,"id":"p1","name":"Hall","ip":"192.168.1.42","port":8090,"x":[1]})",
                    hall},
        PayloadCase{"empty id and name allowed",
                    R"({"id":"","name":"","ip":"salle-1.local","port":9000})",
                    QrDeviceResult{"", "", "salle-1.local", 9000}},
        PayloadCase{"not JSON", "http://192.168.1.42:8090", std::nullopt},
        PayloadCase{"array", R"([{"id":"p1","name":"Hall","ip":"192.168.1.42","port":8090}])",
                    std::nullopt},
        PayloadCase{"fractional port",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":8090.5})", std::nullopt},
        PayloadCase{"port 8090.0 is a real",
                    R"({"id":"p1","name":"Hall","ip":"1.2.3.4","port":8090.0})", std::nullopt},
        PayloadCase{"port text not integer",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":"80a"})", std::nullopt},
        PayloadCase{"missing name", R"({"id":"p1","ip":"192.168.1.42","port":8090})", std::nullopt},
        PayloadCase{"id not text", R"({"id":7,"name":"Hall","ip":"192.168.1.42","port":8090})",
                    std::nullopt},
        PayloadCase{"missing port", R"({"id":"p1","name":"Hall","ip":"192.168.1.42"})",
                    std::nullopt},
        // What a code holds ends up in requests: its address is checked like a typed one.
        PayloadCase{"address part above 255",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.256","port":8090})", std::nullopt},
        // "042" would be octal 34 to many readers: another host.
        PayloadCase{"address part with a leading zero",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.042","port":8090})", std::nullopt},
        PayloadCase{"port text read like a typed port",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":" +8090 "})", hall},
        PayloadCase{"address with a path",
                    R"({"id":"p1","name":"Hall","ip":"evil.example/x?","port":8090})",
                    std::nullopt},
        PayloadCase{"address with a line break",
                    R"({"id":"p1","name":"Hall","ip":"192.168.1.42\n","port":8090})", std::nullopt},
        PayloadCase{"port 0", R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":0})",
                    std::nullopt},
        PayloadCase{"port 65536", R"({"id":"p1","name":"Hall","ip":"192.168.1.42","port":"65536"})",
                    std::nullopt}),
    [](const auto &info) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_': "port 8090.0 is a real" gives "port_8090_0_is_a_real".
        std::string name;
        for (const char c : std::string(info.param.label))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(QrDecodingTest, FindsTheCodeInACameraPictureAfterShrinkingIt)
{
    const QString payload =
        QStringLiteral(R"({"id":"p1","name":"Salle des fêtes","ip":"192.168.1.42","port":8090})");
    // A 1920 x 1080 picture with the code drawn 420 pixels wide, as a camera frame would be.
    const QImage frame = test::qrCodeImage(payload, 420, {1920, 1080});

    // The longer side is brought down to 800 and the ratio kept: 1920 becomes 800 and 1080 becomes
    // 1080 x 800 / 1920 = 450.
    const QImage small = frameForDecoding(frame, 800);
    EXPECT_EQ(small.size(), QSize(800, 450));
    EXPECT_EQ(small.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(decodeQrCodes(small), QStringList{payload});

    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // A white picture and a null QImage both give an empty list, not an error.
    EXPECT_TRUE(decodeQrCodes(blank).isEmpty());
    EXPECT_TRUE(decodeQrCodes(QImage()).isEmpty());
}

TEST(QrDecodingTest, DecoderTakesOneFrameAtATimeAndPausesBetweenTwo)
{
    // A 10 s pause, far longer than the test, so any offer after the first decode falls within it.
    QrFrameDecoder decoder({.interval = 10s, .maxSide = 640});
    QSignalSpy decoded(&decoder, &QrFrameDecoder::decoded);
    const QImage frame = test::qrCodeImage(QStringLiteral("bonjour"));

    EXPECT_TRUE(decoder.offer(frame));
    EXPECT_FALSE(decoder.offer(frame)); // dropped: one is being decoded
    ASSERT_TRUE(decoded.wait(5000));
    EXPECT_EQ(decoded.at(0).at(0).toStringList(), QStringList{QStringLiteral("bonjour")});
    EXPECT_FALSE(decoder.busy());
    EXPECT_FALSE(decoder.offer(frame)); // dropped: too soon after the last one
}

TEST(QrDecodingTest, DecoderSaysNothingOfAPictureWithoutCode)
{
    // No pause, so only a decode still running can make an offer be refused.
    QrFrameDecoder decoder({.interval = 0ms, .maxSide = 640});
    QSignalSpy decoded(&decoder, &QrFrameDecoder::decoded);
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);

    EXPECT_TRUE(decoder.offer(blank));
    // A picture without a code emits nothing, so the end of its decode is seen by the decoder no
    // longer being busy.
    ASSERT_EVENTUALLY(!decoder.busy(), 5000);
    EXPECT_TRUE(decoded.isEmpty());
    // With no pause, the next frame is taken right away, and only a picture with a code emits
    // decoded.
    EXPECT_TRUE(decoder.offer(test::qrCodeImage(QStringLiteral("x"))));
    EXPECT_TRUE(decoded.wait(5000));
}

} // namespace
} // namespace vp
