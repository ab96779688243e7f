/*
 * Builds a row of a back arrow, a title and a forward arrow, and turns clicks on the arrows into
 * calls of the two callbacks taken at construction. The row keeps no value to step through: a
 * click changes nothing here by itself, and the shown text changes only when setTitle is called.
 * An arrow's icon is rendered by a theme follower, apart from its fixed size and cursor.
 */
#include "features/lists/common/calendar_spin_box.h"

#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

namespace {

QToolButton *chevron(DesktopIcons::Icon icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The colour and pixel ratio are baked into the pixmap, so another theme needs a newly
    // rendered icon; that is why it is set inside the follower.
    ThemeHolder::follow(button, [button, icon] {
        button->setIcon(QIcon(DesktopIcons::pixmap(icon, ui::appColors(button).contrastTextColor, 28,
                                                   button->devicePixelRatioF())));
    });
    button->setIconSize(QSize(28, 28));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CalendarSpinBox::CalendarSpinBox(std::function<void()> previous, std::function<void()> next,
                                 std::optional<int> width, QWidget *parent)
    : QWidget(parent)
    , m_previous(std::move(previous))
    , m_next(std::move(next))
    , m_title(new ShrinkingLabel(QString(), TextStyle { .size = 17, .weight = 700 }, 10, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(width ? 4 : 0);
    QToolButton *back = m_back = chevron(DesktopIcons::arrowBack, this);
    QToolButton *forward = m_forward = chevron(DesktopIcons::arrowForward, this);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(back);
    layout->addWidget(m_title, width ? 1 : 0);
    layout->addWidget(forward);
    if (width)
        setFixedWidth(*width);
    // Both callbacks are called without a check, so they must be set: an empty std::function
    // throws when called.
    connect(back, &QToolButton::clicked, this, [this] { m_previous(); });
    connect(forward, &QToolButton::clicked, this, [this] { m_next(); });
}

void CalendarSpinBox::setAccessibleLabels(const QString &previous, const QString &next)
{
    m_back->setAccessibleName(previous);
    m_forward->setAccessibleName(next);
}

void CalendarSpinBox::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString CalendarSpinBox::title() const
{
    return m_title->text();
}
