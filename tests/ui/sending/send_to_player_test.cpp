// The one road of every send to a player, driven as a user would against a fake player on
// loopback: guards, progress, one upload per face, failure and retry, "Annuler", the record step;
// and the send of a saved programme built on it.
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "services/players/bundle_send.h"
#include "services/players/device_api.h"
#include "services/players/manifest_builder.h"
#include "support/await_task.h"
#include "support/case_scope.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/item_builders.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/stored_programmes.h"
#include "ui/kit/list_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/progress_dialog.h"
#include "ui/kit/upload_progress_view.h"
#include "ui/sending/programme_send.h"
#include "ui/sending/send_to_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace vp {
namespace {

using test::FakePlayer;
using test::FakeReply;
using test::FakeRequest;
using namespace std::chrono_literals;

using test::Alert;
using test::pressButton;
using test::whenDialogNamed;

// Labels may hold the no-break spaces of French typography; tests compare the words.
QString withPlainSpaces(QString text)
{
    // Replaces each U+00A0 in the by-value copy; the label's own text is untouched.
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// Wraps test::readAlert and normalises only the title and the text; button texts are kept as read.
Alert readAlert(OverlayDialog *dialog)
{
    Alert alert = test::readAlert(dialog);
    alert.title = withPlainSpaces(alert.title);
    alert.text = withPlainSpaces(alert.text);
    return alert;
}

// Clicks the face row whose object name is "faceOption" followed by `key` ("A", "B" or "AB").
void chooseFace(OverlayDialog *dialog, const char *key)
{
    QTest::mouseClick(
        dialog->findChild<ListRow *>(QStringLiteral("faceOption") + QLatin1String(key)),
        Qt::LeftButton);
}

// Null when no overlay is open or when the topmost one is not a progress dialog.
ProgressDialog *openProgress()
{
    return qobject_cast<ProgressDialog *>(OverlayDialog::topmost());
}

class SendToPlayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(900, 700);
        window.setCentralWidget(new QWidget);
        screen = new QWidget(window.centralWidget());
        window.show();
        // The API comes from the fake services, and `device` points at the fake player's loopback
        // host and port.
        api = services->makeDeviceApi();
        device.id = QStringLiteral("p1");
        device.name = QStringLiteral("Accueil");
        device.ip = player.host();
        device.port = player.port();
        programme.localId = QStringLiteral("prog-1");
        programme.name = QStringLiteral("Vitrine");
        // The default programme is one 64 KiB photo, sent to a single-face player unless a test
        // says otherwise.
        programme.items = {photoOfSize(64 * 1024)};
    }

    // Every test must end with no dialog open, whatever path its send took.
    void TearDown() override { EXPECT_TRUE(test::waitForNoDialog()); }

