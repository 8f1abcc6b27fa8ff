// A large legal board (5,000 documents in 60 rubrics): reading it out of its item, writing the
// players' form, the display order of the rubrics and the expired documents, against
// nlohmann::ordered_json parsing and writing the same text in the same run. Reading and writing
// a board should stay within a small factor of the JSON work itself.
//
// Then the editor of a board whose rubrics have a picture of 5600 x 5600 pixels, with a logo and
// a background as large, and boards of as many rubrics as the editor opens, flat or in parent
// loops: the longest pause of the event loop (the largest gap of a 5 ms timer) while the editor
// opens and while "Documents" and "Mise en page" are shown. Boards of 1,000 and 10,000 rubrics,
// flat or in loops, are refused: the longest pause until the refusal is shown. Each against a
// plain list of as many labels built once, measured the same way in the same run. The pauses
// should stay under 100 ms. The boards of 100 rubrics are also opened against an empty board, in
// the same run: the longest pause, the first frame and the widgets made, and the longest pause
// of a change of one rubric.
//
// Then "Modifier" on a programme holding a board of 5,000 and of 20,000 documents, as the
// programmes tab does it (the programme read from the store on its worker, its editor pushed):
// the longest pause, against the same programme with an empty board. The pencil of the tile of a
// board of 20,000 documents in the programme's editor, opened afresh each round: the longest
// pause until the board's editor is shown and the screen is still, against the same with an
// empty board. "Enregistrer" in the editor of a board of 10,000 documents and of one of 100
// rubrics x 1,000 documents, up to the item given and up to the item handed back and in the
// programme's editor: the longest pause until the screen is still, the time until the item is
// there and the peak of memory, against the item written straight from the same board on this
// thread.
//
// Last, the send to a player (a loopback sink in a thread of its own) of a programme holding a
// board of 10,000 documents, held by the screen, and of a stored one of 100 rubrics x 1,000
// documents, read from the store as the programmes tab sends it: the longest pause until the
// screen is still, the pauses over 50 ms and the time until the player answered, against the
// same manifest and files posted the plain Qt way (one multipart body read on a worker thread,
// posted by a QNetworkAccessManager) to the same sink in the same run.
//
// Every figure is the worst and the best of its runs: a goal of no pause over 100 ms is judged by
// the worst.
//
//     bench_legal_board [--editor] [--modifier] [--pencil] [--save] [--send]   (those parts alone)
#include "app_services.h"
#include "best_of.h"
#include "large_legal_board.h"
#include "legal_editor_opening.h"
#include "loop_pause.h"
#include "models/legal/legal_board_config.h"
#include "offscreen.h"
#include "process_memory.h"
#include "services/players/device_api.h"
#include "services/players/manifest_builder.h"
#include "services/players/send_manifest.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/editor/item_dispatch.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/picture_reader.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/legal_board/legal_documents_tab.h"
#include "ui/legal_board/legal_layout_tab.h"
#include "ui/sending/programme_send.h"
#include "ui/shell/dialog_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QImage>
#include <QLinearGradient>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr int kRepeats = 7;

using vp::bench::Rounds;

// kRepeats timed runs, in milliseconds.
Rounds timedRounds(const std::function<void()> &run)
{
    const Rounds ns = vp::bench::timedRoundsNs(kRepeats, run);
    return {ns.best / 1e6, ns.worst / 1e6};
}

std::size_t sink = 0;

// The largest gap between two ticks of a 5 ms timer while `action` runs and for `settleMs`
// after, in milliseconds: how long the window stood still.
double longestPause(const std::function<void()> &action, int settleMs)
{
    QEventLoop loop;
    vp::bench::LoopPause pause;
    QTimer::singleShot(0, &loop, [&] {
        action();
        QTimer::singleShot(settleMs, &loop, [&loop] { loop.quit(); });
    });
    pause.start();
    loop.exec();
    return pause.stop();
}

// A few runs of `measure`: the worst is what a goal is judged by, the best is printed beside it.
Rounds runsOf(int runs, const std::function<double()> &measure)
{
    return vp::bench::roundsOf(runs, measure);
}

// A picture of `width` x `height` pixels in `dir`, as a camera or a scanner would give.
QString writeLargePicture(const QTemporaryDir &dir, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0x2C, 0x5D, 0x8A));
    gradient.setColorAt(1, QColor(0xE5, 0x8A, 0x2A));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) std::exit(1);
    return path;
}

// Each run decodes the pictures again.
void forgetPictures()
{
    vp::PictureReader::shared().waitForWorker();
    QCoreApplication::processEvents();
    vp::PictureReader::shared().clear();
}

// The editor's pauses, opening and on the tabs that draw the board's lists and pictures, against
// the same for a plain list of `labels` labels.
struct EditorPauses
{
    Rounds opening;
    Rounds documents;
    Rounds layout;
    Rounds reference;
};

constexpr int kRuns = 3;
// The rounds of the pauses of the programme editor's road to a board: its pencil and its save.
constexpr int kPauseRounds = 8;
constexpr int kSettleMs = 1500;

// The reference: a plain list of `labels` labels built at once over `window`, the worst of the
// runs as for the editor.
Rounds labelListPause(QWidget &window, int labels)
{
    return runsOf(kRuns, [&] { return vp::bench::plainListPause(&window, labels); });
}

