// Opening the programmes tab on a large store: 1,000 programmes of 20 photos each (real JPEG
// files in the media folder, so the thumbnails decode pictures). The reference is
// LocalStore::loadPlaylists of the same store in the same run: the ratio is what sorting, the
// cards and their thumbnails cost over reading the programmes. Prints both times and the ratio.
#include "app_services.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "ui/editor/dialog_registry.h"
#include "ui/kit/screen_stack.h"
#include "ui/programmes/programmes_tab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kProgrammes = 1000;
constexpr int kItems = 20;
constexpr int kPhotos = 40;

QStringList writePhotos(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < kPhotos; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 9 % 360, 160, 200));
        QPainter painter(&image);
        painter.drawEllipse(100 + i, 80, 300, 300);
        painter.end();
        const QString path = folder + QStringLiteral("/photo-%1.jpg").arg(i);
        image.save(path, "JPG");
        paths << path;
    }
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::DialogRegistry dialogs;
    const QStringList photos = writePhotos(services->media.folderPath());
    const QDateTime now = services->clock->now();

    QList<vp::SavedPlaylist> programmes;
    for (int p = 0; p < kProgrammes; ++p) {
        vp::SavedPlaylist programme;
        programme.localId = QStringLiteral("programme-%1").arg(p);
        programme.name = QStringLiteral("Programme %1").arg(p);
        programme.updatedAt = now.addSecs(-p * 37 % 5000);
        for (int i = 0; i < kItems; ++i) {
            vp::PlaylistItem photo;
            photo.id = QStringLiteral("photo-%1-%2").arg(p).arg(i);
            photo.type = vp::PlaylistItemType::image;
            photo.durationSec = 5;
            photo.localFilePath = photos.at((p + i) % kPhotos);
            programme.items.append(photo);
        }
        programmes.append(programme);
    }
    vp::test::awaitTask(services->store.savePlaylists(programmes));

    QElapsedTimer timer;
    timer.start();
    const QList<vp::SavedPlaylist> read = vp::test::awaitTask(services->store.loadPlaylists());
    const double storeMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    QMainWindow window;
    window.resize(900, 800);
    auto *stack = new vp::ScreenStack;
    window.setCentralWidget(stack);
    window.show();

    timer.restart();
    auto *tab = new vp::ProgrammesTab(*services, dialogs);
    stack->push(tab);
    while (tab->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The first screenful drawn, as the user sees it.
    window.repaint();
    QCoreApplication::processEvents();
    const double tabMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    if (tab->programmes().size() != read.size()) {
        std::fprintf(stderr, "the tab shows %lld programmes, the store holds %lld\n",
                     static_cast<long long>(tab->programmes().size()),
                     static_cast<long long>(read.size()));
        return 1;
    }
    std::printf("store: %d programmes of %d photos\n", kProgrammes, kItems);
    std::printf("LocalStore::loadPlaylists:  %9.1f ms\n", storeMs);
    std::printf("programmes tab loaded:      %9.1f ms\n", tabMs);
    std::printf("ratio tab / store:          %9.1f\n", storeMs > 0 ? tabMs / storeMs : 0.0);
    return 0;
}