    // Writes `bytes` bytes of 'p' to the same photo.jpg in 1 MiB blocks, with the last write cut
    // short. For 64 KiB that is a single 65536-byte write; for 2 MiB, two full blocks.
    PlaylistItem photoOfSize(qint64 bytes)
    {
        const QString path = services->documents->path() + QStringLiteral("/photo.jpg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'p');
        for (qint64 left = bytes; left > 0; left -= block.size()) {
            file.write(block.constData(), std::min<qint64>(left, block.size()));
        }
        return PlaylistItem::image({.id = QStringLiteral("photo"), .localFilePath = path});
    }

    void setFaces(int count)
    {
        Json info = player.info();
        info["faceCount"] = count;
        player.setInfo(info);
    }

    // The manifest is built only when the road calls buildManifest, from the fixture's programme
    // at that moment, so items a test adds before sending are included. The record step gets the
    // version that was sent.
    SendToPlayerOptions options()
    {
        SendToPlayerOptions o;
        o.device = device;
        o.buildManifest = [this] {
            return BundleSend::programmeWork(programme, services->apiKeys, services->clock->now());
        };
        o.progressTitle = QStringLiteral("Envoi à « Accueil »…");
        o.recordSend = [this](const SendManifest &sent) { return record(sent.version); };
        return o;
    }

    // What a programme-sending screen records.
    QCoro::Task<> record(QString version)
    {
        ++recordCalls;
        recordedVersion = version;
        // Named before the wait, as the program's awaits are written.
        const SavedPlaylistChanges changes{.lastSentToDeviceId = device.id,
                                           .lastSentVersion = version};
        const SavedPlaylist sent = programme.copyWith(changes);
        co_await services->store.upsertPlaylist(sent);
    }

    SendOutcome send(SendToPlayerOptions o)
    {
        return test::awaitTask(sendToPlayer(screen, *api, std::move(o)));
    }

    // The /playlist requests the player received, in arrival order, including uploads that failed
    // or were cut off.
    QList<FakeRequest> uploads() const
    {
        QList<FakeRequest> found;
        for (const FakeRequest &request : player.requests()) {
            if (request.path == QLatin1String("/playlist")) found << request;
        }
        return found;
    }

    int infoRequests() const
    {
        int count = 0;
        for (const FakeRequest &request : player.requests()) {
            count += request.path == QLatin1String("/info") ? 1 : 0;
        }
        return count;
    }

    // What the road still holds, just after it returned, of the items and of a value a step
    // shares: its finished frame lasts until the caller resumed in it waits again, as
    // sendProgramme's does, which frees its programme there.
    struct Left
    {
        SendOutcome outcome = SendOutcome::failed;
        // True while something other than the caller's `items` still shares that list's data.
        bool items = false;
        // True while the shared value the options' step captured is still alive.
        bool steps = false;
    };
    QCoro::Task<Left> sendAndLook(SendToPlayerOptions o, const QList<PlaylistItem> &items,
                                  std::weak_ptr<const int> shared)
    {
        // The task is kept in a named local and awaited, so the checks below run as soon as the
        // road returns, inside this coroutine.
        QCoro::Task<SendOutcome> sending = sendToPlayer(screen, *api, std::move(o));
        const SendOutcome outcome = co_await sending;
        // Checked before anything else waits, at the point where the road's finished frame would
        // still hold anything it kept.
        co_return Left{outcome, !items.isDetached(), !shared.expired()};
    }

    // The first saved programme, or nullopt when the store holds none.
    std::optional<SavedPlaylist> stored()
    {
        const QList<SavedPlaylist> all = test::awaitTask(test::storedProgrammes(services->store));
        if (all.isEmpty()) return std::nullopt;
        return all.first();
    }

    QMainWindow window;
    QWidget *screen = nullptr;
    FakePlayer player;
    std::unique_ptr<AppServices> services = test::fakeServices();
    std::unique_ptr<DeviceApi> api;
    Device device;
    SavedPlaylist programme;
    int recordCalls = 0;
    QString recordedVersion;
};

TEST_F(SendToPlayerTest, OneFaceSendsOnceWithoutFaceAndRecords)
{
    QString title;
    QObject::connect(&player, &FakePlayer::requestStarted, &player, [&] {
        // Read on requestStarted, while the progress dialog is up.
        if (ProgressDialog *progress = openProgress()) title = withPlainSpaces(progress->text());
    });
    EXPECT_EQ(send(options()), SendOutcome::sent);
    ASSERT_EQ(uploads().size(), 1);
    // A single-face player gets a /playlist upload with no face query.
    EXPECT_FALSE(uploads().at(0).hasQuery);
    EXPECT_EQ(title, QStringLiteral("Envoi à « Accueil »…"));
    ASSERT_TRUE(uploads().at(0).bodyComplete);
    // The record step is handed the version the player received.
    const QList<test::FakePart> parts = uploads().at(0).parts;
    ASSERT_FALSE(parts.isEmpty());
    // The first multipart part is the manifest JSON, and its "version" must be the one handed to
    // the record step.
    const Json manifest = Json::parse(parts.at(0).content.toStdString());
    EXPECT_FALSE(recordedVersion.isEmpty());
    EXPECT_EQ(manifest.at("version"), recordedVersion.toStdString());
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->lastSentToDeviceId, device.id);
    EXPECT_EQ(stored()->lastSentVersion, recordedVersion);
    // The progress dialog closes once the send returns.
    EXPECT_EQ(openProgress(), nullptr) << "the progress dialog closes";
}

