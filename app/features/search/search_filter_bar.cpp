/*
 * Builds a row of buttons, one for each kind of search filter, and paints the selected one in the
 * accent colour. A click moves the selection first and then reports the filter, while a selection
 * set from outside only repaints and reports nothing. Button position, title and enum value are
 * tied together by casts, so their order must agree.
 */
#include "features/search/search_filter_bar.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_colors.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

SearchFilterBar::SearchFilterBar(std::function<void(SearchFilter)> onSelected, QWidget *parent)
    : QWidget(parent)
    , m_onSelected(std::move(onSelected))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    const char *const titles[] = { "all_title", "categories_title", "contexts_title", "projects_title",
                                   "tasks_title" };
    // The index doubles as the enum value: 3 takes "projects_title" and becomes SearchFilter(3),
    // which is projects. Another filter needs a title at the same position and a higher bound
    // here.
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(translate(QString::fromLatin1(titles[i])));
        button->setObjectName(QStringLiteral("SearchFilterButton"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(32);
        const auto filter = SearchFilter(i);
        connect(button, &QPushButton::clicked, this, [this, filter] {
            // Selecting comes before reporting, so the callback already reads the new filter from
            // selected().
            setSelected(filter);
            if (m_onSelected)
                m_onSelected(filter);
        });
        m_buttons.append(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    // Comes after the loop because applyLook works on the finished button list.
    ThemeHolder::follow(this, [this] { applyLook(); });
}

void SearchFilterBar::setSelected(SearchFilter filter)
{
    // Setting the same filter again skips rebuilding the five style sheets.
    if (filter == m_selected)
        return;
    m_selected = filter;
    applyLook();
}

QPushButton *SearchFilterBar::button(SearchFilter filter) const
{
    // A filter outside the list gives a null pointer, as value() returns a default for a bad
    // index.
    return m_buttons.value(int(filter));
}

void SearchFilterBar::applyLook()
{
    const bool dark = ui::isDarkMode(this);
    const QColor accent = ui::appColors(this).accentColor;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool selected = i == int(m_selected);
        const QString fill =
            selected ? accent.name() : (dark ? QStringLiteral("#3a3a3c") : QStringLiteral("#ffffff"));
        const QString text = selected ? QStringLiteral("#ffffff")
                                      : (dark ? QStringLiteral("#ffffff") : QStringLiteral("#1c1c1e"));
        m_buttons[i]->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                " padding: 0 14px; font-size: 13px; font-weight: 600; }")
                .arg(fill, text, selected ? accent.name() : QStringLiteral("#d1d1d6")));
        m_buttons[i]->setChecked(selected);
    }
}
