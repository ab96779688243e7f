/*
 * Shows a repetition count and reports taps as signals, without changing the count itself.
 * `setValue` is the one place that switches between the endless form and the counted form, and the
 * owner calls it again once it has handled a signal. Both forms are built once in the constructor
 * and then only shown or hidden.
 */
#include "features/edit/task/repetition_counter.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/edit/task/repetition_buttons.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/elided_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

RepetitionCounter::RepetitionCounter(QWidget *parent)
    : QWidget(parent)
    , m_label(new ElidedLabel(QString(), TextStyle { .size = 15, .weight = 500 }))
    , m_countLabel(new QLabel)
    , m_group(new QWidget)
{
    QPointer<RepetitionCounter> self(this);
    // The add button and the increment button share this handler, so a listener gets the same
    // signal for the first count and for later ones and must tell them apart by its own state.
    const auto increment = [self] {
        if (self)
            Q_EMIT self->countIncremented();
    };
    m_add = repetition_buttons::glyphButton(repetition_buttons::plusGlyph, QStringLiteral("+"), increment);
    m_add->setFixedWidth(50);
    m_decrement =
        repetition_buttons::glyphButton(repetition_buttons::minusGlyph, QStringLiteral("-"), [self] {
            if (self)
                Q_EMIT self->countDecremented();
        });
    m_increment =
        repetition_buttons::glyphButton(repetition_buttons::plusGlyph, QStringLiteral("+"), increment);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(ui::font(15, 600));
    auto *group = new QHBoxLayout(m_group);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(0);
    group->addWidget(m_decrement, 1);
    group->addWidget(m_countLabel, 1);
    group->addWidget(m_increment, 1);
    // With no spacing and equal stretch, 120 gives each of the three parts 40.
    m_group->setFixedWidth(120);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_label, 1);
    row->addWidget(m_add);
    row->addWidget(m_group);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditItemContainer(content, true, false));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Runs after the layouts have given the buttons and the group a parent, because showing a
    // parentless widget would open it as a window. The counter thus starts as endless.
    setValue(std::nullopt, std::nullopt);
}

void RepetitionCounter::setValue(std::optional<RepetitionType> type, std::optional<int> count)
{
    m_count = count;
    // An absent `type` compares unequal to `byDaysOfWeek` and so gets the general label.
    m_label->setText(translate(type == RepetitionType::byDaysOfWeek ? QStringLiteral("number_of_weeks")
                                                                    : QStringLiteral("repetition_count")));
    // Presence decides, not the value: a count of 5 shows "5" with the group, a count of 0 would
    // show "0" with the group, and no count leaves the text empty.
    m_countLabel->setText(count ? QString::number(*count) : QString());
    m_add->setVisible(!count);
    m_group->setVisible(count.has_value());
    // These names are built from the label, so they must follow its `setText`.
    m_add->setAccessibleName(m_label->text() + QStringLiteral(" +"));
    m_decrement->setAccessibleName(m_label->text() + QStringLiteral(" -"));
    m_increment->setAccessibleName(m_label->text() + QStringLiteral(" +"));
}

QString RepetitionCounter::labelText() const
{
    return m_label->text();
}

QString RepetitionCounter::countText() const
{
    return m_countLabel->text();
}
