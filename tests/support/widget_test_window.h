#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QWidget>

#include <memory>

// A shown, active top-level window to place components in.
class TestWindow
{
public:
    explicit TestWindow(QSize size = QSize(1000, 700))
        : m_window(std::make_unique<QWidget>())
    {
        m_window->resize(size);
        new QVBoxLayout(m_window.get());
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_window.get());
    }

    QWidget *window() const { return m_window.get(); }

    // Places `widget` in the window's layout and lets it be laid out.
    template<typename W> W *add(W *widget)
    {
        m_window->layout()->addWidget(widget);
        widget->show();
        QCoreApplication::processEvents();
        return widget;
    }

private:
    std::unique_ptr<QWidget> m_window;
};

// The widget that has the keyboard focus, or `fallback`.
inline QWidget *focusOr(QWidget *fallback)
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : fallback;
}
