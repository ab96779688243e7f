#pragma once

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

// A column of tab tiles (200 wide) beside the page area, which takes the remaining width and shows
// the page of the current index. Pages stay alive while another one is shown, with their scroll
// position; the number of tabs is fixed for the life of the view.
//
// `animateTo` moves to another index: first the change-started callback runs with (true, new index,
// previous index, 0), then the page changes and the changed callback runs with (new index, previous
// index). Moving to the current index does nothing.
class VerticalTabBarView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tileColumnWidth = 200;

    using ChangeStarted = std::function<void(bool, int newIndex, int previousIndex, int offset)>;
    using Changed = std::function<void(int newIndex, int previousIndex)>;

    // `tiles` and `pages` are in the same order and of the same length; the view takes both.
    VerticalTabBarView(const QList<QWidget *> &tiles, const QList<QWidget *> &pages,
                       ChangeStarted onChangeStarted, Changed onChanged, QWidget *parent = nullptr);

    int currentIndex() const { return m_index; }
    int count() const { return static_cast<int>(m_pages.size()); }
    void animateTo(int index);

    QWidget *tile(int index) const { return m_tiles.value(index); }
    QWidget *page(int index) const { return m_pages.value(index); }
    QWidget *currentPage() const { return page(m_index); }

private:
    QList<QWidget *> m_tiles;
    QList<QWidget *> m_pages;
    ChangeStarted m_onChangeStarted;
    Changed m_onChanged;
    QStackedWidget *m_stack;
    int m_index = 0;
};
