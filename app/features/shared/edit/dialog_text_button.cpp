/*
 * Wraps a shrinking label in a tap area of fixed size. The accent colour is set through
 * ThemeHolder, while title, alignment and callback are fixed at construction.
 */
#include "features/shared/edit/dialog_text_button.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QBoxLayout>

DialogTextButton::DialogTextButton(const QString &title, bool leftAligned, std::function<void()> onTap,
                                   QWidget *parent)
    : QWidget(parent)
    , m_label(new ShrinkingLabel(title, TextStyle { .size = 14, .weight = 600 }, 10))
    , m_area(new TapArea(m_label))
{
    ThemeHolder::follow(this, [this] {
        // Changes only the colour of the current style, so size and weight stay.
        m_label->setTextStyle(m_label->textStyle().withColor(ui::appColors(this).accentColor));
    });
    m_label->setAlignment((leftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    m_area->setAccessibleName(title);
    if (onTap)
        m_area->setOnTap(std::move(onTap));
    // The fixed size keeps a long title from widening the button; the label has to shrink instead.
    setFixedSize(buttonSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
}
