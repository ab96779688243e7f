#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

// One scrolling tab page of an editor: the views of the page in one column inside a vertical scroll
// area, 32 free below the last one, over a background colour (the editor panel's by default).
//
// `rebuild()` calls the content builder again and shows the views it returns, in that order. The
// builder is expected to hand out the same views on every call (the editor creates them once and
// updates them from its state), so a rebuild keeps what they hold: typed text, focus, the scroll
// position. A view the builder no longer returns is hidden and stays owned by the page, so that a
// later rebuild can show it again.
//
// The page keeps the keyboard inside itself and in the order a person reads it: as the editors bind
// Tab to the next tab, Shift+Tab steps through the page's controls row by row from the top
// (left to right within a row), from the last back to the first, and scrolls the control into view.
class ScrollTabView : public QWidget
{
    Q_OBJECT

public:
    using ContentBuilder = std::function<QList<QWidget *>()>;

    static constexpr int bottomSpace = 32;

    explicit ScrollTabView(ContentBuilder builder, std::optional<QColor> background = std::nullopt,
                           QWidget *parent = nullptr);

    void rebuild();
    // The views shown, in order.
    QList<QWidget *> shownViews() const;
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    // For pages whose builder needs the page itself: build with `setContentBuilder` once the page's
    // own members exist.
    explicit ScrollTabView(std::optional<QColor> background, QWidget *parent = nullptr);
    void setContentBuilder(ContentBuilder builder);

    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ContentBuilder m_builder;
    std::optional<QColor> m_background;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_layout;
    QList<QPointer<QWidget>> m_shown;
};
