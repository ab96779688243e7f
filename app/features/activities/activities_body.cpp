/*
 * Builds the widgets of the activity log's list: rows, day headings and the empty view. row()
 * takes its sentence from sentenceKey(), puts it over a greyed row from ListItemsFactory and
 * decides whether a completion time goes below. Headings and completion times share the orange
 * badge(). Nothing is kept between calls, and the widgets come back without a parent, so the
 * caller has to place them.
 */
#include "features/activities/activities_body.h"

#include "core/common/localization/localization.h"
#include "features/activities/activities_placeholder.h"
#include "features/lists/common/list_items_factory.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr QRgb orange = 0xFFFF9F0A;

QLabel *badge(const QString &text, int pixelSize)
{
    auto *label = new QLabel(text);
    // Plain text keeps a title with markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    // name() leaves out the alpha, so %1 becomes "#ff9f0a"; the size then fills %2.
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px;"
                                        " padding: 2px 8px; font-size: %2px; font-weight: 600; }")
                             .arg(QColor::fromRgba(orange).name())
                             .arg(pixelSize));
    return label;
}

} // namespace

// Projects are told apart first, then recurring tasks. Anything else, even an item that is no
// task, gets the one-off sentence, and isSkipped counts only for a recurring task.
QString ActivitiesBody::sentenceKey(const ListItemInfo &row)
{
    if (dynamic_cast<const ProjectItemInfo *>(&row))
        return QStringLiteral("you_completed_project");
    const auto *task = dynamic_cast<const TaskItemInfo *>(&row);
    if (!task || !task->isRecurring)
        return QStringLiteral("you_completed_task");
    return task->isSkipped ? QStringLiteral("you_skipped_recurring_task")
                           : QStringLiteral("you_completed_recurring_task");
}

QWidget *ActivitiesBody::row(const ListItemRef &item,
                             const std::function<QString(const QDateTime &)> &timeTitle)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    // `item` must not be null: it is dereferenced here, before its kind is looked at below.
    auto *sentence = new QLabel(translate(sentenceKey(*item)));
    sentence->setObjectName(QStringLiteral("ActivitySentence"));
    sentence->setContentsMargins(8, 0, 0, 0);
    QFont font = sentence->font();
    font.setPixelSize(12);
    sentence->setFont(font);
    column->addWidget(sentence);

    ObjectRowOptions options;
    options.grayed = true;
    options.useSlidableActions = false;
    // Gives an empty builder when the date or the formatter is missing, so no footer is asked for.
    // Otherwise the builder holds copies of both, because it may run after row() has returned.
    const auto timeFooter = [timeTitle](std::optional<QDateTime> date) -> std::function<QWidget *()> {
        if (!date || !timeTitle)
            return {};
        return [timeTitle, date] {
            auto *holder = new QWidget;
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 2, 0, 2);
            QLabel *time = badge(timeTitle(*date), 11);
            time->setObjectName(QStringLiteral("ActivityCompletionTime"));
            row->addWidget(time);
            row->addStretch(1);
            return holder;
        };
    };
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        // A recurring task leaves footerBuilder unset, even when it has a completion date.
        if (!task->isRecurring)
            options.footerBuilder = timeFooter(task->completionDate);
        column->addWidget(ListItemsFactory::task(task, std::move(options)));
    } else if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        options.footerBuilder = timeFooter(project->completionDate);
        column->addWidget(ListItemsFactory::project(project, std::move(options)));
    } else {
        throw std::logic_error("An activity row of an unknown kind");
    }
    return block;
}

QWidget *ActivitiesBody::dateHeader(const ListSection &section, int sectionIndex)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Every heading gets the same height: the list sizes headings alike, so the space that sets the
    // days apart stands above the first heading too.
    Q_UNUSED(sectionIndex);
    // With the band of 50 this makes each heading 74 high, whatever its title or index.
    column->addSpacing(24);
    auto *band = new QWidget;
    band->setFixedHeight(50);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(8, 0, 0, 0);
    QLabel *title = badge(section.title, 13);
    title->setObjectName(QStringLiteral("ActivityDateHeader"));
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addWidget(band);
    return header;
}

QWidget *ActivitiesBody::placeholder()
{
    return new ActivitiesPlaceholder;
}
