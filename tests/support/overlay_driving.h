#pragma once

// Reading and answering the program's own dialogs from a screen test.
//
//     whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *d) { ... });
//     const Alert alert = readAlert(OverlayDialog::topmost());

#include "support/case_scope.h"
#include "support/modal_answer.h"
#include "ui/kit/overlay_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vp::test {

// Runs `answer` on the next dialog in front whose object name is `name`, letting the others (a
// progress dialog) be. Deleting the returned timer withdraws the answer; the end of the case
// withdraws it at the latest.
inline QPointer<QTimer> whenDialogNamed(const QString &name,
                                        std::function<void(OverlayDialog *)> answer)
{
    auto *poll = new QTimer(caseScope());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, answer] {
        OverlayDialog *dialog = OverlayDialog::topmost();
        if (!dialog || dialog->objectName() != name) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
    return poll;
}

// An alert as the user reads it.
struct Alert
{
    QString title;
    QString text;
    QStringList buttons;
};

inline Alert readAlert(OverlayDialog *dialog)
{
    Alert alert;
    if (!dialog) return alert;
    if (auto *title = dialog->findChild<QLabel *>(QStringLiteral("alertTitle"))) {
        alert.title = title->text();
    }
    if (auto *text = dialog->findChild<QLabel *>(QStringLiteral("alertText"))) {
        alert.text = text->text();
    }
    for (int i = 0;; ++i) {
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("alertChoice%1").arg(i));
        if (!button) break;
        alert.buttons << button->text();
    }
    if (auto *close = dialog->findChild<QPushButton *>(QStringLiteral("alertClose"))) {
        alert.buttons << close->text();
    }
    return alert;
}

// Clicks the button of `dialog` that reads `label`.
inline void pressButton(QWidget *dialog, const QString &label)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == label) return button->click();
    }
    ADD_FAILURE() << "no button " << label.toStdString();
}

// Types `keys` where the focus of `dialog` is, one key after the other, as a user would: "\t" is
// Tab, "\n" Enter, any other character its own key.
inline void typeKeys(OverlayDialog *dialog, const QString &keys)
{
    for (const QChar key : keys) {
        QWidget *focus = dialog->focusWidget();
        ASSERT_TRUE(focus) << "no focus in " << dialog->objectName().toStdString();
        if (key == QLatin1Char('\t')) {
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (key == QLatin1Char('\n')) {
            QTest::keyClick(focus, Qt::Key_Return);
        } else {
            QTest::keyClick(focus, key.toLatin1());
        }
    }
}

// Moves the pointer to `place` in the top-level `window` and clicks there through the window, as
// the platform would: the widget under the pointer at that moment, whichever it is, gets the
// click.
inline void clickAt(QWidget *window, QPoint place)
{
    QWindow *handle = window->windowHandle();
    ASSERT_TRUE(handle);
    QTest::mouseMove(handle, place);
    QTest::mouseClick(handle, Qt::LeftButton, {}, place);
}

// Once the next modal dialog opens, reads it as an alert into `read` and presses `answer`, or
// dismisses it with Escape when there is none.
inline void whenAlertOpens(Alert &read, std::optional<QString> answer)
{
    whenModalOpens([&read, answer = std::move(answer)](QWidget *dialog) {
        read = readAlert(qobject_cast<OverlayDialog *>(dialog));
        if (answer) {
            pressButton(dialog, *answer);
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
}

} // namespace vp::test
