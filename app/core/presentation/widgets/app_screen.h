#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

// The frame of every full screen: the screen's background, optional vertical scrolling, an
// optional rounded desktop panel, and the back action. A screen derives from it, provides its
// content, and overrides the other operations as needed. The frame builds the screen when it is
// first shown (or on `ensureBuilt`).
class AppScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AppScreen(QWidget *parent = nullptr);

    void ensureBuilt();
    bool isBuilt() const { return m_content != nullptr; }
    QWidget *content() const { return m_content; }

    // The background in effect: the screen's own or the default of the theme.
    QColor backgroundColor() const;
    // Whether the content is shrunk for an on-screen keyboard (there is none on the desktop).
    bool shrinksForKeyboard() const { return resizeToAvoidBottomInset().value_or(false); }
    bool isScrolling() const { return useScrollView(); }
    bool isRounded() const { return useRoundedView(); }

    // The back action while this screen is the current page: closes a dialog open above the pages
    // and keeps the page (false); otherwise answers true, first reopening a task's view when the
    // user returns to the page from which it was left.
    QCoro::Task<bool> handleBackRequest();

protected:
    virtual QWidget *buildContent() = 0;
    virtual std::optional<QColor> scaffoldBackgroundColor(bool isDark) const;
    virtual std::optional<bool> resizeToAvoidBottomInset() const { return std::nullopt; }
    virtual bool useScrollView() const { return false; }
    virtual bool useRoundedView() const { return false; }
    // The trailing view of a mobile navigation bar; not placed on the desktop.
    virtual QWidget *navBarTrailingBuilder() { return nullptr; }

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyBackground();

    QWidget *m_content = nullptr;
};

// A screen shown in the rounded desktop panel, on the dark page background or white.
class DesktopRoundedAppScreen : public AppScreen
{
    Q_OBJECT

public:
    using AppScreen::AppScreen;

protected:
    std::optional<QColor> scaffoldBackgroundColor(bool isDark) const override;
    bool useRoundedView() const override { return true; }
};
