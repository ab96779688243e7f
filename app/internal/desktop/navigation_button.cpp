/*
 * Builds a side bar button from an icon and a label stacked in one tap area, then keeps the
 * label's visibility and both colours in step with its state. The title and the window height
 * together decide whether the label shows, so each of their setters evaluates isLabelShown()
 * again. Selection and theme changes both go through applyColors().
 */
#include "internal/desktop/navigation_button.h"

#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/desktop_tap.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

NavigationButton::NavigationButton(const DesktopIcon &icon, std::optional<QString> title,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_icon = new DesktopIconView(icon, 28, QSize(52, 52));
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_label = new QLabel;
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setFont(DesktopStyle::font(12, 700));
    m_label->setFixedWidth(96);
    column->addWidget(m_label, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tap = makeTapArea(content, std::move(onTap));
    layout->addWidget(m_tap);
    // Needs m_label, so it runs after the column is built. The stored window height is still 0
    // here, which keeps even a titled label hidden until setWindowHeight() reports more than 690.
    setTitle(std::move(title));
    ThemeHolder::follow(this, [this] { applyColors(); });
}

void NavigationButton::setTitle(std::optional<QString> title)
{
    m_title = std::move(title);
    m_label->setText(m_title.value_or(QString()));
    m_label->setVisible(isLabelShown());
}

void NavigationButton::setAccessibleLabel(const QString &label)
{
    m_tap->setAccessibleName(label);
}

void NavigationButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyColors();
}

void NavigationButton::setWindowHeight(int height)
{
    m_windowHeight = height;
    m_label->setVisible(isLabelShown());
}

bool NavigationButton::isLabelShown() const
{
    // The comparison is strict: at a height of 690 the label is hidden, at 691 it shows. An empty
    // but present title still counts as a title.
    return m_title.has_value() && m_windowHeight > labelsMinWindowHeight;
}

QColor NavigationButton::foreground() const
{
    return m_selected ? DesktopStyle::accent(this) : DesktopStyle::idleForeground(this);
}

void NavigationButton::applyColors()
{
    const QColor color = foreground();
    m_icon->setColor(color);
    // Changing a copy of the label's own palette leaves its other colour roles as they were.
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
}
