#pragma once

#include "features/shared/edit/edit_tab.h"
#include "features/shared/edit/editor_focus_node.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class EditPageScaffold;
class EditTabTile;
class OverlayRoute;
class QStackedWidget;
class QTimer;
class TapArea;
class VerticalTabBarView;

// The frame of every modal editor: the editor page (`EditPageScaffold`: a bar with cancel, title
// and save over a `VerticalTabBarView` of the tabs) inside the frame's own page stack.
//
// Opening: when first shown, the frame selects, 150 ms later, each tab marked to open at start in
// turn (the last one marked stays), and 400 ms later focuses the field of the first focus
// descriptor when its predicate allows and its tab is the current one. Both timers belong to the
// frame, so nothing fires after it is gone.
//
// Tabs: a tile tap, the Tab key (without modifiers, from anywhere in the editor page, also inside
// multi-line fields) and `selectTab`/`selectNextTab` change the current tab. After each change the
// fields of the new tab's descriptors are focused when their predicate allows, all others lose the
// focus; a tap on the current tile focuses its field again. Shift+Tab keeps Qt's focus step back.
// Pages stay alive, with their scroll position, while another tab is shown.
//
// Saving: the save button and `requestSave()` (editors bind Ctrl+S to it) start the save action
// only while none runs, so an editor saves once however fast it is asked. The frame never touches
// the data itself.
//
// Page stack: `pushPage` shows a page (a picker, a checklist) in place of the editor page inside the
// same panel; `popPage` returns to the editor page with its fields as they were. Esc closes the
// whole panel through its route, also while a page is pushed.
class EditDialogScaffold : public QWidget
{
    Q_OBJECT

public:
    using SaveAction = std::function<QCoro::Task<>()>;

    static constexpr int openTabDelayMs = 150;
    static constexpr int openFocusDelayMs = 400;

    EditDialogScaffold(const QString &title, QList<EditTab> tabs, QList<EditorFocusNode> focusNodes,
                       SaveAction saveAction, QWidget *parent = nullptr);
    ~EditDialogScaffold() override;

    // The frame that holds `widget`, or none.
    static EditDialogScaffold *of(const QWidget *widget);

    int currentIndex() const { return m_index; }
    int tabCount() const { return static_cast<int>(m_tabs.size()); }
    // As a tap on the tile of `index`.
    void selectTab(int index);
    // As the Tab key: the next tab, or the first after the last.
    void selectNextTab();

    // Starts the save action unless one is running.
    void requestSave();
    bool isSaving() const { return m_saving; }

    // Shows `page` (the frame takes it) over the editor page; completes with the result given to
    // `popPage`, or with an empty value when the frame goes away first.
    QCoro::Task<QVariant> pushPage(QWidget *page);
    // Closes the topmost pushed page with `result`; nothing when only the editor page is shown.
    void popPage(const QVariant &result = {});
    // Pages pushed over the editor page.
    int pushedPageCount() const;
    QWidget *topPage() const;

    // What the editor does when its panel's route closes by a back request (the editors save a
    // titled object silently): not after Escape, which discards, and not when the editor page
    // closed itself (cancel, or the close after a save).
    void setBackCloseAction(std::function<void()> action) { m_backCloseAction = std::move(action); }

    EditPageScaffold *editorPage() const { return m_editorPage; }
    VerticalTabBarView *tabBar() const { return m_tabBar; }
    TapArea *tabTile(int index) const { return m_tileAreas.value(index); }

Q_SIGNALS:
    void currentIndexChanged(int index);
    // A save action has finished (or failed); the next request may start another.
    void saveFinished();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PushedPage
    {
        QPointer<QWidget> page;
        QPointer<QObject> result; // carries the result to the waiting `pushPage`
        QPointer<QWidget> focusBelow; // the field to focus again when the page closes
    };

    static QCoro::Task<> runSave(QPointer<EditDialogScaffold> self, SaveAction action);

    void setCurrentIndex(int index);
    void tileTapped(int index);
    void openAtStartTabs();
    void focusFirstDescriptor();
    // Focuses the allowed descriptors of tab `index`, releases the others.
    void applyFocusFor(int index);
    void requestFocus(QWidget *node);
    void releaseFocus(QWidget *node);
    void routeClosed();

    QList<EditTab> m_tabs;
    QList<EditorFocusNode> m_focusNodes;
    SaveAction m_saveAction;
    QStackedWidget *m_stack;
    EditPageScaffold *m_editorPage;
    VerticalTabBarView *m_tabBar;
    QList<EditTabTile *> m_tiles;
    QList<TapArea *> m_tileAreas;
    QList<PushedPage> m_pushed;
    QTimer *m_tabTimer;
    QTimer *m_focusTimer;
    int m_index = 0;
    bool m_saving = false;
    bool m_opened = false;
    std::function<void()> m_backCloseAction;
    QPointer<OverlayRoute> m_route;
    bool m_discard = false; // Escape reached the route
};
