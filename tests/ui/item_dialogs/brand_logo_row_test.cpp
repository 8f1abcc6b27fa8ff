// The round brand module's logo row: pictures picked through the fake file chooser, copied into a
// temporary media folder, and the name each one gets on the player.
#include "app_services.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "support/temp_documents_folder.h"
#include "ui/item_dialogs/brand_logo_row.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/kit/snack_bar.h"
#include "utils/player_file_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

const QString kWithLogo = u"Touchez « Changer » pour en prendre un autre"_s;
const QString kWithoutLogo = u"Sans logo, le texte ci-dessous"_s;

// Each test gets fresh fake services, a dialog driver and a temporary source folder for picked
// pictures. m_row is a QPointer, so it becomes null if the dialog deletes the row. m_changes is
// rebuilt on every open(), so its counts start at zero for each dialog.
class BrandLogoRowTest : public ::testing::Test
{
  public:
    // The fake file picker, the fake clock and the media folder that copies land in are all
    // reached through these services.
    BrandLogoRowTest() : services(test::fakeServices()) {}

    // Opens a dialog holding only the row, opening on `name` and `path`.
    void open(const QString &name = {}, const QString &path = {})
    {
        // The factory builds the dialog and the row and sets m_row. The spy made after
        // driver.open() reads m_row, so it relies on the factory having run by then.
        driver.open([this, name, path](QWidget *window) {
            ItemDialogConfig config;
            config.objectName = u"logoTestDialog"_s;
            config.fixedTitle = u"Logo"_s;
            auto *dialog = new ItemDialog(window, config, false);
            // The name and path are the row's starting state. Both empty means no logo; both set
            // is a logo already stored.
            m_row = new BrandLogoRow(dialog, ItemDialogContext::from(*services), name, path,
                                     dialog->body());
            dialog->column()->addWidget(m_row);
            return dialog->result();
        });
        // Counts `changed` emissions from this open on. The tests expect one per successful pick
        // or removal, and none for a dismissed, failed or refused pick.
        m_changes = std::make_unique<QSignalSpy>(m_row.data(), &BrandLogoRow::changed);
    }

    void close()
    {
        // Cancelling must give no item back, so nothing the row did reaches a saved result.
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }

    // A red picture at `relative` under the source folder, whatever its name says it is.
    QString picture(const QString &relative)
    {
        // `relative` may hold folders, as in "x.y/logo" or "stored/brand_5.png", so the parent
        // folder is made first.
        const QString path = source.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        // The picture is always PNG data, whatever extension the name carries. The copy's
        // extension therefore comes only from the picked name, which is what the case table
        // checks.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return path;
    }

    // Picks `answer` (none: the chooser is dismissed) and waits for the copy to end.
    void pick(std::optional<QString> answer)
    {
        // The request count is taken before the press, so the check after it proves this press
        // opened the chooser exactly once.
        test::FakeFilePicker &files = test::fakeFiles(*services);
        const qsizetype asked = files.requests().size();
        // The answer, or a dismissal, is queued on the fake picker before the press, because the
        // row asks the picker as soon as the button is pressed.
        if (answer) {
            files.answer(*answer);
        } else {
            files.cancelNext();
        }
        driver.press(u"logoPickButton"_s);
        ASSERT_EQ(files.requests().size(), asked + 1);
        // The copy ends asynchronously. Checks run only once the dialog reports no copies in
        // flight, and the assertion fails if that doesn't happen within qWaitFor's default
        // timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.dialog()->copiesInFlight() == 0; }));
    }

    // What the row shows: the subtitle, the pick button's text, whether "Retirer le logo" shows
    // and whether the thumbnail is the (red) picture.
    struct Shown
    {
        QString subtitle;
        QString button;
        bool removable;
        bool picture;

        // The defaulted equality compares all four fields. PrintTo below prints a mismatch as
        // "subtitle / button / removable / picture".
        bool operator==(const Shown &) const = default;
        friend void PrintTo(const Shown &s, std::ostream *out)
        {
            *out << s.subtitle.toStdString() << " / " << s.button.toStdString() << " / "
                 << s.removable << " / " << s.picture;
        }
    };

