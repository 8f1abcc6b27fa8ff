// Every test runs inside one offscreen QApplication set up the way the program sets up its own
// (French, Qt's texts included, and the program's style and palette), with QStandardPaths
// pointing at test folders so no real user data is touched.
#include "platform/worker_job.h"
#include "support/case_scope.h"
#include "support/scoped_time_zone.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/picture_reader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QThreadPool>

namespace {

// Cases share a process: whatever a case left waiting for a dialog goes with it.
class EndOfCase : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { vp::test::endCaseScope(); }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Dates are tested in a zone with daylight saving whatever the machine's zone: on a machine
    // set to UTC no local time falls in a gap or a fold, and such cases could not fail.
    vp::test::ScopedTimeZone::setZone(vp::test::pinnedTimeZone);
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vitrel Pannex Tests"));
    QApplication::setOrganizationName(QStringLiteral("Vitrel"));
    vp::VitrelPannexApp::applyApplicationSettings();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfCase);
    const int status = RUN_ALL_TESTS();
    // The worker threads end before the process does: the leak check at exit stops every live
    // thread to read its stack, and a worker ending just then has crashed the checker.
    vp::PictureReader::shared().waitForWorker();
    vp::workerPool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
