// A list view with plain fixed-height rows, shown offscreen, and helpers to find and drag rows.
#pragma once

#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/recyclable_row_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "list_fixtures.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace list_fixtures {

constexpr int rowHeight = 30;
constexpr int sectionHeight = 20;
constexpr int headerHeight = 40;

// A row that shows its item's uuid and can show another item in place.
class TestRow : public QLabel, public RecyclableRowView
{
public:
    explicit TestRow(const ListItemRef &item)
        : QLabel(item->uuid)
    {
        setFixedHeight(rowHeight);
        ++created;
    }
    bool showItem(const ListItemRef &item, int) override
    {
        setText(item->uuid);
        return true;
    }
    static inline int created = 0;
};

struct ListViewHarness
{
    explicit ListViewHarness(QWidget *parent = nullptr, QSize size = QSize(300, 400))
    {
        view = new QVListView(parent);
        view->setItemBuilder([](const ListItemRef &item, int) { return new TestRow(item); });
        view->setSectionHeaderBuilder([](const ListSection &section, int) {
            auto *label = new QLabel(QLatin1Char('[') + section.id + QLatin1Char(']'));
            label->setFixedHeight(sectionHeight);
            return label;
        });
        view->setEmptyViewBuilder([] { return new QLabel(QStringLiteral("nothing here")); });
        if (!parent) {
            owned.reset(view);
            view->resize(size);
            view->show();
        }
    }

    void withHeader()
    {
        view->setHeaderBuilder([] {
            auto *label = new QLabel(QStringLiteral("header"));
            label->setFixedHeight(headerHeight);
            return label;
        });
    }

    SliverScrollView *scroll() const { return view->scrollView(); }

    // The widget showing the row with this text ("a", "[s0]", "header"), when built.
    QWidget *rowWidget(const QString &text) const
    {
        scroll()->ensureLayout();
        for (int row : scroll()->builtRows(view->sliver())) {
            auto *label = qobject_cast<QLabel *>(scroll()->rowView(view->sliver(), row));
            if (label && label->text() == text)
                return label;
        }
        return nullptr;
    }

    // The texts of the built rows, top to bottom.
    QStringList builtTexts() const
    {
        scroll()->ensureLayout();
        QStringList texts;
        for (int row : scroll()->builtRows(view->sliver())) {
            auto *label = qobject_cast<QLabel *>(scroll()->rowView(view->sliver(), row));
            texts << (label ? label->text() : QString());
        }
        return texts;
    }

    QStringList itemUuids() const
    {
        QStringList uuids;
        for (const ListItemRef &item : view->items())
            uuids << item->uuid;
        return uuids;
    }

    // Presses the row and holds it until a drag has started (or, for a row that cannot be picked
    // up, for longer than the delay).
    QWidget *pressAndHold(const QString &text, QPoint at = QPoint(10, 10), bool expectDrag = true)
    {
        QWidget *widget = press(text, at);
        if (expectDrag)
            testing_support::waitUntil([this] { return view->reorderableList()->isDragging(); }, 10000);
        else
            testing_support::settle();
        return widget;
    }

    QWidget *press(const QString &text, QPoint at = QPoint(10, 10))
    {
        QWidget *widget = rowWidget(text);
        if (!widget)
            return nullptr;
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        pointer = widget->mapToGlobal(at);
        return widget;
    }

    // Moves the pressed pointer by (dx, dy) on the screen in steps of at most 5 pixels. The events
    // go to the pressed widget, as the platform sends them, wherever that widget is now.
    void dragBy(QWidget *pressed, int dx, int dy)
    {
        const int steps = std::max({ 1, std::abs(dx) / 5, std::abs(dy) / 5 });
        const QPoint start = pointer;
        for (int i = 1; i <= steps; ++i) {
            pointer = start + QPoint(dx * i / steps, dy * i / steps);
            QTest::mouseMove(pressed, pressed->mapFromGlobal(pointer));
        }
    }

    void release(QWidget *pressed)
    {
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(pointer));
    }

    QVListView *view = nullptr;
    std::unique_ptr<QVListView> owned;
    QPoint pointer; // on the screen
};

} // namespace list_fixtures