    // Reads the four facts from the widgets found by object name, so a renamed widget fails the
    // lookup rather than the comparison.
    Shown shown()
    {
        // A label with no pixmap gives a null image. `picture` is then false without reading a
        // pixel.
        const QPixmap thumbnail = driver.find<QLabel>(u"logoThumbnail"_s)->pixmap();
        const QImage image = thumbnail.toImage();
        // `picture` is true only when the thumbnail's centre pixel is the red that picture() and
        // the large-photo case paint.
        return Shown{
            driver.find<QLabel>(u"logoSubtitle"_s)->text(),
            driver.find<QPushButton>(u"logoPickButton"_s)->text(),
            driver.find<QToolButton>(u"logoRemoveButton"_s)->isVisibleTo(driver.dialog()),
            !image.isNull() && image.pixelColor(image.rect().center()) == QColor(Qt::red),
        };
    }

    // Where the row's copy is expected: the media folder, a slash, then the copy's file name.
    QString mediaPath(const QString &name) const
    {
        return services->media.folderPath() + u"/"_s + name;
    }

    // The fake clock's time in milliseconds. The expected names put it after "brand_", so a pick
    // at time T gives "brand_T" plus an extension.
    qint64 stamp() const { return test::fakeClock(*services).now().toMSecsSinceEpoch(); }

    std::unique_ptr<AppServices> services;
    test::ItemDialogDriver driver;
    QTemporaryDir source;
    QPointer<BrandLogoRow> m_row;
    std::unique_ptr<QSignalSpy> m_changes;
};

TEST_F(BrandLogoRowTest, APickedPictureIsCopiedAndNamedWithAPlainExtension)
{
    struct Case
    {
        QString picked;
        // After "brand_" and the time: the copy's extension and the name's.
        QString copy;
        QString name;
    };
    // For example, "LOGO.PNG" gives ".png" for both. "logo" and "x.y/logo" (the dot is only in the
    // folder) give a copy with no extension and a name ending ".png". "logo.jpeg2000" and "logo.p
    // g" keep their extension on the copy, but the name falls back to ".png".
    const Case cases[] = {
        {u"LOGO.PNG"_s, u".png"_s, u".png"_s}, {u"Logo.Webp"_s, u".webp"_s, u".webp"_s},
        {u"logo"_s, QString(), u".png"_s},     {u"logo.jpeg2000"_s, u".jpeg2000"_s, u".png"_s},
        {u"x.y/logo"_s, QString(), u".png"_s}, {u"logo.p g"_s, u".p g"_s, u".png"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        // Advancing 1000 ms per case gives each case its own stamp, so no copy collides with an
        // earlier case's file.
        test::fakeClock(*services).advanceMSecs(1000);
        // The base is computed before the pick, which assumes the clock is not advanced between
        // here and the copy.
        const QString base = u"brand_"_s + QString::number(stamp());
        const QString picked = picture(c.picked);
        open();
        EXPECT_EQ(shown(), (Shown{kWithoutLogo, u"Choisir"_s, false, false}));

        pick(picked);
        EXPECT_EQ(m_changes->count(), 1);
        // The path and the name can differ: in the fallback cases the file keeps its picked
        // extension while the player name gets ".png".
        EXPECT_EQ(m_row->path(), mediaPath(base + c.copy));
        EXPECT_EQ(m_row->name(), base + c.name);
        EXPECT_TRUE(isSafePlayerFileName(m_row->name()));
        QFile original(picked);
        QFile copy(m_row->path());
        // Comparing raw bytes shows the copy is taken as-is, not re-encoded.
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll());
        EXPECT_EQ(shown(), (Shown{kWithLogo, u"Changer"_s, true, true}));
        close();
    }
}

TEST_F(BrandLogoRowTest, RemovingTheLogoKeepsItsCopy)
{
    open();
    pick(picture(u"logo.png"_s));
    const QString copy = m_row->path();
    ASSERT_FALSE(copy.isEmpty());

    driver.press(u"logoRemoveButton"_s);
    // Two signals: one from the pick, one from the removal.
    EXPECT_EQ(m_changes->count(), 2);
    EXPECT_EQ(m_row->name(), QString());
    EXPECT_EQ(m_row->path(), QString());
    EXPECT_EQ(shown(), (Shown{kWithoutLogo, u"Choisir"_s, false, false}));
    // Removal only clears the row's name and path. The copied file stays in the media folder.
    EXPECT_TRUE(QFile::exists(copy));
    close();
}

