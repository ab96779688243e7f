/*
 * Shows a checklist as tap rows or, above a size limit, as one list view, with an edit button
 * below. The section builds a first batch of rows at once and the rest from a zero timer, both
 * through the same method, which continues the order and the keyboard chain of the rows already
 * there. The row widget's measuring and painting share static helpers, so the height a layout
 * reserves matches what is drawn, and other lists can use the same look without a widget per row.
 */
#include "features/task_view/presentation/widgets/task_checklists_section.h"

#include "core/common/localization/localization.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/task_card/task_section_container.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_icon.h"
#include "features/task_view/presentation/widgets/checklist_list_view.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kRowPadding = 4;
constexpr int kMarkGap = 12;
} // namespace

ChecklistRowView::ChecklistRowView(QChar mark, QString title, QWidget *parent)
    : QWidget(parent)
    , m_mark(mark)
    , m_title(std::move(title))
{
    // The title wraps, so the row's height depends on the width it is given; the policy tells
    // layouts so.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The text starts after the mark and the gap, at 20 + 12 = 32, so a row 200 wide leaves it 168. It
// keeps at least 10 pixels in a narrower row. The height is only a large placeholder: measuring
// uses the width alone, and paintRow sets the real bottom.
QRect ChecklistRowView::textRect(int width)
{
    const int left = TaskChecklistsSection::kMarkSize + kMarkGap;
    return QRect(left, kRowPadding, qMax(10, width - left), 100000);
}

// A line shorter than the mark is moved down to centre on it, and the height must include that
// shift. With a font 16 high the shift is 2: one line gives max(20, 18) + 8 = 28, two lines give
// 34 + 8 = 42. The shift must stay equal to the one in paintRow, or the last line would be cut.
int ChecklistRowView::heightOf(int textHeight, const QFont &font)
{
    const int shift = std::max(0, (TaskChecklistsSection::kMarkSize - QFontMetrics(font).height()) / 2);
    return qMax(TaskChecklistsSection::kMarkSize, textHeight + shift) + 2 * kRowPadding;
}

// Each call measures afresh, while the widget's own heightForWidth goes through the measure it
// keeps.
int ChecklistRowView::rowHeight(const QFont &font, const QString &title, int width)
{
    WrappedTextMeasure measure;
    return heightOf(measure.height(font, title, textRect(width).width()), font);
}

int ChecklistRowView::heightForWidth(int width) const
{
    return heightOf(m_measure.height(font(), m_title, textRect(width).width()), font());
}

// The preferred width is that of the mark, the gap and the title at its natural width, and the
// height is the one that width needs.
QSize ChecklistRowView::sizeHint() const
{
    const int width = TaskChecklistsSection::kMarkSize + kMarkGap + m_measure.naturalWidth(font(), m_title);
    return QSize(width, heightForWidth(width));
}

// The 10 is the least text width textRect allows, so the minimum is 42 wide and 28 high.
QSize ChecklistRowView::minimumSizeHint() const
{
    return QSize(TaskChecklistsSection::kMarkSize + kMarkGap + 10,
                 TaskChecklistsSection::kMarkSize + 2 * kRowPadding);
}

void ChecklistRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRow(painter, rect(), m_mark, m_title, font(), palette().color(QPalette::WindowText));
}

void ChecklistRowView::paintRow(QPainter &painter, const QRect &area, QChar mark, const QString &title,
                                const QFont &font, const QColor &textColor)
{
    // The painter may belong to a list that draws many rows with it, so its font, pen and hints
    // are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(IconHelper::iconFont(TaskChecklistsSection::kMarkSize));
    painter.setPen(TaskChecklistsSection::markColor());
    // The mark and the title's first line share one centre line.
    const int markSize = TaskChecklistsSection::kMarkSize;
    // The lower of the two is shifted: a line of 16 moves the text down by 2, while a line of 26
    // moves the mark down by 3.
    const int line = QFontMetrics(font).height();
    const int firstLine = std::max(markSize, line);
    painter.drawText(
        QRect(area.left(), area.top() + kRowPadding + (firstLine - markSize) / 2, markSize, markSize),
        Qt::AlignCenter, QString(mark));
    painter.setFont(font);
    painter.setPen(textColor);
    QRect text = textRect(area.width()).translated(area.topLeft());
    text.translate(0, (firstLine - line) / 2);
    // This replaces the placeholder height from textRect, so a title cannot paint below its own
    // row.
    text.setBottom(area.bottom());
    painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title);
    painter.restore();
}

