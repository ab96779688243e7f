#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class DesktopIconView;
class NavigationBloc;
class QLabel;
class TapArea;

// The keyboard hint of the create button: "CTRL" + "N" on key caps.
class ShortcutHint : public QWidget
{
    Q_OBJECT

public:
    explicit ShortcutHint(QWidget *parent = nullptr);
};

// The create button of the app bar: opens the creation menu of the current route. Its enabled
// flag is true when the button is made and afterwards follows whether objects can be created at
// the current location; while it is false a tap does nothing.
class CreateButton : public QWidget
{
    Q_OBJECT

public:
    // What the button opens, anchored under the button, for a location.
    using MenuOpener = std::function<void(QWidget *anchor, const QString &location)>;

    explicit CreateButton(NavigationBloc *navigation, QWidget *parent = nullptr);
    ~CreateButton() override;

    // The create button of the app bar while one exists.
    static CreateButton *current();
    static void setMenuOpener(MenuOpener opener);

    bool isCreationEnabled() const { return m_enabled; }
    // What a tap does.
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QPointer<NavigationBloc> m_navigation;
    TapArea *m_tap;
    DesktopIconView *m_icon;
    QLabel *m_title;
    bool m_enabled = true;
    bool m_lastSeenEnabled = true;
};

// Acts as a tap on the create button (Ctrl+N); nothing while there is no create button.
void openCreationMenu();
