/*
 * Turns taps on the two buttons into signals and shows the title it is given. A tap does not
 * change the title by itself: the owner answers the signal by calling `setTitle`, which also
 * renames the buttons for accessibility and decides whether the new text fades in.
 */
#include "features/edit/task/period_editor.h"

#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/edit/task/repetition_buttons.h"
#include "features/shared/edit/edit_item_container.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>

PeriodEditor::PeriodEditor(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel)
{
    // The tap handlers hold a guarded pointer, so a tap handled after the editor is gone emits
    // nothing.
    QPointer<PeriodEditor> self(this);
    m_decrement =
        repetition_buttons::glyphButton(repetition_buttons::minusGlyph, QStringLiteral("-"), [self] {
            if (self)
                Q_EMIT self->periodDecremented();
        });
    m_increment = repetition_buttons::glyphButton(repetition_buttons::plusGlyph, QStringLiteral("+"), [self] {
        if (self)
            Q_EMIT self->periodIncremented();
    });
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(ui::font(15, 600));
    m_effect = new QGraphicsOpacityEffect(m_title);
    // Full opacity at rest lets the first title appear without a fade.
    m_effect->setOpacity(1.0);
    m_title->setGraphicsEffect(m_effect);
    m_fade = new QPropertyAnimation(m_effect, "opacity", this);
    m_fade->setDuration(fadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_decrement, 1);
    row->addWidget(new VDivider);
    row->addWidget(m_title, 3);
    row->addWidget(new VDivider);
    row->addWidget(m_increment, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditItemContainer(content, false, false));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PeriodEditor::setTitle(const QString &title)
{
    const QString previous = m_title->text();
    if (previous == title)
        return;
    m_title->setText(title);
    m_decrement->setAccessibleName(title + QStringLiteral(" -"));
    m_increment->setAccessibleName(title + QStringLiteral(" +"));
    // Going from "day" to "week" (3 and 4 characters) fades, "week" to "year" does not, and
    // neither does the first title, which replaces an empty text.
    if (!previous.isEmpty() && previous.size() != title.size()) {
        ++m_fades;
        // `start` does nothing on a running animation, so a fade under way is stopped to let the
        // new one begin at opacity 0.
        m_fade->stop();
        m_fade->start();
    }
}

QString PeriodEditor::title() const
{
    return m_title->text();
}