TEST_F(SendToPlayerTest, BothFacesGoInTurnUnderOneProgressDialog)
{
    // A 2 MiB photo makes each face's upload long enough to watch the bar move.
    programme.items = {photoOfSize(2 * 1024 * 1024)};
    setFaces(2);
    whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *d) { chooseFace(d, "AB"); });
    QList<QPointer<ProgressDialog>> dialogs;
    QList<double> atUploadStart;
    QList<int> barValues;
    QObject::connect(&player, &FakePlayer::requestStarted, &player, [&](int index) {
        // Skips the /info request; only uploads are sampled.
        if (player.requests().at(index).path != QLatin1String("/playlist")) return;
        ProgressDialog *progress = openProgress();
        ASSERT_NE(progress, nullptr);
        if (dialogs.isEmpty()) {
            // Hooked only on the first upload; the second must land in the same dialog, so one
            // connection sees the whole run.
            QObject::connect(progress->findChild<QProgressBar *>(), &QProgressBar::valueChanged,
                             &player, [&](int value) { barValues << value; });
        }
        dialogs << progress;
        // The shared bar's fraction as each face starts. Face A starts below half and face B at
        // half or more, so both faces fill one bar in turn.
        atUploadStart << progress->view()->progress();
    });

    EXPECT_EQ(send(options()), SendOutcome::sent);
    const QList<FakeRequest> sent = uploads();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).query, QStringLiteral("face=A"));
    EXPECT_EQ(sent.at(1).query, QStringLiteral("face=B"));
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs.at(1), dialogs.at(0)) << "one dialog for both faces";
    EXPECT_LT(atUploadStart.at(0), 0.5);
    // Face B goes on from where face A ended.
    EXPECT_GE(atUploadStart.at(1), 0.5);
    ASSERT_FALSE(barValues.isEmpty());
    EXPECT_TRUE(std::is_sorted(barValues.cbegin(), barValues.cend())) << "the bar never runs back";
    // The bar ends at 1000, its full value after both faces.
    EXPECT_EQ(barValues.last(), 1000);
    // Recorded once for the whole send, not once per face.
    EXPECT_EQ(recordCalls, 1);
}

TEST_F(SendToPlayerTest, EachFacePostsTheBytesOfTheManifestBuiltFromTheProgramme)
{
    // Built on a worker and shared by the faces: the bytes are those of the manifest built here.
    programme.items << test::itemOfKind(PlaylistItemType::clock);
    setFaces(2);
    whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *d) { chooseFace(d, "AB"); });
    // The expected bytes come from building the same programme here with the same clock and keys.
    // The comparison holds only while the clock reads the same here and in the road's own build.
    const QByteArray expected = QByteArray::fromStdString(
        SendManifest::fromProgramme(ManifestBuilder::build(programme, *services->clock),
                                    services->apiKeys)
            .manifest.dump());

    EXPECT_EQ(send(options()), SendOutcome::sent);
    const QList<FakeRequest> sent = uploads();
    ASSERT_EQ(sent.size(), 2);
    for (const FakeRequest &request : sent) {
        ASSERT_FALSE(request.parts.isEmpty());
        EXPECT_EQ(request.parts.at(0).content, expected) << request.query.toStdString();
    }
}