QColor TaskChecklistsSection::markColor()
{
    return QColor(0xBD, 0xBD, 0xBD);
}

TaskChecklistsSection::TaskChecklistsSection(const QList<ChecklistItemData> &items,
                                             std::function<void(QString)> onToggle,
                                             std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent)
    , m_onToggle(std::move(onToggle))
    , m_edit(new QPushButton(translate(QStringLiteral("edit_action_title"))))
{
    // These widgets start without a parent; the layouts they are added to give them one, and with
    // it an owner.
    auto *list = new QWidget;
    m_rowsLayout = new QVBoxLayout(list);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    if (items.size() > kMostRowWidgets) {
        // A widget per row would cost the card seconds to open: one list that builds and paints
        // only what shows.
        m_list = new ChecklistListView(items, m_onToggle);
        m_rowsLayout->addWidget(m_list);
    } else {
        // With 60 items, 24 rows are built here and the other 36 by the timer. The timer has the
        // section as its context, so it does not fire once the section is destroyed.
        addRows(items.mid(0, kRowsInFirstTurn));
        if (items.size() > kRowsInFirstTurn)
            QTimer::singleShot(0, this, [this, rest = items.mid(kRowsInFirstTurn)] { addRows(rest); });
    }

    m_edit->setObjectName(QStringLiteral("checklistEdit"));
    m_edit->setMaximumHeight(50);
    ThemeHolder::follow(m_edit, [edit = m_edit] {
        const QColor accent = ui::appColors(edit).accentColor;
        edit->setIcon(glyphIcon(QChar(0xE857), accent, 18));
        edit->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 12px; "
                                           "padding: 8px 16px; background: transparent; }")
                                .arg(accent.name()));
    });
    // Calling an empty std::function throws, so the click is connected only when there is an
    // action to run.
    m_edit->setEnabled(bool(onEdit));
    if (onEdit)
        connect(m_edit, &QPushButton::clicked, this, [onEdit] { onEdit(); });

    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(new TaskViewSection(QChar(0xE85B), translate(QStringLiteral("checklist_tab_title")), {},
                                          list, std::nullopt, QMargins()));
    auto *button = new QHBoxLayout;
    button->setContentsMargins(TaskViewSection::kSideInset, 0, TaskViewSection::kSideInset, 0);
    button->addWidget(m_edit, 0, Qt::AlignLeft);
    column->addLayout(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TaskSectionContainer(box));
}

// Appends rows after those already built, so the batches must come in the order of the items.
void TaskChecklistsSection::addRows(const QList<ChecklistItemData> &items)
{
    // A locked card has made the section and all it holds inert: rows added later are too.
    const bool inert = testAttribute(Qt::WA_TransparentForMouseEvents);
    for (const ChecklistItemData &item : items) {
        auto *row = new ChecklistRowView(QChar(item.completed ? kCheckedGlyph : kUncheckedGlyph), item.title);
        auto *tap = new TapArea(row);
        tap->setObjectName(QStringLiteral("checklistRow"));
        tap->setHitTestBehavior(HitTestBehavior::opaque);
        tap->setAccessibleName(item.title);
        tap->setAccessibleChecked(item.completed);
        // The handler keeps the uuid and its own copy of the callback, so it depends neither on
        // the item list nor on the row's position.
        if (m_onToggle)
            tap->setOnTap([onToggle = m_onToggle, itemUuid = item.uuid] { onToggle(itemUuid); });
        if (inert) {
            // findChildren does not return the tap area itself, so it is added by hand. The focus
            // policy is cleared as well, because ignoring the mouse alone would leave the row
            // reachable by keyboard.
            QList<QWidget *> widgets = tap->findChildren<QWidget *>();
            widgets.append(tap);
            for (QWidget *widget : widgets) {
                widget->setAttribute(Qt::WA_TransparentForMouseEvents);
                widget->setFocusPolicy(Qt::NoFocus);
            }
        }
        // The layout gives the row its parent here, which has to come first: setTabOrder needs
        // both widgets in the same window.
        m_rowsLayout->addWidget(tap);
        // A row added later comes after the one above it in the keyboard order.
        if (!m_rows.isEmpty())
            setTabOrder(m_rows.last(), tap);
        // Appended last, so that m_rows.last() above still means the previous row, also across the
        // two batches.
        m_rows.append(tap);
    }
}