TEST_F(BrandLogoRowTest, ADismissedPickOrAFailedCopyChangesNothing)
{
    // The stored logo lives in the source folder, outside the media folder, so the emptiness check
    // at the end sees only new copies.
    const QString stored = picture(u"stored/brand_5.png"_s);
    const QString missing = source.filePath(u"gone/logo.png"_s);
    // The first answer dismisses the chooser. The second names a file that was never written, so
    // the copy fails.
    for (const std::optional<QString> &answer :
         {std::optional<QString>(), std::optional(missing)}) {
        SCOPED_TRACE(answer.value_or(u"dismissed"_s).toStdString());
        open(u"brand_5.png"_s, stored);
        EXPECT_EQ(shown(), (Shown{kWithLogo, u"Changer"_s, true, true}));
        pick(answer);
        // Neither way emits `changed` or touches the starting name, path or display.
        EXPECT_EQ(m_changes->count(), 0);
        EXPECT_EQ(m_row->name(), u"brand_5.png"_s);
        EXPECT_EQ(m_row->path(), stored);
        EXPECT_EQ(shown(), (Shown{kWithLogo, u"Changer"_s, true, true}));
        close();
    }
    // Even the failed copy leaves no file behind in the media folder.
    EXPECT_TRUE(QDir(services->media.folderPath()).isEmpty());
}

TEST_F(BrandLogoRowTest, AHugePictureIsRefusedAndALargeOneShowsOnceDecoded)
{
    // A few bytes declaring 30000 × 30000 pixels: refused from its header, nothing copied.
    const QString hostile = source.filePath(u"hostile.ppm"_s);
    {
        QFile file(hostile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("P6\n30000 30000\n255\n");
        // The padding is far shorter than the declared pixels, so the picture can only be judged
        // from its header.
        file.write(QByteArray(64, '\0'));
    }
    open();
    pick(hostile);
    EXPECT_EQ(m_changes->count(), 0);
    EXPECT_EQ(shown(), (Shown{kWithoutLogo, u"Choisir"_s, false, false}));
    EXPECT_TRUE(QDir(services->media.folderPath()).isEmpty());
    // Gathers the texts of every SnackBar under the dialog's window, so the check below also
    // proves there is only one.
    const auto snacks = [&] {
        QStringList texts;
        for (SnackBar *bar : driver.dialog()->window()->findChildren<SnackBar *>())
            texts << bar->text();
        return texts;
    };
    // The refusal message arrives asynchronously, hence the wait before the exact comparison.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snacks().isEmpty(); }));
    EXPECT_EQ(snacks(), QStringList({u"Image trop grande (30000 × 30000 pixels) : un écran n'a "
                                     "besoin que d'une image de 20 000 pixels de côté et 120 "
                                     "mégapixels au plus. Choisissez une image plus petite."_s}));

    // A photo too large to decode within a frame is read on the worker, then shown.
    const QString large = source.filePath(u"large.png"_s);
    // 1600 × 1200 is 1.92 megapixels, well under the limits the refusal message quotes.
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(large, "PNG"));
    // Picked in the same dialog after the refusal. The count going from 0 to 1 shows the refused
    // pick emitted nothing.
    pick(large);
    EXPECT_EQ(m_changes->count(), 1);
    // The display is polled because the thumbnail appears only after decoding, which can end after
    // the copy has.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return shown() == Shown{kWithLogo, u"Changer"_s, true, true};
    }));
    close();
}

TEST_F(BrandLogoRowTest, ALogoWhoseFileIsGoneShowsAsNone)
{
    // Still set, so it can be removed; but nothing to show or to change.
    open(u"brand_5.png"_s, source.filePath(u"gone.png"_s));
    // The row keeps a name whose file is missing: "Retirer le logo" still shows, but the subtitle
    // and button are those for no logo and no picture is drawn.
    EXPECT_EQ(shown(), (Shown{kWithoutLogo, u"Choisir"_s, true, false}));
    driver.press(u"logoRemoveButton"_s);
    EXPECT_EQ(m_row->name(), QString());
    // After removal the remove button hides too, as for a row that never had a logo.
    EXPECT_EQ(shown(), (Shown{kWithoutLogo, u"Choisir"_s, false, false}));
    close();
}

} // namespace
} // namespace vp
