// A 1 GiB picture picked in the photo row of the text slide dialog: the file chooser answers with
// it, and the row's picture copy puts it in the media folder while the dialog stays open. The
// reference is `cp` of the same file in the same run (and `cp` followed by `sync` of the copy,
// since the row's copy is flushed to the disk before it takes its name). Also shows what the user
// feels meanwhile: the longest pause of the event loop, seen by a 1 ms timer (the copy runs on a
// worker thread, so the dialog must stay responsive).
// Then a real photo of 24 megapixels picked the same way, whose thumbnail and preview are decoded
// on the UI thread: the pause it causes, and the decode of its thumbnail against the reference of
// reading the whole picture and scaling it down, in the same run.
#include "app_services.h"
#include "services/storage/scaled_picture.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/slides/text_item_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace vp;

namespace {

constexpr qint64 kPictureSize = 1024LL * 1024 * 1024;
constexpr int kRounds = 3;

void writePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::exit(1);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < kPictureSize; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 64)
            block[i] = char(written + i);
        if (file.write(block) != block.size()) std::exit(1);
    }
}

// A photo-like picture: gradients and fine detail, so the JPEG is as heavy as a camera's.
void writePhoto(const QString &path, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x ^ y) & 0xFF, (x * y >> 8) & 0xFF, ((x + y) >> 4) & 0xFF);
    }
    if (!photo.save(path, "JPEG", 90)) std::exit(1);
}