EditorPauses editorPauses(vp::AppServices &services, const vp::PlaylistItem &item, int labels)
{
    EditorPauses pauses;
    vp::bench::HomeWindow window;
    std::optional<vp::bench::LegalEditorOpening> opened;
    // Shared, not copied: the copy the editor gets is measured with its opening.
    const QList<vp::PlaylistItem> items{item};
    pauses.opening = runsOf(kRuns, [&] {
        opened.reset();
        forgetPictures();
        vp::bench::LoopPause pause;
        pause.start();
        opened.emplace(window, services, items, 0, kSettleMs);
        return pause.stop();
    });
    vp::LegalBoardEditorScreen *editor = opened->editor();
    // Every rubric unfolded, as a user looking through the board leaves them.
    editor->change([editor] {
        for (const vp::LegalRubric &rubric : editor->board().rubrics)
            editor->viewState().expandedRubrics.insert(rubric.id);
    });
    const auto tabPause = [&](QWidget *tab) {
        return runsOf(kRuns, [&] {
            forgetPictures();
            editor->tabs()->setCurrentIndex(0);
            QCoreApplication::processEvents();
            return longestPause([&] { editor->tabs()->setCurrentWidget(tab); }, kSettleMs);
        });
    };
    pauses.documents = tabPause(editor->findChild<vp::LegalDocumentsTab *>());
    pauses.layout = tabPause(editor->findChild<vp::LegalLayoutTab *>());
    opened.reset();
    pauses.reference = labelListPause(window.window, labels);
    vp::PictureReader::shared().waitForWorker();
    return pauses;
}

// A board of `count` rubrics, each the parent of the next and the last of the first when
// `looped`, with a document in each.
vp::LegalBoardConfig rubricBoard(int count, bool looped)
{
    vp::LegalBoardConfig board;
    for (int i = 0; i < count; ++i) {
        vp::LegalRubric rubric;
        rubric.id = QStringLiteral("r%1").arg(i);
        rubric.name = QStringLiteral("Rubrique %1").arg(i);
        if (looped) rubric.parentId = QStringLiteral("r%1").arg((i + 1) % count);
        board.rubrics.append(rubric);
        vp::LegalDocument document;
        document.id = QStringLiteral("d%1").arg(i);
        document.rubricId = rubric.id;
        document.title = QStringLiteral("Arrêté n° %1").arg(i);
        document.publishedAt = QDateTime(QDate(2026, 1, 5), QTime(9, 30));
        document.fileName = QStringLiteral("d%1.pdf").arg(i);
        document.kind = QStringLiteral("pdf");
        board.documents.append(document);
    }
    return board;
}

// The longest pause from the opening asked to the refusal shown ("Affichage légal trop grand"),
// the alert then closed.
Rounds refusalPause(vp::AppServices &services, const vp::PlaylistItem &item)
{
    vp::bench::HomeWindow window;
    QWidget *home = window.home;
    vp::DialogRegistry dialogs;
    vp::LegalBoardEditorScreen::serve(dialogs, services);
    const QList<vp::PlaylistItem> items{item};
    return runsOf(kRuns, [&] {
        std::optional<QCoro::Task<std::optional<vp::PlaylistItem>>> opening;
        vp::bench::LoopPause pause;
        pause.start();
        QTimer::singleShot(0, home, [&] {
            opening.emplace(vp::ItemDispatch::editCopyOf(home, dialogs, items, 0));
        });
        if (!vp::bench::turnUntil([] { return vp::OverlayDialog::topmost() != nullptr; }, 600000)) {
            std::fprintf(stderr, "the board was not refused\n");
            std::exit(1);
        }
        const double longest = pause.stop();
        vp::OverlayDialog::topmost()->reject();
        vp::bench::turnUntil([] { return false; }, 0, 50);
        return longest;
    });
}

void printPauses(const char *what, const EditorPauses &p)
{
    std::printf(
        "%s: longest pause, worst (best) of %d runs: opening %.1f (%.1f) ms, on "
        "\"Documents\" %.1f (%.1f) ms, on \"Mise en page\" %.1f (%.1f) ms; reference (plain "
        "list of as many labels) %.1f (%.1f) ms; ratios of the worst %.2f, %.2f, %.2f\n",
        what, kRuns, p.opening.worst, p.opening.best, p.documents.worst, p.documents.best,
        p.layout.worst, p.layout.best, p.reference.worst, p.reference.best,
        p.opening.worst / p.reference.worst, p.documents.worst / p.reference.worst,
        p.layout.worst / p.reference.worst);
}

// The editor opened on a board over a window: the longest pause, the first frame drawn and the
// widgets made; then the longest pause of a change of the board's first rubric, drawn, with the
// "Rubriques" page shown.
struct Opening
{
    Rounds pause;
    Rounds firstFrame;
    int widgets = 0;
    Rounds change;
};

// Notes the time of the first paint of a legal board editor, watching the whole application.
class FirstPaint : public QObject
{
  public:
    explicit FirstPaint(const QElapsedTimer &since) : m_since(since)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    double at = -1;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0 &&
            qobject_cast<vp::LegalBoardEditorScreen *>(watched))
            at = double(m_since.nsecsElapsed()) / 1e6;
        return false;
    }

  private:
    const QElapsedTimer &m_since;
};

