#pragma once

#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>

#include <functional>

class FocusRing;
class QKeyEvent;
class Sliver;
class SliverScrollView;

// The keyboard on the rows of one sliver. The view is one stop for Tab; inside it a current row,
// framed while the view has focus, moves with Up/Down, PageUp/PageDown and Home/End (the view
// scrolls to keep it in sight, building only the rows it shows). Enter opens the current row and
// Space toggles it (see KeyboardRow), the Menu key and Shift+F10 open its context menu at the row.
// The tappable parts inside the rows are left out of the Tab order: the list reaches them.
class RowKeyboardNavigator : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        // Rows the current row can rest on (section headers cannot); all rows when not set.
        std::function<bool(int row)> isNavigable;
        // Keys the list gives a meaning of its own (moving rows, expanding); true when handled.
        std::function<bool(int row, QKeyEvent *event)> extraKey;
    };

    RowKeyboardNavigator(SliverScrollView *view, Sliver *sliver, Handlers handlers = {});
    ~RowKeyboardNavigator() override;

    // The current row, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    bool navigable(int row) const;
    int step(int from, int direction) const;
    int pageStep(int from, int direction) const;
    void ensureVisible(int row);
    void updateRing();
    void leaveTabOrder();
    bool openMenu(int row);

    QPointer<SliverScrollView> m_view;
    QPointer<Sliver> m_sliver;
    Handlers m_handlers;
    QPersistentModelIndex m_current;
    FocusRing *m_ring;
    // The ring marks the keyboard's place: shown once the focus came from the keyboard or a key
    // moved in the list, not after a click.
    bool m_fromKeyboard = false;
};
