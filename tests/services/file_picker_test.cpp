// What the file chooser seam asks for and gives back, through the scripted fake.
#include "platform/file_picker.h"
#include "platform/qt_file_picker.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

TEST(FilePickerTest, DefaultSuffixOnlyForANameWithoutExtension)
{
    // A suffix is added only when the last path part has no extension. A dot in a folder name does
    // not count. A trailing dot is replaced, so "programme." becomes "programme.vpx". A leading
    // dot alone, as in ".programme", is not an extension. Backslash paths get the same treatment.
    const std::pair<QString, QString> cases[] = {
        {u"/home/lea/programme"_s, u"/home/lea/programme.vpx"_s},
        {u"/home/lea/programme.vpx"_s, u"/home/lea/programme.vpx"_s},
        {u"/home/lea/programme.old"_s, u"/home/lea/programme.old"_s},
        {u"/home/lea.dupont/programme"_s, u"/home/lea.dupont/programme.vpx"_s},
        {u"/home/lea/programme."_s, u"/home/lea/programme.vpx"_s},
        {u"/home/lea/.programme"_s, u"/home/lea/.programme.vpx"_s},
        {u"C:\\Users\\lea.d\\programme"_s, u"C:\\Users\\lea.d\\programme.vpx"_s},
    };
    for (const auto &[path, expected] : cases) {
        EXPECT_EQ(FilePicker::withDefaultSuffix(path, u"vpx"_s), expected) << path.toStdString();
    }
    // An empty default suffix leaves the path as it is.
    EXPECT_EQ(FilePicker::withDefaultSuffix(u"/tmp/a"_s, QString()), u"/tmp/a"_s);
}

TEST(FilePickerTest, APickedFileSizeComesFromTheDisk)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"scan.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234, 'x'));
    file.close();
    // The size is read from the disk at the time of the call; for a file that is gone, 0 is
    // returned.
    EXPECT_EQ(FilePicker::sizeOf(path), 1234);
    // Gone since it was picked.
    EXPECT_EQ(FilePicker::sizeOf(folder.filePath(u"parti.pdf"_s)), 0);
}

TEST(FilePickerTest, EachKindOfPickAsksAndAnswersItsOwnWay)
{
    test::FakeFilePicker picker;
    const QList<FileTypeFilter> tables = {{u"Tableaux"_s, {u"csv"_s, u"xlsx"_s}}};

    // Scripted answers are used in order. A list given to a single-file pick yields only its first
    // entry.
    picker.answer(QStringList{u"/a.png"_s, u"/b.png"_s});
    EXPECT_EQ(test::awaitTask(picker.pickImage(nullptr)), u"/a.png"_s);
    picker.answer(QStringList{u"/a.csv"_s, u"/b.csv"_s});
    EXPECT_EQ(test::awaitTask(picker.pickFiles(nullptr, u"Importer"_s, tables)),
              (QStringList{u"/a.csv"_s, u"/b.csv"_s}));
    // The scripted save name has no extension, so the requested default suffix is added.
    picker.answer(u"/home/lea/export"_s);
    EXPECT_EQ(
        test::awaitTask(picker.pickSaveName(nullptr, u"Exporter"_s, u"programme.vpx"_s, u"vpx"_s)),
        u"/home/lea/export.vpx"_s);
    picker.cancelNext();
    EXPECT_EQ(test::awaitTask(picker.pickFile(nullptr, u"Ouvrir"_s, tables)), std::nullopt);
    // Nothing scripted: cancelled.
    EXPECT_EQ(test::awaitTask(picker.pickSaveName(nullptr, u"Exporter"_s, u"p"_s, u"vpx"_s)),
              std::nullopt);

    using Kind = FilePickRequest::Kind;
    const QList<FilePickRequest> &asked = picker.requests();
    // Five picks give five requests, including the cancelled one and the one with nothing
    // scripted.
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[0].kind, Kind::openOne);
    EXPECT_EQ(asked[0].startIn, FilePickRequest::StartIn::pictures);
    EXPECT_EQ(asked[0].filters, QList<FileTypeFilter>{FilePicker::imageFilter()});
    EXPECT_EQ(asked[1].kind, Kind::openMany);
    EXPECT_EQ(asked[1].filters, tables);
    EXPECT_EQ(asked[2].kind, Kind::save);
    EXPECT_EQ(asked[2].proposedName, u"programme.vpx"_s);
    EXPECT_EQ(asked[2].defaultSuffix, u"vpx"_s);
    // A plain single-file pick starts in the usual folder, while an image pick starts in the
    // pictures folder.
    EXPECT_EQ(asked[3].kind, Kind::openOne);
    EXPECT_EQ(asked[3].startIn, FilePickRequest::StartIn::usual);
}