Opening opening(vp::AppServices &services, const vp::PlaylistItem &item)
{
    Opening figures;
    vp::bench::HomeWindow window;
    const QList<vp::PlaylistItem> items{item};
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer since;
        std::optional<vp::bench::LegalEditorOpening> opened;
        vp::bench::LoopPause pause;
        {
            FirstPaint paint(since);
            pause.start();
            since.start();
            opened.emplace(window, services, items, 0, 500);
            figures.pause.add(pause.stop());
            figures.firstFrame.add(paint.at);
        }
        vp::LegalBoardEditorScreen *editor = opened->editor();
        figures.widgets = int(editor->findChildren<QWidget *>().size());
        int round = 0;
        figures.change.add(longestPause(
            [&] {
                editor->change([&] {
                    if (editor->board().rubrics.isEmpty()) return;
                    editor->board().rubrics.first().name = QString::number(++round);
                });
            },
            200));
    }
    return figures;
}

// The editor opened on `item` against an empty board, measured the same way in the same run.
void printOpening(const char *what, vp::AppServices &services, const vp::PlaylistItem &item,
                  const vp::PlaylistItem &empty)
{
    const Opening board = opening(services, item);
    const Opening reference = opening(services, empty);
    std::printf("%s, opened on \"Rubriques\", worst (best) of %d runs: longest pause %.1f (%.1f) "
                "ms, first frame %.1f (%.1f) ms, %d widgets; a change of a rubric: longest pause "
                "%.1f (%.1f) ms; reference (empty board) %.1f (%.1f) ms, %.1f (%.1f) ms, %d "
                "widgets, change %.1f (%.1f) ms; ratios of the worst %.2f, %.2f, %.2f\n",
                what, kRuns, board.pause.worst, board.pause.best, board.firstFrame.worst,
                board.firstFrame.best, board.widgets, board.change.worst, board.change.best,
                reference.pause.worst, reference.pause.best, reference.firstFrame.worst,
                reference.firstFrame.best, reference.widgets, reference.change.worst,
                reference.change.best, board.pause.worst / reference.pause.worst,
                board.firstFrame.worst / reference.firstFrame.worst,
                board.change.worst / reference.change.worst);
}

void editorBenchmarks(vp::AppServices &services)
{
    QTemporaryDir dir;
    const QString icon = writeLargePicture(dir, QStringLiteral("legal_icon_large.png"), 5600, 5600);
    const QString logo = writeLargePicture(dir, QStringLiteral("legal_logo_large.png"), 6000, 4000);
    const QString background =
        writeLargePicture(dir, QStringLiteral("legal_background_large.png"), 7680, 4320);

    vp::LegalBoardConfig pictured = vp::LegalBoardConfig::withDefaults();
    pictured.files.append({QStringLiteral("legal_icon_large.png"), icon});
    pictured.files.append({QStringLiteral("legal_logo_large.png"), logo});
    pictured.files.append({QStringLiteral("legal_background_large.png"), background});
    pictured.logoFileName = QStringLiteral("legal_logo_large.png");
    pictured.backgroundFileName = QStringLiteral("legal_background_large.png");
    for (vp::LegalRubric &rubric : pictured.rubrics)
        rubric.iconFileName = QStringLiteral("legal_icon_large.png");
    for (int d = 0; d < 20; ++d) {
        vp::LegalDocument document;
        document.id = QStringLiteral("d%1").arg(d);
        document.rubricId = pictured.rubrics.at(d % pictured.rubrics.size()).id;
        document.title = QStringLiteral("Arrêté n° %1").arg(d);
        document.publishedAt = QDateTime(QDate(2026, 1, 5), QTime(9, 30));
        document.fileName = QStringLiteral("d%1.pdf").arg(d);
        document.kind = QStringLiteral("pdf");
        pictured.documents.append(document);
    }
    const auto itemOf = [](const vp::LegalBoardConfig &board) {
        return board.toItem(QStringLiteral("board"), QStringLiteral("KEY"));
    };
    const int picturedLines = int(pictured.rubrics.size() + pictured.documents.size());
    printPauses("editor, 6 rubrics with a picture of 5600 x 5600, a logo of 6000 x 4000, a "
                "background of 7680 x 4320, 20 documents",
                editorPauses(services, itemOf(pictured), picturedLines));

    for (const bool looped : {false, true}) {
        const char *how = looped ? " in one parent loop" : " on the home page";
        const int count = vp::kLegalMaxRubrics;
        const std::string what =
            std::to_string(count) + " rubrics (the most that opens)" + how + ", one document each";
        printPauses(what.c_str(),
                    editorPauses(services, itemOf(rubricBoard(count, looped)), 2 * count));
        printOpening(what.c_str(), services, itemOf(rubricBoard(count, looped)),
                     itemOf(vp::LegalBoardConfig()));
        // Larger boards are refused: the refusal must come as soon.
        for (const int refused : {1000, 10000}) {
            QMainWindow window;
            window.resize(1280, 720);
            window.show();
            const Rounds reference = labelListPause(window, 2 * refused);
            const Rounds pause = refusalPause(services, itemOf(rubricBoard(refused, looped)));
            std::printf("%d rubrics%s, one document each, refused: longest pause, worst (best) "
                        "%.1f (%.1f) ms; reference (plain list of as many labels) %.1f (%.1f) ms; "
                        "ratio of the worst %.3f\n",
                        refused, how, pause.worst, pause.best, reference.worst, reference.best,
                        pause.worst / reference.worst);
        }
    }
}

