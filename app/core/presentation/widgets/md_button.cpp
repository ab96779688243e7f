/*
 * Styles a dialog button by its role and the theme: the constructor stores the role and registers
 * applyTheme(), which derives background and title style from both again.
 */
#include "core/presentation/widgets/md_button.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

MDButton::MDButton(const QString &title, bool primary, std::function<void()> action, QWidget *parent)
    : RoundedButton(title, QSize(210, 38), std::move(action), parent)
    , m_primary(primary)
{
    // Focus comes by Tab and by click; MessageDialog takes it away again from its secondary
    // buttons.
    setFocusPolicy(Qt::StrongFocus);
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

void MDButton::applyTheme()
{
    const AppColors &colors = ui::appColors(this);
    if (m_primary) {
        setBackgroundColor(colors.accentColor);
        setTextStyle(
            TextStyle { .size = 14, .weight = 700, .color = ui::themed(this, 0xFF000000, 0xFFFFFFFF) });
    } else {
        setBackgroundColor(QColor(Qt::transparent));
        setTextStyle(TextStyle { .size = 14, .weight = 700, .color = colors.contrastTextColor });
    }
}
