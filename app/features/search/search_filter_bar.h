#pragma once

#include "features/search/search_filter.h"

#include <QtWidgets/QWidget>

#include <functional>

class QPushButton;

// The row of kind filters above the search results: all, categories, contexts, projects, tasks.
// A tap selects the button and reports its filter, also when it was selected already.
class SearchFilterBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 8;

    explicit SearchFilterBar(std::function<void(SearchFilter)> onSelected, QWidget *parent = nullptr);

    void setSelected(SearchFilter filter);
    SearchFilter selected() const { return m_selected; }
    QPushButton *button(SearchFilter filter) const;

private:
    void applyLook();

    std::function<void(SearchFilter)> m_onSelected;
    QList<QPushButton *> m_buttons;
    SearchFilter m_selected = SearchFilter::all;
};
