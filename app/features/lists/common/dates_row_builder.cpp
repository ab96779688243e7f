/*
 * Swaps a plain date label for the environment's dates row once one can be found. build returns a
 * slot holding the label; realiseWhenPlaced attaches a watcher to the row, which finds the slots
 * below it and asks each to replace its label. The watcher tries at once, then on each reparenting
 * or show of the row, and removes itself when no slot is pending. The slots must be below the row
 * by then, since a watcher that finds a builder but no slot also removes itself.
 */
#include "features/lists/common/dates_row_builder.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/lists/common/row_palette.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Set by the slot and searched for by the watcher, so both must use this constant.
constexpr const char *slotName = "datesRowSlot";

QColor statusColor(DatesStatus status, bool grayed, bool dark)
{
    // Graying wins over the status: a grayed overdue date is grey.
    if (grayed)
        return QColor::fromRgba(RowPalette::grey);
    switch (status) {
    case DatesStatus::overdue:
        return QColor::fromRgba(RowPalette::overdue);
    case DatesStatus::today:
        return QColor::fromRgba(RowPalette::today);
    case DatesStatus::other:
        break;
    }
    return RowPalette::chipText(dark);
}

QLabel *standIn(const DatesRowBuilder::Input &input)
{
    auto *label = new QLabel(input.datesInfo.datesTitle);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    // Status and graying are captured by value because `input` is only a reference; dark mode is
    // read anew on each run.
    ThemeHolder::follow(label, [label, status = input.datesInfo.status, grayed = input.grayed] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, statusColor(status, grayed, ui::isDarkMode(label)));
        label->setPalette(palette);
    });
    label->setAttribute(Qt::WA_TransparentForMouseEvents, input.ignoresPointer);
    return label;
}

// Holds the plain text until the environment's dates row takes its place.
class DatesRowSlot : public QWidget
{
public:
    explicit DatesRowSlot(DatesRowBuilder::Input input)
        : m_input(std::move(input))
    {
        setObjectName(QLatin1String(slotName));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_content = standIn(m_input);
        layout->addWidget(m_content);
        setAttribute(Qt::WA_TransparentForMouseEvents, m_input.ignoresPointer);
    }

    void realise(const DatesRowBuilder::Builder &builder)
    {
        if (m_realised || !builder)
            return;
        QWidget *row = builder(m_input);
        // A null row leaves the label in place and the slot pending, so a later event can try
        // again.
        if (!row)
            return;
        m_realised = true;
        row->setAttribute(Qt::WA_TransparentForMouseEvents, m_input.ignoresPointer);
        // replaceWidget hands back the old layout item and leaves the old widget alive, so both
        // are deleted here.
        delete layout()->replaceWidget(m_content, row);
        delete m_content;
        m_content = row;
    }

    bool isRealised() const { return m_realised; }

private:
    DatesRowBuilder::Input m_input;
    QWidget *m_content = nullptr;
    bool m_realised = false;
};

// Realises the dates rows below the widget it filters when that widget is placed or shown.
class PlacementWatcher : public QObject
{
public:
    explicit PlacementWatcher(QWidget *row)
        : QObject(row)
    {
        row->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ParentChange arrives after the new parent is set, so the environment lookup sees the new
        // place. It reports only the row's own move; Show covers a row whose ancestor was placed
        // instead.
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
            realise(static_cast<QWidget *>(watched));
        return false;
    }

    void realise(QWidget *row)
    {
        const DatesRowBuilder::Builder builder = WidgetEnvironment::of(row).datesRow;
        if (!builder)
            return;
        bool pending = false;
        for (QWidget *child : row->findChildren<QWidget *>(QLatin1String(slotName))) {
            // An object name is no proof of type, so the cast passes over other widgets that carry
            // the same name.
            if (auto *slot = dynamic_cast<DatesRowSlot *>(child)) {
                slot->realise(builder);
                pending = pending || !slot->isRealised();
            }
        }
        // Deletion is deferred because this can run inside eventFilter, while Qt is still using
        // the watcher.
        if (!pending)
            deleteLater();
    }
};

} // namespace

QWidget *DatesRowBuilder::build(const Input &input)
{
    return new DatesRowSlot(input);
}

void DatesRowBuilder::realiseWhenPlaced(QWidget *row)
{
    (new PlacementWatcher(row))->realise(row);
}