// A board of `rubrics` rubrics of `perRubric` documents each.
vp::LegalBoardConfig wideBoard(int rubrics, int perRubric)
{
    vp::LegalBoardConfig board = vp::bench::largeLegalBoard(0);
    board.rubrics.clear();
    for (int r = 0; r < rubrics; ++r) {
        vp::LegalRubric rubric;
        rubric.id = QStringLiteral("rubric-%1").arg(r);
        rubric.name = QStringLiteral("Rubrique %1").arg(r);
        rubric.picto = QStringLiteral("maison");
        board.rubrics.append(rubric);
    }
    vp::bench::addLegalDocuments(board, rubrics * perRubric);
    return board;
}

// ---- Sending a board to a player.

constexpr int kSentDocuments = 10'000;

// A player on loopback that reads each request's body, throws it away and answers
// {"status":"ok"}: in a thread of its own, so that its reading counts for neither side.
class SinkThread : public QThread
{
  public:
    ~SinkThread() override
    {
        quit();
        wait();
    }

    quint16 listen()
    {
        start();
        m_ready.acquire();
        return m_port;
    }

  protected:
    void run() override
    {
        QTcpServer server;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        m_ready.release();
        exec();
    }

  private:
    static void serve(QTcpSocket *socket)
    {
        auto head = std::make_shared<QByteArray>();
        // Body bytes still to come; -1 until the head is read.
        auto left = std::make_shared<qint64>(-1);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, head, left] {
            if (*left < 0) {
                *head += socket->readAll();
                const qsizetype end = head->indexOf("\r\n\r\n");
                if (end < 0) return;
                const QByteArray lower = head->left(end).toLower();
                const qsizetype at = lower.indexOf("content-length:");
                const qsizetype lineEnd = lower.indexOf('\r', at);
                *left = at < 0 ? 0 : lower.mid(at + 15, lineEnd - at - 15).trimmed().toLongLong();
                *left -= head->size() - (end + 4);
            } else {
                *left -= socket->readAll().size();
            }
            if (*left > 0) return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                          "Content-Length: 15\r\nConnection: close\r\n\r\n{\"status\":\"ok\"}");
            socket->disconnectFromHost();
            *left = std::numeric_limits<qint64>::max();
        });
    }

    QSemaphore m_ready;
    quint16 m_port = 0;
};

// What one send took: its longest pause until the screen was still, how many pauses passed
// 50 ms, and the time until the player answered, in ms.
struct SendFigures
{
    double pause = 0;
    int longPauses = 0;
    double total = 0;
};

// The pauses from the call of `start` until `done` holds and the screen is still, and the time
// until `done` held.
SendFigures sendFigures(const std::function<void()> &start, const std::function<bool()> &done)
{
    vp::bench::LoopPause pause;
    QElapsedTimer timer;
    pause.start();
    timer.start();
    QTimer::singleShot(0, [&] { start(); });
    if (!vp::bench::turnUntil(done, 600000, 0)) {
        std::fprintf(stderr, "the send did not end\n");
        std::exit(1);
    }
    const double total = double(timer.nsecsElapsed()) / 1e6;
    vp::bench::turnUntilStill();
    const double longest = pause.stop();
    return {longest, pause.longPauses(), total};
}

