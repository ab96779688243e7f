#pragma once

#include "features/shared/edit/scroll_tab_view.h"
#include "features/shared/popup/object_selection_options.h"

#include <QtCore/QList>

class ColorContextsView;
class ContextsView;
class FavoriteSwitcher;
class PriorityContextsView;
class QVBoxLayout;

// What the metadata tab shows of the task editor's state (the favourite flag is read once).
struct TaskMetaTabModel
{
    QList<SelectionListItem> contextDataList;
    QList<SelectionListItem> colorContextsList;
    bool isFavorite = false;
};

// The metadata tab of the task editor: the plain contexts, the priority, the colour and, under
// "additional_options_title", the favourite switch. The tab is its own focus node, so that the
// editor's keys keep working while it is shown. It changes nothing itself: every user action is
// reported through the signal named after the editor's event, and the host hands the new state to
// `setModel`; each block is updated only when what it shows changes.
class TaskMetaTabView : public ScrollTabView
{
    Q_OBJECT

public:
    TaskMetaTabView(TaskMetaTabModel model, ObjectSelectionDialog pickObject, QWidget *parent = nullptr);

    void setModel(const TaskMetaTabModel &model);

    // The focus node of the tab for the editor frame.
    QWidget *focusNode() { return this; }
    ContextsView *contextsView() const { return m_contexts; }
    PriorityContextsView *priorityView() const { return m_priority; }
    ColorContextsView *colorView() const { return m_color; }
    FavoriteSwitcher *favoriteSwitcher() const { return m_favorite; }

Q_SIGNALS:
    void contextsChanged(const QList<SelectionListItem> &items);
    void contextRemoved(const SelectionListItem &item);
    void priorityContextAdded(const SelectionListItem &item);
    void priorityContextRemoved();
    void colorContextAdded(const SelectionListItem &item);
    void colorContextRemoved();
    void favoriteChanged(bool isFavorite);

private:
    void makeColorView();

    TaskMetaTabModel m_model;
    ContextsView *m_contexts;
    PriorityContextsView *m_priority;
    ColorContextsView *m_color = nullptr;
    QVBoxLayout *m_colorSlot;
    FavoriteSwitcher *m_favorite;
    QList<QWidget *> m_blocks;
    QStringList m_offeredColors;
};