// The desktop chooser itself (Qt's own widget dialog on the test platform), answered once it is
// on screen.
class QtFilePickerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The window is shown so that dialogs parented to it are on screen and can be found among
        // its children.
        window->resize(800, 600);
        window->show();
    }

    void whenOpen(std::function<void(QFileDialog &)> answer)
    {
        // Queued, so it runs only once the awaited pick has opened its dialog and the event loop
        // turns again. It waits up to 5 s for a visible QFileDialog under the window, then hands
        // the dialog to answer. A failed ASSERT only leaves this lambda.
        QMetaObject::invokeMethod(
            qApp,
            [this, answer] {
                QFileDialog *dialog = nullptr;
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return (dialog = window->findChild<QFileDialog *>()) && dialog->isVisible();
                    },
                    5000));
                answer(*dialog);
            },
            Qt::QueuedConnection);
    }

    // Held in a unique_ptr so a test can destroy the window while its dialog is open.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QtFilePicker picker;
    QTemporaryDir folder;
};

TEST_F(QtFilePickerTest, SavesUnderTheTypedNameWithTheDefaultSuffix)
{
    whenOpen([this](QFileDialog &dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{u"Programmes (*.vpx)"_s});
        dialog.selectFile(folder.filePath(u"vitrine"_s));
        static_cast<QDialog &>(dialog).accept(); // QFileDialog hides it
    });
    // The name "vitrine" is typed without an extension and comes back as "vitrine.vpx".
    EXPECT_EQ(test::awaitTask(picker.pickSaveName(window.get(), u"Exporter"_s, u"programme"_s,
                                                  u"vpx"_s, {{u"Programmes"_s, {u"vpx"_s}}})),
              folder.filePath(u"vitrine.vpx"_s));
}

TEST_F(QtFilePickerTest, CancelledOrGoneWithItsWindowGivesNothing)
{
    whenOpen([](QFileDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(test::awaitTask(picker.pickImage(window.get())), std::nullopt);

    // Destroying the window while the chooser is open must also end the pick with nothing.
    // window.get() below is read before this lambda runs, so the pointer is still valid at that
    // point.
    whenOpen([this](QFileDialog &) { window.reset(); });
    EXPECT_EQ(test::awaitTask(picker.pickFile(window.get(), u"Ouvrir"_s, {})), std::nullopt);
}

// Names typed key by key in the chooser's name field, as a user types them: every name typed is
// answered, in the order typed, and a name not found keeps the chooser open and is said.
TEST_F(QtFilePickerTest, EveryNameTypedIsAnsweredOrSaidNotFound)
{
    const QStringList present = {u"vitrine_ete.jpg"_s, u"soldes.png"_s, u"promo_video.mp4"_s};
    for (const QString &name : present) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("media");
    }
    struct Case
    {
        const char *name;
        QString typed;
        QStringList answered; // names in the folder; none: the chooser stayed open
        QString notFound{};   // the name Qt's message gives
    };
    const Case cases[] = {
        {"three quoted names", uR"("vitrine_ete.jpg" "soldes.png" "promo_video.mp4")"_s, present},
        {"in another order",
         uR"("promo_video.mp4" "vitrine_ete.jpg")"_s,
         {u"promo_video.mp4"_s, u"vitrine_ete.jpg"_s}},
        {"one name alone", u"soldes.png"_s, {u"soldes.png"_s}},
        {"a name not found among them",
         uR"("soldes.png" "absente.jpg" "vitrine_ete.jpg")"_s,
         {},
         u"absente.jpg"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString said;
        whenOpen([&](QFileDialog &dialog) {
            dialog.setDirectory(folder.path());
            // Typed once the list shows the folder, whose rows the names typed select.
            auto *files = qobject_cast<QFileSystemModel *>(dialog.proxyModel()->sourceModel());
            ASSERT_NE(files, nullptr);
            // Typed names select rows, so typing waits until the model lists all three files.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return files->rowCount(files->index(folder.path())) == 3; }, 5000));
            auto *field = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            QTest::keyClicks(field, c.typed);
            // Qt's message is a modal box of its own, closed once read.
            QTimer poll;
            // The not-found box runs its own modal loop inside the Return key handling, so a 5 ms
            // timer is needed to read and close it from within that loop.
            QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    said = box->text();
                    box->reject();
                }
            });
            poll.start(5);
            QTest::keyClick(field, Qt::Key_Return);
            // When a name is not found, the chooser stays open; rejecting it ends the pick with an
            // empty list.
            if (dialog.isVisible()) dialog.reject();
        });
        const QStringList answered = test::awaitTask(
            picker.pickFiles(window.get(), u"Photos et vidéos"_s,
                             {{u"Photos et vidéos"_s, {u"jpg"_s, u"png"_s, u"mp4"_s}}}));
        QStringList expected;
        for (const QString &name : c.answered)
            expected << folder.filePath(name);
        EXPECT_EQ(answered, expected);
        if (c.notFound.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        } else {
            // Qt's message starts with the missing name followed by a newline.
            EXPECT_TRUE(said.startsWith(c.notFound + u"\n"_s)) << said.toStdString();
        }
    }
}

