#pragma once

// A main window with its screen stack and fake services, on which a legal board editor is opened
// the way the programme editor opens it, and whose outcome the case reads.
//
//     class MyTest : public test::LegalEditorFixture {};
//     open(boardItem());  editor->save();  ASSERT_TRUE(waitClosed());  result ...

#include "app_services.h"
#include "models/legal/legal_board_config.h"
#include "support/eventually.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/run_queued_events.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/legal_board/legal_board_editor_screen.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

namespace vp::test {

// A rubric with its default duration, under `parentId` when given.
inline LegalRubric legalRubric(const QString &id, const QString &name, const QString &duration,
                               std::optional<QString> parentId = std::nullopt)
{
    LegalRubric r;
    r.id = id;
    r.name = name;
    r.defaultDuration = duration;
    r.parentId = std::move(parentId);
    return r;
}

class LegalEditorFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        services->apiKeys.openWeatherMapApiKey = QStringLiteral("KEY");
        window.resize(1000, 900);
        stack = new ScreenStack;
        window.setCentralWidget(stack);
        root = new QWidget;
        stack->push(root);
        window.show();
    }

    void TearDown() override
    {
        EXPECT_TRUE(waitForNoDialog());
        *alive = false;
        delete editor.data();
        runQueuedEvents();
    }

    // Opens the editor on `initial` (a new board when none) and waits until it is on top.
    void open(std::optional<PlaylistItem> initial = std::nullopt)
    {
        done = false;
        result.reset();
        runner.emplace(run(LegalBoardEditorScreen::open(root, *services, std::move(initial))));
        ASSERT_EVENTUALLY(qobject_cast<LegalBoardEditorScreen *>(stack->top()), 5000);
        editor = qobject_cast<LegalBoardEditorScreen *>(stack->top());
    }

    // Waits until the editor has completed (saved or left).
    bool waitClosed()
    {
        const bool closed = QTest::qWaitFor([this] { return done; }, 5000);
        runQueuedEvents();
        return closed;
    }

    // The text of the newest snack bar of the window.
    QString lastSnack() const
    {
        const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    // A stored board item of `board` with the id "board-1".
    static PlaylistItem itemOf(const LegalBoardConfig &board)
    {
        return board.toItem(QStringLiteral("board-1"), QStringLiteral("KEY"));
    }

    // Opens the editor on `board` (a new board when none) on its page `Page`, named `name`.
    template <typename Page>
    Page *openOnPage(const std::optional<LegalBoardConfig> &board, const QString &name)
    {
        open(board ? std::optional(itemOf(*board)) : std::nullopt);
        if (!editor) return nullptr;
        auto *page = editor->findChild<Page *>(name);
        if (page) editor->tabs()->setCurrentWidget(page);
        return page;
    }

    // The widget `name` of the editor, which the case expects to find.
    template <typename T> T *child(const QString &name) const
    {
        T *widget = editor ? editor->findChild<T *>(name) : nullptr;
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    QMainWindow window;
    ScreenStack *stack = nullptr;
    QWidget *root = nullptr;
    std::unique_ptr<AppServices> services = fakeServices();
    QPointer<LegalBoardEditorScreen> editor;
    bool done = false;
    std::optional<PlaylistItem> result;

  private:
    QCoro::Task<> run(QCoro::Task<std::optional<PlaylistItem>> task)
    {
        std::shared_ptr<bool> living = alive;
        std::optional<PlaylistItem> item = co_await task;
        if (!*living) co_return;
        result = std::move(item);
        done = true;
    }

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::optional<QCoro::Task<>> runner;
};

} // namespace vp::test