TEST_F(SendToPlayerTest, RetryAfterAFailureOnFaceBAsksTheGuardsAgain)
{
    // A round player and a clock item together make the round-screen warning appear on every
    // attempt.
    device.screenType = ScreenType::round;
    programme.items << test::itemOfKind(PlaylistItemType::clock);
    setFaces(2);
    // Once face A's upload has finished, later /playlist uploads get a 500 with a message, so face
    // B fails and face A stays sent.
    QObject::connect(&player, &FakePlayer::requestFinished, &player, [&](int index) {
        if (player.requests().at(index).query == QLatin1String("face=A")) {
            player.setReply("POST", QStringLiteral("/playlist"),
                            FakeReply::json({{"message", "Mémoire pleine"}}, 500));
        }
    });
    int roundWarnings = 0;
    int faceQuestions = 0;
    // Armed again inside the failure handler, because the retry shows the warning a second time.
    std::function<void()> expectRound = [&] {
        whenDialogNamed(QStringLiteral("roundGuardDialog"), [&](OverlayDialog *d) {
            ++roundWarnings;
            pressButton(d, QStringLiteral("Envoyer quand même"));
        });
    };
    expectRound();
    whenDialogNamed(QStringLiteral("faceDialog"), [&](OverlayDialog *d) {
        ++faceQuestions;
        chooseFace(d, "AB");
        whenDialogNamed(QStringLiteral("alertDialog"), [&](OverlayDialog *failure) {
            const Alert alert = readAlert(failure);
            EXPECT_EQ(alert.title, QStringLiteral("Échec de l'envoi"));
            EXPECT_EQ(alert.text,
                      QStringLiteral("Erreur sur l'écran lors de l'écriture du programme : "
                                     "Mémoire pleine"));
            EXPECT_EQ(alert.buttons,
                      (QStringList{QStringLiteral("Fermer"), QStringLiteral("Réessayer")}));
            // Clears the failing reply, so the retried upload succeeds.
            player.clearReplies();
            expectRound();
            whenDialogNamed(QStringLiteral("faceDialog"), [&](OverlayDialog *again) {
                ++faceQuestions;
                chooseFace(again, "B");
            });
            // Réessayer is pressed only after the next warning and face watchers are armed;
            // otherwise the retry's dialogs would open unanswered.
            pressButton(failure, QStringLiteral("Réessayer"));
        });
    });

    EXPECT_EQ(send([&] {
                  SendToPlayerOptions o = options();
                  // Without roundScreenItems the road skips the round guard; options() leaves it
                  // out.
                  o.roundScreenItems = programme.items;
                  return o;
              }()),
              SendOutcome::sent);
    EXPECT_EQ(roundWarnings, 2);
    EXPECT_EQ(faceQuestions, 2);
    // Two /info requests, one per attempt: the retry asks the player for its faces again rather
    // than reusing the first answer.
    EXPECT_EQ(infoRequests(), 2) << "the player is asked for its faces again";
    QStringList faces;
    for (const FakeRequest &request : uploads())
        faces << request.query;
    // Face A succeeds, face B fails, and the retry sends B alone as chosen.
    EXPECT_EQ(faces, (QStringList{QStringLiteral("face=A"), QStringLiteral("face=B"),
                                  QStringLiteral("face=B")}));
    EXPECT_EQ(recordCalls, 1);
}

TEST_F(SendToPlayerTest, FailureClosedRecordsNothing)
{
    player.setReply("POST", QStringLiteral("/playlist"),
                    FakeReply::json({{"message", "Format inconnu"}}, 400));
    // The outcome is failed either way. offerRetry only decides whether "Réessayer" is offered
    // next to "Fermer".
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry);
        Alert alert;
        whenDialogNamed(QStringLiteral("alertDialog"), [&](OverlayDialog *d) {
            alert = readAlert(d);
            pressButton(d, QStringLiteral("Fermer"));
        });
        SendToPlayerOptions o = options();
        o.offerRetry = retry;
        EXPECT_EQ(send(std::move(o)), SendOutcome::failed);
        EXPECT_EQ(alert.text, QStringLiteral("L'écran a rejeté la playlist : Format inconnu"));
        EXPECT_EQ(alert.buttons,
                  retry ? (QStringList{QStringLiteral("Fermer"), QStringLiteral("Réessayer")})
                        : QStringList{QStringLiteral("Fermer")});
    }
    // One failed upload per case, no record call, and nothing in the store.
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_EQ(recordCalls, 0);
    EXPECT_FALSE(stored());
}