// A programme of `board` with every file written in `dir`, `fileBytes` each, as an import
// leaves them.
vp::SavedPlaylist sentProgramme(const QTemporaryDir &dir, vp::LegalBoardConfig board, int fileBytes)
{
    const QByteArray content(fileBytes, 'p');
    for (auto &[name, path] : board.files) {
        path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    }
    vp::SavedPlaylist programme;
    programme.localId = QStringLiteral("programme-legal");
    programme.name = QStringLiteral("Affichage légal");
    programme.items.append(board.toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    return programme;
}

// Ours: the programme sent from a shown screen on the one road of every send (face question,
// progress, manifest built and posted, record in the store). `stored`: as the programmes tab
// sends a stored programme, read whole from the store on its worker first, the screen holding
// nothing of it; else as the programme's editor sends the programme it holds.
SendFigures oursSend(vp::AppServices &services, const vp::SavedPlaylist &programme, quint16 port,
                     bool stored = false)
{
    QMainWindow window;
    window.resize(900, 700);
    auto *screen = new QWidget;
    window.setCentralWidget(screen);
    window.show();
    vp::DeviceApi api;
    vp::Device device;
    device.id = QStringLiteral("sink");
    device.name = QStringLiteral("Accueil");
    device.ip = QStringLiteral("127.0.0.1");
    device.port = port;
    bool ended = false;
    std::optional<QCoro::Task<>> running;
    auto send = [&]() -> QCoro::Task<> {
        std::optional<vp::SavedPlaylist> sent = programme;
        if (stored) {
            QCoro::Task<std::optional<vp::SavedPlaylist>> reading =
                services.store.readPlaylist(programme.localId);
            sent = co_await std::move(reading);
        }
        QCoro::Task<vp::ProgrammeSendResult> sending =
            vp::sendProgramme(screen, api, services, std::move(*sent), device);
        const vp::ProgrammeSendResult result = co_await std::move(sending);
        if (result.outcome != vp::SendOutcome::sent) {
            std::fprintf(stderr, "the send did not go through\n");
            std::exit(1);
        }
        ended = true;
    };
    return sendFigures([&] { running.emplace(send()); }, [&] { return ended; });
}

// The reference: the same manifest and files posted the plain Qt way to the same player, as one
// multipart body read from the files on a worker thread (so that the window goes on meanwhile)
// and posted by a QNetworkAccessManager. A QHttpMultiPart of as many QFiles would be no
// reference: Qt reads it part by part, and takes tens of seconds over 10,000 of them.
SendFigures plainSend(const vp::SendManifest &built, quint16 port)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply *reply = nullptr;
    const QByteArray boundary = "plainReferenceBoundary0123456789";
    const auto start = [&] {
        auto *watcher = new QFutureWatcher<QByteArray>(&manager);
        QObject::connect(watcher, &QFutureWatcher<QByteArray>::finished, &manager, [&, watcher] {
            QUrl url;
            url.setScheme(QStringLiteral("http"));
            url.setHost(QStringLiteral("127.0.0.1"));
            url.setPort(port);
            url.setPath(QStringLiteral("/playlist"));
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArray("multipart/form-data; boundary=") + boundary);
            reply = manager.post(request, watcher->result());
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run([&built, boundary] {
            QByteArray body;
            const auto part = [&](const QString &name, const QByteArray &type,
                                  const QByteArray &content) {
                body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                        name.toUtf8() + "\"; filename=\"" + name.toUtf8() +
                        "\"\r\nContent-Type: " + type + "\r\n\r\n" + content + "\r\n";
            };
            part(QStringLiteral("manifest.json"), "application/json; charset=utf-8",
                 QByteArray::fromStdString(built.manifest.dump()));
            for (const vp::PlaylistUploadFile &upload : built.uploads) {
                QFile file(upload.localPath);
                if (!file.open(QIODevice::ReadOnly)) std::exit(1);
                part(upload.remoteName, vp::DeviceApi::guessContentType(upload.remoteName).toUtf8(),
                     file.readAll());
            }
            body += "--" + boundary + "--\r\n";
            return body;
        }));
    };
    const SendFigures figures =
        sendFigures(start, [&] { return reply != nullptr && reply->isFinished(); });
    if (reply->error() != QNetworkReply::NoError) {
        std::fprintf(stderr, "plain send failed\n");
        std::exit(1);
    }
    delete reply;
    return figures;
}

