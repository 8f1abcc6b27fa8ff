#pragma once

// The legal board editor opened as the program opens it: LegalBoardEditorScreen::open from the
// home screen of a window's stack, the board read on a worker thread and the editor pushed once it
// is read.
#include "loop_pause.h"
#include "tab_window.h"
#include "ui/kit/screen_stack.h"
#include "ui/legal_board/legal_board_editor_screen.h"

#include <qcoro/qcorotask.h>

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vp::bench {

class LegalEditorOpening
{
  public:
    // Asks for the editor of `item` at the next turn of the event loop, turns the loop until the
    // editor is pushed, then `afterMs` more. Exits the benchmark when it never opens.
    //
    // The item is handed over, as the programme's editor hands over its copy: the caller copies
    // a board of thousands of documents before what it measures, not in it.
    LegalEditorOpening(HomeWindow &window, AppServices &services, PlaylistItem &&item,
                       int afterMs = 100)
        : m_window(window)
    {
        QTimer::singleShot(0, window.home, [this, &services, handed = std::move(item)]() mutable {
            m_task.emplace(
                LegalBoardEditorScreen::open(m_window.home, services, std::move(handed)));
        });
        if (!turnUntil(
                [this] {
                    return (m_editor = m_window.stack->findChild<LegalBoardEditorScreen *>());
                },
                600000, afterMs)) {
            std::fprintf(stderr, "the legal board editor did not open\n");
            std::exit(1);
        }
    }
    LegalEditorOpening(const LegalEditorOpening &) = delete;
    LegalEditorOpening &operator=(const LegalEditorOpening &) = delete;

    // Closes the editor if it is still open, nothing saved, and waits for the opening's end.
    ~LegalEditorOpening()
    {
        if (m_task && !m_task->isReady() && m_editor) m_window.stack->pop(m_editor);
        turnUntil([this] { return !m_task || m_task->isReady(); }, 10000, 0);
    }

    LegalBoardEditorScreen *editor() const { return m_editor; }
    // Whether the editor gave its item back or was closed.
    bool ended() const { return m_task && m_task->isReady(); }

  private:
    HomeWindow &m_window;
    std::optional<QCoro::Task<std::optional<PlaylistItem>>> m_task;
    LegalBoardEditorScreen *m_editor = nullptr;
};

} // namespace vp::bench