TEST_F(SendToPlayerTest, CancelStopsALargeUploadQuietly)
{
    // 32 MiB read at 1 MiB/s would take about 32 s, which leaves ample time to press Annuler
    // mid-upload.
    programme.items = {photoOfSize(32 * 1024 * 1024)};
    FakeReply slowReader;
    slowReader.readBytesPerSecond = 1024 * 1024;
    player.setReply("POST", QStringLiteral("/playlist"), slowReader);
    SendToPlayerOptions o = options();
    o.cancellable = true;

    auto task = sendToPlayer(screen, *api, std::move(o));
    // Waits until some progress is shown, so the cancel lands during the upload and not before it
    // starts.
    ASSERT_TRUE(QTest::qWaitFor([] {
        ProgressDialog *progress = openProgress();
        return progress && progress->view()->progress() > 0;
    }));
    ProgressDialog *progress = openProgress();
    auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("progressCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
    cancel->click();

    EXPECT_EQ(test::awaitTask(std::move(task)), SendOutcome::cancelled);
    EXPECT_EQ(test::openDialog(), nullptr) << "no message after a cancel";
    ASSERT_EQ(uploads().size(), 1);
    // The body never arrived whole, and the connection to the player is closed afterwards.
    EXPECT_FALSE(uploads().at(0).bodyComplete);
    EXPECT_EQ(recordCalls, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.openConnectionCount() == 0; }));
}

TEST_F(SendToPlayerTest, NoCancelButtonUnlessAsked)
{
    FakeReply slow;
    slow.delayMs = 100;
    player.setReply("POST", QStringLiteral("/playlist"), slow);
    // Starts true, so the test passes only when a progress dialog was actually seen without any
    // button.
    bool hadCancel = true;
    // Runs on every finished request, /info included, each time checking whatever progress dialog
    // is open.
    QObject::connect(&player, &FakePlayer::requestFinished, &player, [&] {
        if (ProgressDialog *progress = openProgress()) {
            hadCancel = progress->findChild<QPushButton *>() != nullptr;
            QTest::keyClick(progress, Qt::Key_Escape); // a progress dialog cannot be dismissed
        }
    });
    EXPECT_EQ(send(options()), SendOutcome::sent);
    EXPECT_FALSE(hadCancel);
}

TEST_F(SendToPlayerTest, RefusedModuleFileNameFailsBeforeAnyUpload)
{
    Json extra = Json::object();
    // A module whose legal-file map uses "../secret.pdf", a path climbing out of its folder, as a
    // file name.
    extra[kLegalFilesKey] = Json::object({{"../secret.pdf", "/docs/x.pdf"}});
    programme.items << moduleItem(QStringLiteral("legal"), QStringLiteral("legal_board"), 30,
                                  extra);
    Alert alert;
    whenDialogNamed(QStringLiteral("alertDialog"), [&](OverlayDialog *d) {
        alert = readAlert(d);
        pressButton(d, QStringLiteral("Fermer"));
    });
    EXPECT_EQ(send(options()), SendOutcome::failed);
    EXPECT_EQ(alert.title, QStringLiteral("Échec de l'envoi"));
    // The failure alert names the programme, and nothing is uploaded.
    EXPECT_TRUE(alert.text.contains(QStringLiteral("« Vitrine »"))) << alert.text.toStdString();
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(recordCalls, 0);
}