void sendBenchmarks()
{
    QTemporaryDir dir;
    // The send records itself in the store: in an SQLite database, as the program's, whose
    // writes go to a worker thread.
    const std::unique_ptr<vp::AppServices> held = vp::test::fakeServices(
        {.preferencesFile = dir.filePath(QStringLiteral("preferences.sqlite"))});
    vp::AppServices &services = *held;
    SinkThread sink;
    const quint16 port = sink.listen();
    struct Case
    {
        const char *what;
        vp::LegalBoardConfig board;
        int fileBytes;
        // Sent as the programmes tab sends it, read from the store.
        bool stored;
    };
    const Case cases[] = {
        {"a board of 10,000 documents in 60 rubrics, held by the screen",
         vp::bench::largeLegalBoard(kSentDocuments), 4096, false},
        {"a stored board of 100 rubrics x 1,000 documents", wideBoard(100, 1'000), 1024, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir files;
        const vp::SavedPlaylist programme = sentProgramme(files, c.board, c.fileBytes);
        if (c.stored) vp::test::awaitTask(services.store.upsertPlaylist(programme));
        const vp::SendManifest built = vp::SendManifest::fromProgramme(
            vp::ManifestBuilder::build(programme, *services.clock), services.apiKeys);
        Rounds oursPause, oursLong, oursTotal, plainPause, plainLong, plainTotal;
        // Alternated.
        for (int run = 0; run < kRuns; ++run) {
            const SendFigures o = oursSend(services, programme, port, c.stored);
            const SendFigures p = plainSend(built, port);
            oursPause.add(o.pause);
            oursLong.add(o.longPauses);
            oursTotal.add(o.total);
            plainPause.add(p.pause);
            plainLong.add(p.longPauses);
            plainTotal.add(p.total);
        }
        std::printf(
            "send of %s (%d files), worst (best) of %d runs: longest pause until the screen is "
            "still %.1f (%.1f) ms, %.0f (%.0f) pauses over 50 ms, answered after %.1f (%.1f) "
            "ms; "
            "reference (one multipart body read on a worker, posted by QNetworkAccessManager) "
            "%.1f (%.1f) ms, %.0f (%.0f) pauses over 50 ms, answered after %.1f (%.1f) ms; "
            "ratios of the worst %.2f, %.2f\n",
            c.what, int(built.uploads.size()), kRuns, oursPause.worst, oursPause.best,
            oursLong.worst, oursLong.best, oursTotal.worst, oursTotal.best, plainPause.worst,
            plainPause.best, plainLong.worst, plainLong.best, plainTotal.worst, plainTotal.best,
            oursPause.worst / plainPause.worst, oursTotal.worst / plainTotal.worst);
    }
}

// ---- "Modifier" on a programme holding a large board, and "Enregistrer" in its editor.

// A programme of a board and two photos, as the store keeps it.
vp::SavedPlaylist boardProgramme(const vp::LegalBoardConfig &board)
{
    vp::SavedPlaylist programme;
    programme.localId = QStringLiteral("programme-board");
    programme.name = QStringLiteral("Mairie");
    for (int i = 0; i < 2; ++i) {
        vp::PlaylistItem photo;
        photo.id = QStringLiteral("photo-%1").arg(i);
        photo.type = vp::PlaylistItemType::image;
        photo.rawType = QStringLiteral("image");
        photo.fileName = QStringLiteral("photo-%1.jpg").arg(i);
        programme.items.append(photo);
    }
    programme.items.append(board.toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    return programme;
}

// "Modifier" as the programmes tab does it: the programme read whole from the store on its
// worker, then its editor pushed over the window's screen. The longest pause of the event loop
// from the click until 100 ms after the editor is on screen.
Rounds modifierPauses(vp::AppServices &services, const vp::SavedPlaylist &programme)
{
    vp::test::awaitTask(services.store.upsertPlaylist(programme));
    vp::DialogRegistry dialogs;
    vp::PlaylistEditorScreen::serve(dialogs, services);
    return runsOf(kRuns, [&] {
        vp::bench::HomeWindow window;
        QWidget *home = window.home;
        std::optional<QCoro::Task<>> opening;
        // Named tasks, as the program's awaits are written.
        const auto open = [&]() -> QCoro::Task<> {
            QCoro::Task<std::optional<vp::SavedPlaylist>> reading =
                services.store.readPlaylist(programme.localId);
            std::optional<vp::SavedPlaylist> whole = co_await std::move(reading);
            QCoro::Task<bool> shown =
                dialogs.programmeEditor(home, &dialogs, std::move(whole), std::nullopt);
            co_await std::move(shown);
        };
        vp::bench::LoopPause pause;
        pause.start();
        QTimer::singleShot(0, home, [&] { opening.emplace(open()); });
        vp::PlaylistEditorScreen *editor = nullptr;
        if (!vp::bench::turnUntil(
                [&] { return (editor = window.stack->findChild<vp::PlaylistEditorScreen *>()); },
                600000)) {
            std::fprintf(stderr, "the programme editor did not open\n");
            std::exit(1);
        }
        const double longest = pause.stop();
        window.stack->pop(editor);
        vp::bench::turnUntil([&] { return opening->isReady(); }, 10000, 0);
        return longest;
    });
}

void modifierBenchmarks(const QTemporaryDir &dir)
{
    const std::unique_ptr<vp::AppServices> held = vp::test::fakeServices(
        {.preferencesFile = dir.filePath(QStringLiteral("modifier.sqlite"))});
    vp::AppServices &services = *held;
    const Rounds reference =
        modifierPauses(services, boardProgramme(vp::LegalBoardConfig::withDefaults()));
    for (const int documents : {5'000, 20'000}) {
        const Rounds pause =
            modifierPauses(services, boardProgramme(vp::bench::largeLegalBoard(documents)));
        std::printf("\"Modifier\" on a programme holding a board of %d documents: longest pause, "
                    "worst (best) of %d runs, %.1f (%.1f) ms; reference (the same programme, its "
                    "board empty) %.1f (%.1f) ms; ratio of the worst %.2f\n",
                    documents, kRuns, pause.worst, pause.best, reference.worst, reference.best,
                    pause.worst / reference.worst);
    }
}

// "Enregistrer" in the editor of `board`, opened as the program opens it: the longest pause of
// the event loop and the time from the click until the editor gave the saved item, and the peak
// of the process's memory over what it held before the click.
struct SaveFigures
{
    Rounds pause;
    Rounds time;
    Rounds peakMiB;
};

// Clicks "Enregistrer" in `editor` and turns the loop until `done` holds, then until the screen
// is still: adds the longest pause, the time until `done` held and the peak of memory over what the
// process held before the click to `figures`.
void measureSave(vp::LegalBoardEditorScreen *editor, const std::function<bool()> &done,
                 SaveFigures &figures)
{
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    vp::bench::resetPeakRss();
    vp::bench::LoopPause pause;
    QElapsedTimer timer;
    pause.start();
    timer.start();
    QTimer::singleShot(0, editor, [editor] {
        editor->findChild<QPushButton *>(QStringLiteral("legalSave"))->click();
    });
    double ms = 0;
    if (!vp::bench::turnUntil(
            [&] {
                const bool ready = done();
                if (ready && ms == 0) ms = double(timer.nsecsElapsed()) / 1e6;
                return ready;
            },
            600000, 0)) {
        std::fprintf(stderr, "the board was not saved\n");
        std::exit(1);
    }
    vp::bench::turnUntilStill();
    figures.pause.add(pause.stop());
    figures.time.add(ms);
    figures.peakMiB.add(double(vp::bench::procStatusKiB("VmHWM:") - before) / 1024.0);
}

SaveFigures saveFigures(vp::AppServices &services, const vp::LegalBoardConfig &board)
{
    SaveFigures figures;
    const QList<vp::PlaylistItem> items{
        board.toItem(QStringLiteral("board"), QStringLiteral("KEY"))};
    for (int run = 0; run < kPauseRounds; ++run) {
        vp::bench::HomeWindow window;
        const vp::bench::LegalEditorOpening opened(window, services, items, 0, 300);
        measureSave(
            opened.editor(), [&] { return opened.ended(); }, figures);
        vp::bench::turnUntil([] { return false; }, 0, 50);
    }
    return figures;
}

// The editor of `programme` opened over a window's home screen as the programmes tab opens it,
// and the pencil of its board's tile; closed with nothing saved when it goes.
class ProgrammeEditorOpened
{
  public:
    ProgrammeEditorOpened(vp::bench::HomeWindow &window, vp::DialogRegistry &dialogs,
                          const vp::SavedPlaylist &programme)
        : m_window(window)
    {
        QTimer::singleShot(0, window.home, [&] {
            m_opening.emplace(
                dialogs.programmeEditor(window.home, &dialogs, programme, std::nullopt));
        });
        if (!vp::bench::turnUntil(
                [&] { return (m_editor = window.stack->findChild<vp::PlaylistEditorScreen *>()); },
                600000, 0)) {
            std::fprintf(stderr, "the programme editor did not open\n");
            std::exit(1);
        }
        vp::bench::turnUntilStill();
        for (QWidget *tile :
             m_editor->findChildren<QWidget *>(QStringLiteral("playlistItemTile"))) {
            const QWidget *note = tile->findChild<QWidget *>(QStringLiteral("boardDurationNote"));
            if (note && note->isVisibleTo(tile))
                m_pencil = tile->findChild<QAbstractButton *>(QStringLiteral("editButton"));
        }
        if (!m_pencil) {
            std::fprintf(stderr, "the programme editor shows no board\n");
            std::exit(1);
        }
    }
    ProgrammeEditorOpened(const ProgrammeEditorOpened &) = delete;
    ProgrammeEditorOpened &operator=(const ProgrammeEditorOpened &) = delete;

    ~ProgrammeEditorOpened()
    {
        while (m_window.stack->top() != m_window.home)
            m_window.stack->pop(m_window.stack->top());
        vp::bench::turnUntil([&] { return m_opening->isReady(); }, 10000, 0);
        vp::bench::turnUntilStill();
    }

    vp::PlaylistEditorScreen *editor() const { return m_editor; }

    // Presses the pencil at the next turn of the event loop and turns the loop until the board's
    // editor is on top.
    vp::LegalBoardEditorScreen *openBoard()
    {
        QTimer::singleShot(0, m_pencil, [pencil = m_pencil] { pencil->click(); });
        vp::LegalBoardEditorScreen *board = nullptr;
        if (!vp::bench::turnUntil(
                [&] {
                    return (board =
                                qobject_cast<vp::LegalBoardEditorScreen *>(m_window.stack->top()));
                },
                600000, 0)) {
            std::fprintf(stderr, "the board editor did not open\n");
            std::exit(1);
        }
        return board;
    }

  private:
    vp::bench::HomeWindow &m_window;
    std::optional<QCoro::Task<bool>> m_opening;
    vp::PlaylistEditorScreen *m_editor = nullptr;
    QAbstractButton *m_pencil = nullptr;
};

// The pencil of the board's tile in the editor of `programme`, opened afresh for each round, as
// the user opens a board: the longest pause of the event loop from the press until the board's
// editor is shown and the screen is still.
Rounds pencilPauses(vp::AppServices &services, const vp::SavedPlaylist &programme)
{
    vp::DialogRegistry dialogs;
    vp::PlaylistEditorScreen::serve(dialogs, services);
    vp::LegalBoardEditorScreen::serve(dialogs, services);
    return runsOf(kPauseRounds, [&] {
        vp::bench::HomeWindow window;
        ProgrammeEditorOpened opened(window, dialogs, programme);
        vp::bench::LoopPause pause;
        pause.start();
        opened.openBoard();
        vp::bench::turnUntilStill();
        return pause.stop();
    });
}

// The boards of the programme editor's road: `documents` documents in the usual 60 rubrics, and
// 100 rubrics x 1,000 documents.
struct BoardCase
{
    std::string what;
    vp::LegalBoardConfig board;
};

QList<BoardCase> largeBoards(int documents)
{
    return {{std::to_string(documents) + " documents in 60 rubrics",
             vp::bench::largeLegalBoard(documents)},
            {"100 rubrics x 1,000 documents", wideBoard(100, 1'000)}};
}

void pencilBenchmarks(vp::AppServices &services)
{
    const Rounds reference =
        pencilPauses(services, boardProgramme(vp::LegalBoardConfig::withDefaults()));
    for (const BoardCase &c : largeBoards(20'000)) {
        const Rounds pause = pencilPauses(services, boardProgramme(c.board));
        std::printf("the pencil of the tile of a board of %s in the programme's editor, first "
                    "opening: longest pause until the screen is still, worst (best) of %d "
                    "rounds, %.1f (%.1f) ms; reference (the same programme, its board empty) "
                    "%.1f (%.1f) ms; ratio of the worst %.2f\n",
                    c.what.c_str(), kPauseRounds, pause.worst, pause.best, reference.worst,
                    reference.best, pause.worst / reference.worst);
    }
}

// "Enregistrer" in the editor of the board of `programme`, opened from the programme's editor by
// the board's pencil, as the user does: the longest pause until the screen is still, and the time
// from the click until the programme's editor is back on top with the item handed back in its
// working copy.
SaveFigures handedBackFigures(vp::AppServices &services, const vp::SavedPlaylist &programme)
{
    SaveFigures figures;
    vp::DialogRegistry dialogs;
    vp::PlaylistEditorScreen::serve(dialogs, services);
    vp::LegalBoardEditorScreen::serve(dialogs, services);
    for (int run = 0; run < kPauseRounds; ++run) {
        vp::bench::HomeWindow window;
        ProgrammeEditorOpened opened(window, dialogs, programme);
        vp::LegalBoardEditorScreen *editor = opened.openBoard();
        vp::bench::turnUntilStill();
        vp::PlaylistEditorScreen *programmeEditor = opened.editor();
        // The working copy's items are a new list once the board is handed back.
        const vp::PlaylistItem *before = programmeEditor->items().constData();
        measureSave(
            editor,
            [&] {
                return window.stack->top() == programmeEditor &&
                       programmeEditor->items().constData() != before;
            },
            figures);
    }
    return figures;
}

void saveBenchmarks(vp::AppServices &services)
{
    for (const BoardCase &c : largeBoards(10'000)) {
        const SaveFigures ours = saveFigures(services, c.board);
        const SaveFigures handedBack = handedBackFigures(services, boardProgramme(c.board));
        // The reference: the item written from the same board straight, in the same run.
        Rounds time, peak;
        for (int run = 0; run < kPauseRounds; ++run) {
            const qint64 before = vp::bench::procStatusKiB("VmRSS:");
            vp::bench::resetPeakRss();
            QElapsedTimer timer;
            timer.start();
            sink += c.board.toItem(QStringLiteral("board"), QStringLiteral("KEY")).extra.size();
            time.add(double(timer.nsecsElapsed()) / 1e6);
            peak.add(double(vp::bench::procStatusKiB("VmHWM:") - before) / 1024.0);
        }
        const auto print = [&](const char *what, const SaveFigures &f) {
            std::printf("%s on a board of %s, worst (best) of %d runs: longest pause until the "
                        "screen is still %.1f (%.1f) ms, done after %.1f (%.1f) ms, peak %.0f "
                        "(%.0f) MiB over what the editor "
                        "held; reference (the item written straight from the board, on this "
                        "thread) %.1f (%.1f) ms, peak %.0f (%.0f) MiB; ratios of the worst: pause "
                        "to written %.2f, time %.2f; peak of the worst %+.0f MiB against the "
                        "reference's (which may add nothing: no ratio)\n",
                        what, c.what.c_str(), kPauseRounds, f.pause.worst, f.pause.best,
                        f.time.worst, f.time.best, f.peakMiB.worst, f.peakMiB.best, time.worst,
                        time.best, peak.worst, peak.best, f.pause.worst / time.worst,
                        f.time.worst / time.worst, f.peakMiB.worst - peak.worst);
        };
        print("\"Enregistrer\", up to the item given", ours);
        print("\"Enregistrer\", up to the item handed back and in the programme's editor",
              handedBack);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const vp::LegalBoardConfig board = vp::bench::largeLegalBoard();
    const vp::PlaylistItem item = board.toItem(QStringLiteral("board"), QStringLiteral("KEY"));
    const std::string text = item.extra.dump();
    const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));

    const Rounds fromItem =
        timedRounds([&] { sink += vp::LegalBoardConfig::fromItem(item, now).documents.size(); });
    const Rounds toWire =
        timedRounds([&] { sink += board.toWire(QStringLiteral("KEY")).dump().size(); });
    const Rounds toItem = timedRounds(
        [&] { sink += board.toItem(QStringLiteral("board"), QStringLiteral("KEY")).extra.size(); });
    const Rounds ordered = timedRounds([&] { sink += board.ordered().size(); });
    const Rounds expired = timedRounds([&] { sink += board.expiredDocuments(now).size(); });
    const Rounds reference =
        timedRounds([&] { sink += nlohmann::ordered_json::parse(text).dump().size(); });

    std::printf("legal board of %d documents in %d rubrics, %zu bytes of JSON; best (worst) of %d "
                "rounds\n",
                vp::bench::kLegalDocuments, int(board.rubrics.size()), text.size(), kRepeats);
    std::printf("fromItem %.2f (%.2f) ms, toWire and dump %.2f (%.2f) ms, toItem %.2f (%.2f) ms, "
                "ordered %.3f (%.3f) ms, expiredDocuments %.3f (%.3f) ms (%d expired)\n",
                fromItem.best, fromItem.worst, toWire.best, toWire.worst, toItem.best, toItem.worst,
                ordered.best, ordered.worst, expired.best, expired.worst,
                int(board.expiredDocuments(now).size()));
    std::printf("reference (nlohmann::ordered_json parse and dump of the item's JSON) %.2f (%.2f) "
                "ms; ratio of the best (fromItem + toWire and dump) / reference %.2f\n",
                reference.best, reference.worst, (fromItem.best + toWire.best) / reference.best);
    if (sink == 0) return 1;

    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    // "--editor", "--modifier", "--pencil", "--save" or "--send" runs that part alone.
    const QStringList parts = app.arguments().mid(1);
    const bool alone =
        parts.contains(QStringLiteral("--editor")) || parts.contains(QStringLiteral("--send")) ||
        parts.contains(QStringLiteral("--modifier")) || parts.contains(QStringLiteral("--save")) ||
        parts.contains(QStringLiteral("--pencil"));
    const auto runs = [&](const char *part) {
        return !alone || parts.contains(QString::fromLatin1(part));
    };
    if (runs("--editor")) editorBenchmarks(*services);
    if (runs("--modifier")) {
        QTemporaryDir dir;
        modifierBenchmarks(dir);
    }
    if (runs("--pencil")) pencilBenchmarks(*services);
    if (runs("--save")) saveBenchmarks(*services);
    if (runs("--send")) sendBenchmarks();
    return 0;
}