double timeProcess(const QString &program, const QStringList &arguments)
{
    QElapsedTimer clock;
    clock.start();
    if (QProcess::execute(program, arguments) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

struct Measure
{
    double seconds = 0;
    double longestPauseMs = 0;
    QString copy;
};

Measure copyOnce(AppServices &services, QWidget &window, const QString &picture)
{
    test::fakeFiles(services).answer(picture);
    std::optional<QCoro::Task<std::optional<PlaylistItem>>> shown;
    shown.emplace(TextItemDialog::show(&window, ItemDialogContext::from(services), std::nullopt));
    if (!QTest::qWaitFor([] { return qobject_cast<ItemDialog *>(OverlayDialog::topmost()); })) {
        std::fprintf(stderr, "the text slide dialog did not open\n");
        std::exit(1);
    }
    auto *dialog = qobject_cast<ItemDialog *>(OverlayDialog::topmost());
    auto *choose = dialog->findChild<QAbstractButton *>(QStringLiteral("choosePhotoButton"));
    auto *status = dialog->findChild<QLabel *>(QStringLiteral("photoStatus"));
    if (!choose || !status) std::exit(1);

    // The wait is an event loop of its own: a polling wait would sleep between turns and hide
    // or invent pauses.
    const auto copied = [&] {
        return dialog->copiesInFlight() == 0 &&
               status->text() == QStringLiteral("Photo de fond activée");
    };
    QEventLoop loop;
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
        if (copied()) loop.quit();
    });
    QTimer::singleShot(600000, &loop, [&loop] { loop.exit(1); });
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    choose->click();
    const bool done = loop.exec() == 0;
    Measure m;
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    ticker.stop();
    m.longestPauseMs = longest;
    if (!done) {
        std::fprintf(stderr, "the photo row did not show the copy\n");
        std::exit(1);
    }
    const QStringList made = QDir(services.media.folderPath()).entryList(QDir::Files);
    m.copy = made.isEmpty() ? QString() : QDir(services.media.folderPath()).filePath(made.first());

    dialog->reject();
    (void)QTest::qWaitFor([] { return OverlayDialog::topmost() == nullptr; });
    shown.reset();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const QDir dir(work.path());
    const QString picture = dir.filePath(QStringLiteral("PHOTO.JPG"));
    const QString cpTarget = dir.filePath(QStringLiteral("cp.jpg"));
    writePicture(picture);
    std::printf("picture: %.0f MiB\n", double(kPictureSize) / 1048576.0);

    std::unique_ptr<AppServices> services = test::fakeServices();
    QWidget window;
    window.resize(800, 700);
    window.show();

    double cpBest = 1e9, cpSyncBest = 1e9, rowBest = 1e9, pause = 0;
    for (int round = 0; round < kRounds; ++round) {
        cpBest = std::min(cpBest, timeProcess(QStringLiteral("cp"), {picture, cpTarget}));
        QFile::remove(cpTarget);
        const double cpAgain = timeProcess(QStringLiteral("cp"), {picture, cpTarget});
        cpSyncBest =
            std::min(cpSyncBest, cpAgain + timeProcess(QStringLiteral("sync"), {cpTarget}));
        QFile::remove(cpTarget);

        const Measure row = copyOnce(*services, window, picture);
        if (QFileInfo(row.copy).size() != kPictureSize) {
            std::fprintf(stderr, "the copy holds %lld bytes\n",
                         static_cast<long long>(QFileInfo(row.copy).size()));
            return 1;
        }
        rowBest = std::min(rowBest, row.seconds);
        pause = std::max(pause, row.longestPauseMs);
        QDir(services->media.folderPath()).removeRecursively();
    }

    std::printf("cp of the picture:          %6.2f s\n", cpBest);
    std::printf("cp of the picture + sync:   %6.2f s\n", cpSyncBest);
    std::printf("photo row's picture copy:   %6.2f s  (x%.2f cp, x%.2f cp+sync)\n", rowBest,
                rowBest / cpBest, rowBest / cpSyncBest);
    std::printf("longest event-loop pause:   %.1f ms (1 ms timer)\n", pause);
    QFile::remove(picture);

    // 24 megapixels: a camera's photo, and still under the decoder's limit for a whole picture
    // (128 MiB), so that the reference can read it.
    const QSize photoSize(6000, 4000);
    const QString photo = dir.filePath(QStringLiteral("photo-24mp.jpg"));
    writePhoto(photo, photoSize);
    double photoRowBest = 1e9, photoPause = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Measure row = copyOnce(*services, window, photo);
        if (QFileInfo(row.copy).size() != QFileInfo(photo).size()) {
            std::fprintf(stderr, "the photo's copy differs\n");
            return 1;
        }
        photoRowBest = std::min(photoRowBest, row.seconds);
        photoPause = std::max(photoPause, row.longestPauseMs);
        QDir(services->media.folderPath()).removeRecursively();
    }

    // The thumbnail of the row: the whole picture read then scaled, against the decoder scaling
    // while it reads.
    const QSize thumbnail(56, 56);
    double wholeBest = 1e9, scaledBest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        QImageReader reader(photo);
        reader.setAutoTransform(true);
        const QImage whole = reader.read().scaled(thumbnail, Qt::KeepAspectRatioByExpanding,
                                                  Qt::SmoothTransformation);
        wholeBest = std::min(wholeBest, double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        const QImage scaled = scaledPicture(photo, thumbnail, PictureFit::cover);
        scaledBest = std::min(scaledBest, double(clock.nsecsElapsed()) / 1e6);
        if (whole.isNull() || scaled.isNull()) {
            std::fprintf(stderr, "the photo could not be read\n");
            return 1;
        }
    }

    std::printf("photo: %dx%d JPEG, %.1f MiB\n", photoSize.width(), photoSize.height(),
                double(QFileInfo(photo).size()) / 1048576.0);
    std::printf("photo row's pick to shown:  %6.2f s\n", photoRowBest);
    std::printf("longest event-loop pause:   %.1f ms (1 ms timer)\n", photoPause);
    std::printf("thumbnail, whole read:      %7.1f ms\n", wholeBest);
    std::printf("thumbnail, scaled read:     %7.1f ms  (x%.3f whole read)\n", scaledBest,
                scaledBest / wholeBest);
    return 0;
}
