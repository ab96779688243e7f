/*
 * Shows a model as a column of rows and passes the actions of the rows on as its own signals. The
 * row widgets are created once and live as long as the editor; a new model refreshes the rows it
 * needs and rebuilds the column only when the set of rows differs. Data goes down through
 * `setModel` and actions come up through signals, so a control's change becomes lasting only when
 * the owner hands in a new model.
 */
#include "features/edit/task/repetition_editor.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/divider_line.h"
#include "features/edit/task/deadline_date_view.h"
#include "features/edit/task/period_editor.h"
#include "features/edit/task/repetition_counter.h"
#include "features/edit/task/type_selector.h"
#include "features/edit/task/weekday_selector.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/edit_header.h"

#include <QtWidgets/QBoxLayout>

RepetitionEditor::RepetitionEditor(QWidget *parent)
    : QWidget(parent)
    , m_header(new EditHeader(translate(QStringLiteral("repetition"))))
    , m_type(new TypeSelector)
    , m_weekdays(new WeekdaySelector)
    , m_period(new PeriodEditor)
    , m_counter(new RepetitionCounter)
    , m_deadline(new DeadlineDateView)
{
    auto *content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The rows get their parent before the layout holds them, since a parentless widget would
    // appear as a window of its own once shown. They stay hidden until `layoutRows` picks them.
    for (QWidget *row : { static_cast<QWidget *>(m_type), static_cast<QWidget *>(m_weekdays),
                          static_cast<QWidget *>(m_period), static_cast<QWidget *>(m_counter),
                          static_cast<QWidget *>(m_deadline) }) {
        row->setParent(content);
        row->hide();
    }
    m_box = new BorderContainer(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Signal-to-signal connections: the arguments pass through unchanged and nothing is stored
    // here.
    connect(m_type, &TypeSelector::typeChosen, this, &RepetitionEditor::repetitionTypeChanged);
    connect(m_weekdays, &WeekdaySelector::weekdayAdded, this, &RepetitionEditor::repetitionWeekdayAdded);
    connect(m_weekdays, &WeekdaySelector::weekdayRemoved, this, &RepetitionEditor::repetitionWeekdayRemoved);
    connect(m_period, &PeriodEditor::periodIncremented, this, &RepetitionEditor::repetitionPeriodIncremented);
    connect(m_period, &PeriodEditor::periodDecremented, this, &RepetitionEditor::repetitionPeriodDecremented);
    connect(m_counter, &RepetitionCounter::countIncremented, this,
            &RepetitionEditor::repetitionCountIncremented);
    connect(m_counter, &RepetitionCounter::countDecremented, this,
            &RepetitionEditor::repetitionCountDecremented);
    connect(m_deadline, &DeadlineDateView::deadlineDateChanged, this,
            &RepetitionEditor::repetitionDeadlineDateChanged);
    // A default model equals the initial `m_model`, so `setModel` would return early for it; this
    // call is what makes the kind row appear.
    layoutRows();
}

void RepetitionEditor::setPickers(DateTimePickersRef pickers)
{
    m_deadline->setPickers(std::move(pickers));
}

void RepetitionEditor::setQueries(RepetitionQueries queries)
{
    m_deadline->setQueries(std::move(queries));
}

void RepetitionEditor::setModel(const RepetitionEditorModel &model)
{
    if (model == m_model)
        return;
    m_model = model;
    layoutRows();
}

QList<QWidget *> RepetitionEditor::shownRows() const
{
    return m_shown;
}

// Fills the rows the model calls for and collects them in display order, then compares that list
// with what is on screen. Rows that are left out keep their old contents, which is harmless while
// they are hidden because they are filled again before they return.
void RepetitionEditor::layoutRows()
{
    const std::optional<RepetitionSettings> &settings = m_model.settings;
    m_type->setType(settings ? std::optional(settings->typeTitle) : std::nullopt, m_model.type);
    QList<QWidget *> rows { m_type };
    if (settings && settings->weekdays) {
        m_weekdays->setWeekdays(*settings->weekdays);
        rows.append(m_weekdays);
    }
    if (settings && settings->periodTitle) {
        m_period->setTitle(*settings->periodTitle);
        rows.append(m_period);
    }
    if (settings) {
        m_counter->setValue(m_model.type, settings->count);
        rows.append(m_counter);
    }
    if (settings && settings->deadline) {
        m_deadline->setDeadlineText(*settings->deadline);
        rows.append(m_deadline);
    }
    // With the same rows in the same order the new values are already in place, so the layout and
    // its dividers stay untouched.
    if (rows == m_shown)
        return;

    // `takeAt` hands over the layout item, which the caller must delete; the row widget inside it
    // is not deleted with it.
    while (m_rows->count() > 0)
        delete m_rows->takeAt(0);
    for (QWidget *divider : std::as_const(m_dividers))
        divider->deleteLater();
    m_dividers.clear();
    for (QWidget *row : { static_cast<QWidget *>(m_type), static_cast<QWidget *>(m_weekdays),
                          static_cast<QWidget *>(m_period), static_cast<QWidget *>(m_counter),
                          static_cast<QWidget *>(m_deadline) })
        row->setVisible(rows.contains(row));
    // A divider goes before each row but the first: kind, period, counter and last occurrence make
    // four rows with three dividers, and the kind row alone has none.
    for (int index = 0; index < rows.size(); ++index) {
        if (index > 0) {
            auto *divider = new HDivider;
            m_dividers.append(divider);
            m_rows->addWidget(divider);
        }
        m_rows->addWidget(rows[index]);
    }
    m_shown = rows;
}
