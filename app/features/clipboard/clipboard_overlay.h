#pragma once

#include "features/clipboard/clipboard_button.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

// Keeps the paste pair centred at the bottom of a list page (32 from the sides, 48 above the
// bottom) while the app state asks for it and the clipboard can paste at the current location.
// The page's owner calls `refresh` when the location or the app state changes.
class ClipboardOverlay : public QObject
{
    Q_OBJECT

public:
    static constexpr int sideMargin = 32;
    static constexpr int bottomMargin = 48;

    struct Dependencies
    {
        std::function<QString()> location;
        // The app state's "show the paste button".
        std::function<bool()> needsShow;
        std::function<bool(const QString &location)> canPaste;
        // Starts the paste at the location; does not wait for it.
        std::function<void(QWidget *context, const QString &location)> paste;
        std::function<void()> clear;
        // Hides the pair app-wide (the app state's "hide the paste button").
        std::function<void()> hide;
    };

    ClipboardOverlay(QWidget *page, Dependencies services);

    void refresh();
    ClipboardButton *button() const { return m_button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_page;
    Dependencies m_services;
    QPointer<ClipboardButton> m_button;
};