// The chooser speaks French whatever the system's language, and opens in the user's pictures for a
// picture, in the documents otherwise, never in the folder the program runs in.
TEST_F(QtFilePickerTest, OpensInTheUsersFoldersAndSpeaksFrench)
{
    // A subfolder and a file with a fixed modification time give the type and date columns known
    // values.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Vacances"_s));
    QFile photo(folder.filePath(u"affiche.png"_s));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("png");
    photo.flush();
    ASSERT_TRUE(photo.setFileTime(QDateTime(QDate(2026, 1, 15), QTime(9, 30)),
                                  QFileDevice::FileModificationTime));
    photo.close();

    // The folder expected at opening is the first existing one among the given location, the
    // documents folder and the home folder.
    const auto usersFolder = [](QStandardPaths::StandardLocation first) {
        for (const auto location :
             {first, QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
            const QString path = QStandardPaths::writableLocation(location);
            if (QFileInfo(path).isDir()) return QDir(path).absolutePath();
        }
        return QString();
    };
    whenOpen([&](QFileDialog &dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), usersFolder(QStandardPaths::PicturesLocation));
        EXPECT_NE(dialog.directory().absolutePath(), QDir::currentPath());
        dialog.setDirectory(folder.path());
        auto *columns = dialog.proxyModel();
        ASSERT_NE(columns, nullptr);
        auto *files = qobject_cast<QFileSystemModel *>(columns->sourceModel());
        ASSERT_NE(files, nullptr);
        const auto cell = [&](const QString &name, int column) {
            const QModelIndex index = files->index(folder.filePath(name), column);
            return columns->mapFromSource(index).data().toString();
        };
        // The type column is filled in after a delay, so the checks wait until it appears for
        // affiche.png.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cell(u"affiche.png"_s, 2).isEmpty(); }, 5000));
        EXPECT_EQ(cell(u"Vacances"_s, 2), u"Dossier"_s);
        EXPECT_EQ(cell(u"affiche.png"_s, 2), u"Fichier PNG"_s);
        // The date column uses French short month names.
        EXPECT_TRUE(cell(u"affiche.png"_s, 3).startsWith(u"15 janv. 2026"_s))
            << cell(u"affiche.png"_s, 3).toStdString();
        EXPECT_EQ(columns->headerData(3, Qt::Horizontal).toString(), u"Date de modification"_s);
        dialog.reject();
    });
    EXPECT_EQ(test::awaitTask(picker.pickImage(window.get())), std::nullopt);

    // A file pick that is not an image starts in the documents folder.
    whenOpen([&](QFileDialog &dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(),
                  usersFolder(QStandardPaths::DocumentsLocation));
        dialog.reject();
    });
    EXPECT_EQ(test::awaitTask(picker.pickFile(window.get(), u"Ouvrir"_s, {})), std::nullopt);
}

} // namespace
} // namespace vp