TEST_F(SendToPlayerTest, StoreFailureAfterTheUploadIsToldApartAndNotResent)
{
    // Makes the fake preferences fail with "Disque plein", so the record step fails after the
    // player has accepted the upload.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein");
    Alert alert;
    whenDialogNamed(QStringLiteral("alertDialog"), [&](OverlayDialog *d) {
        alert = readAlert(d);
        pressButton(d, QStringLiteral("Fermer"));
    });
    // sentNotRecorded sets this case apart from failed: the alert says the player received the
    // send and offers no retry, and exactly one upload went out.
    EXPECT_EQ(send(options()), SendOutcome::sentNotRecorded);
    EXPECT_EQ(alert.title, QStringLiteral("Enregistrement impossible"));
    EXPECT_TRUE(alert.text.startsWith(QStringLiteral(
        "L'écran a bien reçu l'envoi, mais cette appli n'a pas pu l'enregistrer : ")));
    EXPECT_TRUE(alert.text.contains(QStringLiteral("Disque plein"))) << alert.text.toStdString();
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("Fermer")});
    EXPECT_EQ(uploads().size(), 1);
}

TEST_F(SendToPlayerTest, GuardAnswersStopBeforeAnyUpload)
{
    // An html item on a round player triggers the warning; the edit answer stops the send.
    device.screenType = ScreenType::round;
    programme.items << test::itemOfKind(PlaylistItemType::html);
    whenDialogNamed(QStringLiteral("roundGuardDialog"), [](OverlayDialog *d) {
        pressButton(d, QStringLiteral("Modifier le programme"));
    });
    SendToPlayerOptions guarded = options();
    guarded.roundScreenItems = programme.items;
    EXPECT_EQ(send(guarded), SendOutcome::stopped);
    // The guard runs before the face question, so stopping there makes no request at all.
    EXPECT_EQ(player.requestCount(), 0) << "the faces are not even asked";

    // The schedule and zone screens leave the round guard out.
    setFaces(2);
    whenDialogNamed(QStringLiteral("faceDialog"),
                    [](OverlayDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    // Escape on the face dialog also stops the send, with no upload and no record.
    EXPECT_EQ(send(options()), SendOutcome::stopped);
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(recordCalls, 0);
}

// However the road ends, its caller is left holding the last of what it shared with the options,
// and frees a large programme where it chooses.
TEST_F(SendToPlayerTest, HoldsNothingItWasHandedOnceItReturns)
{
    struct Case
    {
        const char *name;
        bool shown;
        bool round;
        SendOutcome outcome;
    };
    // One case ends before the start, one at the round guard and one after a full send, so each
    // exit path is checked for what it keeps.
    const Case cases[] = {
        {"screen gone before the start", false, false, SendOutcome::screenGone},
        {"stopped by the round-screen warning", true, true, SendOutcome::stopped},
        {"sent", true, false, SendOutcome::sent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A hidden screen makes the road end as screenGone before any dialog.
        screen->setVisible(c.shown);
        device.screenType = c.round ? std::optional(ScreenType::round) : std::nullopt;
        if (c.round) {
            whenDialogNamed(QStringLiteral("roundGuardDialog"), [](OverlayDialog *d) {
                pressButton(d, QStringLiteral("Modifier le programme"));
            });
        }
        // This list's data is also shared with the options' roundScreenItems, so Left.items tells
        // whether the road still holds it.
        const QList<PlaylistItem> items{test::itemOfKind(PlaylistItemType::html)};
        // The int's value does not matter; only its lifetime is watched.
        auto shared = std::make_shared<const int>(0);
        const std::weak_ptr<const int> watched = shared;
        SendToPlayerOptions o = options();
        o.roundScreenItems = items;
        // After the move, only this lambda in the options holds the shared_ptr, so `watched`
        // expires only once the road has freed its steps.
        o.onAttemptStarting = [kept = std::move(shared)] { (void)kept; };

        const Left left = test::awaitTask(sendAndLook(std::move(o), items, watched));
        EXPECT_EQ(left.outcome, c.outcome);
        EXPECT_FALSE(left.items);
        EXPECT_FALSE(left.steps);
    }
    // The last case leaves the screen shown.
    screen->show();
}

TEST_F(SendToPlayerTest, SecondPressWhileTheFacesAreAskedDoesNothing)
{
    FakeReply slowInfo = FakeReply::json(player.info());
    // The /info answer takes 200 ms, keeping the first send busy while a second one is tried.
    slowInfo.delayMs = 200;
    player.setReply("GET", QStringLiteral("/info"), slowInfo);
    int attempts = 0;
    SendToPlayerOptions o = options();
    // Counts attempts, so a second press that starts nothing leaves this at 1.
    o.onAttemptStarting = [&] { ++attempts; };

    // `o` is copied, not moved, so the same options serve the second press and the later send.
    auto first = sendToPlayer(screen, *api, o);
    ASSERT_TRUE(player.waitForRequestCount(1));
    // A second send on the same screen during the first returns alreadySending at once, without
    // uploading.
    EXPECT_EQ(send(o), SendOutcome::alreadySending);
    EXPECT_EQ(test::awaitTask(std::move(first)), SendOutcome::sent);
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(attempts, 1);

    // Once it is over, the screen sends again.
    EXPECT_EQ(send(o), SendOutcome::sent);
    EXPECT_EQ(uploads().size(), 2);
}

TEST_F(SendToPlayerTest, AProgrammeSendNamesAndRecordsAsItsScreenAsks)
{
    // A round player that every item fits: no warning, and only the editor's send marks the
    // programme round.
    device.screenType = ScreenType::round;
    struct Case
    {
        const char *name;
        bool namesProgramme;
        bool recordRound;
        QString title;
    };
    const Case cases[] = {
        {"names the player", false, false, QStringLiteral("Envoi à « Accueil »…")},
        {"names the programme, marks round", true, true, QStringLiteral("Envoi de « Vitrine »…")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        // Disconnected after each case: the lambda captures this case's `title` by reference, so a
        // connection left in place would write the next case's title into a destroyed variable.
        const QMetaObject::Connection watch =
            QObject::connect(&player, &FakePlayer::requestStarted, &player, [&] {
                if (ProgressDialog *p = openProgress()) title = withPlainSpaces(p->text());
            });
        ProgrammeSendOptions o;
        o.progressNamesProgramme = c.namesProgramme;
        o.recordRoundScreen = c.recordRound;
        const ProgrammeSendResult result = test::awaitTask(
            sendProgramme(screen, *api, *services, programme, device, std::move(o)));
        QObject::disconnect(watch);
        EXPECT_EQ(result.outcome, SendOutcome::sent);
        EXPECT_EQ(title, c.title);
        ASSERT_TRUE(result.recorded);
        ASSERT_TRUE(stored());
        // The caller is handed what the store was given.
        EXPECT_EQ(result.recorded->lastSentVersion, stored()->lastSentVersion);
        EXPECT_TRUE(stored()->lastSentVersion);
        EXPECT_EQ(stored()->lastSentToDeviceId, device.id);
        // updatedAt takes the clock's reading at the time of the send.
        EXPECT_EQ(stored()->updatedAt, PreciseDateTime(services->clock->now()));
        EXPECT_EQ(stored()->roundScreen, c.recordRound);
        EXPECT_EQ(result.recorded->roundScreen, c.recordRound);
    }
}

TEST_F(SendToPlayerTest, ScreenClosedDuringTheUploadEndsSilently)
{
    FakeReply late;
    late.delayMs = 200;
    player.setReply("POST", QStringLiteral("/playlist"), late);
    auto task = sendToPlayer(screen, *api, options());
    // Waits for both requests, /info and the upload, and for the whole body, so the screen is
    // deleted while the reply is still pending.
    ASSERT_TRUE(player.waitForRequestCount(2));
    ASSERT_TRUE(player.waitForLastBody());
    delete screen;
    // Cleared so the fixture keeps no pointer to the deleted widget.
    screen = nullptr;
    // Losing the screen during the upload ends as screenGone, with no alert and no record.
    EXPECT_EQ(test::awaitTask(std::move(task)), SendOutcome::screenGone);
    EXPECT_EQ(test::openDialog(), nullptr);
    EXPECT_EQ(recordCalls, 0);
}

} // namespace
} // namespace vp
