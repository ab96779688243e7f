#pragma once

// Input as a person gives it: mouse and keys go to the top-level window, which hands them to the
// widget under the pointer or to the one with the keyboard focus, as the window system's own events
// would. A modal dialog in front of the window takes them away, as it does for a person.
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <optional>

namespace window_input {

// `widget`'s centre (or `at`, in the widget's coordinates) in its top-level window.
inline QPoint pointInWindow(const QWidget *widget, std::optional<QPoint> at = std::nullopt)
{
    return widget->mapTo(widget->window(), at.value_or(widget->rect().center()));
}

// Clicks `widget` through its top-level window.
inline void click(const QWidget *widget, std::optional<QPoint> at = std::nullopt,
                  Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(widget->window()->windowHandle(), button, modifiers, pointInWindow(widget, at));
}

inline void doubleClick(const QWidget *widget, std::optional<QPoint> at = std::nullopt)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint point = pointInWindow(widget, at);
    QTest::mouseDClick(window, Qt::LeftButton, {}, point);
}

// A key pressed in `window` (a top-level widget): the widget with the focus there receives it.
inline void key(const QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

// `text` typed into `window` key by key (printable ASCII).
inline void type(const QWidget *window, const QString &text)
{
    QWindow *handle = window->window()->windowHandle();
    for (const QChar c : text)
        QTest::keyClick(handle, c.toLatin1());
}

// The application's modal window in front (a file dialog, a message box), once it is shown.
template<typename W = QWidget> W *waitForModal(int timeoutMs = 5000)
{
    W *found = nullptr;
    testing_support::waitUntil(
        [&] {
            found = qobject_cast<W *>(QApplication::activeModalWidget());
            return found && found->isVisible();
        },
        timeoutMs);
    return found;
}

// Answers the open file dialog as a person would: selects what its file-name field holds, types
// `path` over it and presses Enter. Qt's own dialog is expected (a native one has no field here).
// Returns false when no such dialog is open.
inline bool answerFileDialog(const QString &path)
{
    auto *dialog = waitForModal<QFileDialog>();
    if (!dialog || !dialog->testOption(QFileDialog::DontUseNativeDialog))
        return false;
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!field || !testing_support::waitUntil([&] { return field->hasFocus(); }))
        return false;
    key(dialog, Qt::Key_A, Qt::ControlModifier);
    type(dialog, path);
    key(dialog, Qt::Key_Return);
    return true;
}

// Closes the open file dialog with Esc. Returns false when none is open.
inline bool cancelFileDialog()
{
    auto *dialog = waitForModal<QFileDialog>();
    if (!dialog)
        return false;
    key(dialog, Qt::Key_Escape);
    return true;
}

} // namespace window_input
