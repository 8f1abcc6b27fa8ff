// Opening a programme of photos (75, then 300): the thumbnails of image items of 12-megapixel
// JPEG files drawn at 64 px, the first time (every file decoded) and the second time (from the
// cache), against a plain loop that decodes the same files scaled by QImageReader, the least any
// thumbnail list has to do. Then the same drawing through the reader the screens share, which
// decodes on its worker: the time the UI thread spends (and its longest single drawing), and the
// time until every thumbnail is there. A full decode followed by a scale, what a naive list would
// do, is timed on a few files for scale. Prints the times, the ratios and the peak memory.
//
// The files are hard links to one generated photo: each is opened and decoded as its own file,
// without filling the disk with hundreds of copies.
#include "process_memory.h"
#include "ui/items/item_thumbnail.h"
#include "ui/kit/thumbnail_cache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr int kNaiveFiles = 10;

// A photo-like picture: smooth gradients with fine detail, so the JPEG has a realistic size.
QImage photo()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = (x * 7919 + y * 104729) % 23;
            line[x] = qRgb((x / 16 + grain) % 256, (y / 12 + grain) % 256,
                           (int(127 + 120 * std::sin((x + y) / 200.0)) + grain) % 256);
        }
    }
    return image;
}

struct Pass
{
    double ms = 0;
    qint64 peakKiB = 0;
};

template <typename Work> Pass measure(Work work)
{
    vp::bench::resetPeakRss();
    QElapsedTimer timer;
    timer.start();
    work();
    Pass pass;
    pass.ms = timer.nsecsElapsed() / 1e6;
    pass.peakKiB = vp::bench::procStatusKiB("VmHWM:");
    return pass;
}

bool run(const QTemporaryDir &dir, const QString &original, int files)
{
    std::vector<vp::PlaylistItem> items;
    for (int i = 0; i < files; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo-%1-%2.jpg").arg(files).arg(i));
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(path).constData())) {
            std::fprintf(stderr, "could not link %s\n", qPrintable(path));
            return false;
        }
        vp::PlaylistItem item;
        item.type = vp::PlaylistItemType::image;
        item.localFilePath = path;
        items.push_back(item);
    }
    std::printf("%d files of %lld KiB, 4000 x 3000, drawn at %d px\n", files,
                QFileInfo(original).size() / 1024, kSide);

    const QDateTime now = QDateTime::currentDateTime();
    qint64 checksum = 0;

    // Warm the page cache so every pass reads the file from memory alike.
    for (const vp::PlaylistItem &item : items)
        checksum += QFile(*item.localFilePath).size();

    const Pass reference = measure([&] {
        for (const vp::PlaylistItem &item : items) {
            QImageReader reader(*item.localFilePath);
            const QSize size = reader.size();
            const double scale = double(kSide) / qMin(size.width(), size.height());
            reader.setScaledSize(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)));
            checksum += reader.read().width();
        }
    });

    vp::ThumbnailCache cache;
    const auto drawAll = [&] {
        for (const vp::PlaylistItem &item : items)
            checksum += vp::ItemThumbnail::render(item, kSide, false, now, cache).width();
    };
    const Pass first = measure(drawAll);
    const Pass second = measure(drawAll);

    const Pass naive = measure([&] {
        for (int i = 0; i < kNaiveFiles; ++i) {
            const QImage full(*items[i].localFilePath);
            checksum +=
                full.scaled(kSide, kSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                    .width();
        }
    });

    const auto perFile = [](const Pass &pass, int files) { return pass.ms / files; };
    std::printf("reference, QImageReader scaled decode: %8.1f ms (%.2f ms/file), peak %lld KiB\n",
                reference.ms, perFile(reference, files), reference.peakKiB);
    std::printf("thumbnails, first drawing:             %8.1f ms (%.2f ms/file), peak %lld KiB, "
                "%.2f x reference\n",
                first.ms, perFile(first, files), first.peakKiB, first.ms / reference.ms);
    std::printf("thumbnails, second drawing (cached):   %8.1f ms (%.3f ms/file), peak %lld KiB, "
                "%.3f x reference\n",
                second.ms, perFile(second, files), second.peakKiB, second.ms / reference.ms);
    std::printf("naive full decode then scale:          %8.1f ms (%.2f ms/file, %d files), peak "
                "%lld KiB\n",
                naive.ms, perFile(naive, kNaiveFiles), kNaiveFiles, naive.peakKiB);
    std::printf("decoded files: %d (checksum %lld)\n", cache.decodeCount(), checksum);

    // The screens' way: the drawing hands the decode to the worker and shows the placeholder.
    vp::PictureReader shared(64 * 1024 * 1024, vp::PictureReader::Decoding::worker);
    QSignalSpy ready(&shared, &vp::PictureReader::ready);
    double longestDrawMs = 0;
    QElapsedTimer wall;
    wall.start();
    const Pass ui = measure([&] {
        for (const vp::PlaylistItem &item : items) {
            QElapsedTimer one;
            one.start();
            checksum += vp::ItemThumbnail::render(item, kSide, false, now, shared).width();
            longestDrawMs = std::max(longestDrawMs, one.nsecsElapsed() / 1e6);
        }
    });
    while (ready.count() < files) {
        if (!ready.wait(60000)) {
            std::fprintf(stderr, "the worker did not finish\n");
            return false;
        }
    }
    const double allThereMs = wall.nsecsElapsed() / 1e6;
    std::printf("worker reader, UI thread:              %8.1f ms (%.3f ms/file, longest %.2f ms), "
                "%.3f x reference\n",
                ui.ms, perFile(ui, files), longestDrawMs, ui.ms / reference.ms);
    std::printf("worker reader, all thumbnails there:   %8.1f ms, %.2f x reference\n\n", allThereMs,
                allThereMs / reference.ms);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("photo.jpg"));
    if (!photo().save(original, "JPEG", 90)) {
        std::fprintf(stderr, "could not write the test photo\n");
        return 1;
    }
    for (const int files : {75, 300}) {
        if (!run(dir, original, files)) return 1;
    }
    return 0;
}
