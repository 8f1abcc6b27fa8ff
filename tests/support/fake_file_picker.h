#pragma once

#include "platform/file_picker.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace vp::test {

// A file chooser that answers from a script: each pick takes the next answer (an empty list is a
// cancel) and is recorded with the widget it was opened from. With no answer left, the pick is
// cancelled.
class FakeFilePicker final : public FilePicker
{
  public:
    void answer(QStringList paths) { m_answers.append(std::move(paths)); }
    void answer(const QString &path) { answer(QStringList{path}); }
    void cancelNext() { answer(QStringList{}); }

    // Runs while the chooser is "open", before it answers: a test closes the screen there.
    std::function<void()> whilePicking;

    // As the desktop's chooser, a window of its own that is active while it is open: the
    // program's window is no longer active when the chooser answers, and is activated again only
    // when the test does it (the desktop does it a moment later).
    bool takesActivation = false;

    const QList<FilePickRequest> &requests() const { return m_requests; }

    QCoro::Task<QStringList> pick(QWidget *, FilePickRequest request) override
    {
        m_requests.append(std::move(request));
        if (takesActivation) {
            const auto chooser = std::make_unique<QWidget>();
            chooser->setObjectName(QStringLiteral("fakeChooserWindow"));
            chooser->show();
            chooser->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(chooser.get());
        }
        if (whilePicking) whilePicking();
        co_return m_answers.isEmpty() ? QStringList{} : m_answers.takeFirst();
    }

  private:
    QList<QStringList> m_answers;
    QList<FilePickRequest> m_requests;
};

} // namespace vp::test
