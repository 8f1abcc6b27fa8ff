#pragma once

// Drives one item dialog as a user would, for every dialog test:
//
//     test::ItemDialogDriver driver(*services);
//     driver.openEntry(dialogs, KindId::text, std::nullopt);
//     driver.type(u"durationField"_s, u"20"_s);
//     driver.press(u"saveButton"_s);
//     const std::optional<PlaylistItem> item = driver.result();

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/shell/dialog_registry.h"

#include <qcoro/qcorotask.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace vp::test {

class ItemDialogDriver
{
  public:
    using Opener = std::function<QCoro::Task<std::optional<PlaylistItem>>(QWidget *window)>;

    ItemDialogDriver()
    {
        m_window.resize(900, 800);
        m_window.show();
    }

    // A dialog still open when its case ends closes with the window, after the driver's fields
    // are gone: what it completes with is dropped.
    ~ItemDialogDriver() { *m_alive = false; }

    ItemDialogDriver(const ItemDialogDriver &) = delete;
    ItemDialogDriver &operator=(const ItemDialogDriver &) = delete;

    QWidget *window() { return &m_window; }

    // Opens the dialog that `opener` shows over the window and returns once it is in front.
    void open(const Opener &opener)
    {
        m_done = false;
        m_result.reset();
        m_runner.emplace(run(opener(&m_window), m_alive));
        takeDialogInFront();
    }

    // Opens the registered dialog of `kind`.
    void openEntry(const DialogRegistry &dialogs, KindId kind, std::optional<PlaylistItem> initial)
    {
        open([&dialogs, kind, initial](QWidget *window) {
            return dialogs.open(window, kind, initial);
        });
    }

    // Takes the item dialog in front that the code under test opened itself (the programme
    // editor, for instance). Its result goes to that code, not to result(): a caller waits for
    // dialog() to close instead.
    void adopt()
    {
        m_done = false;
        m_result.reset();
        m_runner.reset();
        takeDialogInFront();
    }

    ItemDialog *dialog() const { return m_dialog; }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        T *found = m_dialog ? m_dialog->findChild<T *>(name) : nullptr;
        EXPECT_TRUE(found) << "no control " << name.toStdString();
        return found;
    }

    // Replaces the text of a one-line or multi-line field.
    void type(const QString &name, const QString &text) const
    {
        if (auto *line = m_dialog->findChild<QLineEdit *>(name)) return line->setText(text);
        if (auto *area = m_dialog->findChild<QPlainTextEdit *>(name)) {
            return area->setPlainText(text);
        }
        ADD_FAILURE() << "no text field " << name.toStdString();
    }

    void press(const QString &name) const
    {
        if (auto *button = find<QAbstractButton>(name)) button->click();
    }

    void pressEscape() const { QTest::keyClick(m_dialog, Qt::Key_Escape); }
    void clickCover() const { QTest::mouseClick(m_dialog, Qt::LeftButton, {}, QPoint(3, 3)); }

    bool isDone() const { return m_done; }

    // Waits for the dialog to complete and gives what it completed with.
    std::optional<PlaylistItem> result()
    {
        const bool done = QTest::qWaitFor([this] { return m_done; }, 5000);
        EXPECT_TRUE(done) << "the dialog did not complete";
        return m_result;
    }

  private:
    void takeDialogInFront()
    {
        (void)QTest::qWaitFor([] { return qobject_cast<ItemDialog *>(OverlayDialog::topmost()); },
                              5000);
        m_dialog = qobject_cast<ItemDialog *>(OverlayDialog::topmost());
        ASSERT_TRUE(m_dialog) << "no item dialog opened";
    }

    QCoro::Task<> run(QCoro::Task<std::optional<PlaylistItem>> task, std::shared_ptr<bool> alive)
    {
        std::optional<PlaylistItem> result = co_await task;
        if (!*alive) co_return;
        m_result = std::move(result);
        m_done = true;
    }

    QWidget m_window;
    QPointer<ItemDialog> m_dialog;
    std::optional<QCoro::Task<>> m_runner;
    std::optional<PlaylistItem> m_result;
    bool m_done = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vp::test
