#pragma once

// The legal board editor opened as the programme's editor opens it from the pencil of the board's
// tile: ItemDispatch::editCopyOf from the home screen of a window's stack, the item copied off the
// window's thread, the board read on a worker thread and the editor pushed once it is read.
#include "loop_pause.h"
#include "tab_window.h"
#include "ui/editor/item_dispatch.h"
#include "ui/kit/screen_stack.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/shell/dialog_registry.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace vp::bench {

class LegalEditorOpening
{
  public:
    // Asks for the editor of the item at `index` of `items` at the next turn of the event loop,
    // turns the loop until the editor is pushed, then `afterMs` more. Exits the benchmark when it
    // never opens.
    //
    // `items` is shared, as the programme's editor shares its items: the copy of a board of
    // thousands of documents that the editor is given is part of what the caller measures.
    LegalEditorOpening(HomeWindow &window, AppServices &services, QList<PlaylistItem> items,
                       int index = 0, int afterMs = 100)
        : m_window(window)
    {
        LegalBoardEditorScreen::serve(m_dialogs, services);
        QTimer::singleShot(0, window.home, [this, items = std::move(items), index]() mutable {
            m_task.emplace(
                ItemDispatch::editCopyOf(m_window.home, m_dialogs, std::move(items), index));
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
    // The same for `item` alone, handed over in a list of its own.
    LegalEditorOpening(HomeWindow &window, AppServices &services, PlaylistItem &&item,
                       int afterMs = 100)
        : LegalEditorOpening(window, services, listOf(std::move(item)), 0, afterMs)
    {}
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
    static QList<PlaylistItem> listOf(PlaylistItem &&item)
    {
        QList<PlaylistItem> items;
        items.append(std::move(item));
        return items;
    }

    HomeWindow &m_window;
    DialogRegistry m_dialogs;
    std::optional<QCoro::Task<std::optional<PlaylistItem>>> m_task;
    LegalBoardEditorScreen *m_editor = nullptr;
};

} // namespace vp::bench
