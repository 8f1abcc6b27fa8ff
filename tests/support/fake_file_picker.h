#pragma once

#include "platform/file_picker.h"

#include <QList>
#include <QStringList>

#include <functional>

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

    const QList<FilePickRequest> &requests() const { return m_requests; }

    QCoro::Task<QStringList> pick(QWidget *, FilePickRequest request) override
    {
        m_requests.append(std::move(request));
        if (whilePicking) whilePicking();
        co_return m_answers.isEmpty() ? QStringList{} : m_answers.takeFirst();
    }

  private:
    QList<QStringList> m_answers;
    QList<FilePickRequest> m_requests;
};

} // namespace vp::test
