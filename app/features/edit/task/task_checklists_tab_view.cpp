/*
 * Wraps the shared checklist content in a tab and turns its callbacks into Qt signals. State flows
 * down through setState and user actions flow up through the signals; the tab itself keeps no
 * checklist data.
 */
#include "features/edit/task/task_checklists_tab_view.h"

#include "core/presentation/widgets/ui_style.h"
#include "features/edit/checklist/checklist_tab_view_content.h"
#include "features/shared/edit/edit_style.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

TaskChecklistsTabView::TaskChecklistsTabView(QWidget *parent)
    : QWidget(parent)
{
    // The callbacks are stored in the content, so each one checks that the tab still exists before
    // emitting.
    QPointer<TaskChecklistsTabView> self(this);
    // The callbacks are matched by position. Edit and delete have the same signature, so swapping
    // them would still compile.
    ChecklistTabViewContent::Actions actions {
        [self](const ChecklistItemData &item) {
            if (self)
                Q_EMIT self->editChecklist(item);
        },
        [self] {
            if (self)
                Q_EMIT self->addChecklist();
        },
        [self](const ChecklistItemData &item) {
            if (self)
                Q_EMIT self->deleteChecklist(item);
        },
        [self](const ChecklistItemData &item, bool completed) {
            if (self)
                Q_EMIT self->toggleChecklist(item, completed);
        },
        [self](const QString &title) {
            if (self)
                Q_EMIT self->checklistTitleChanged(title);
        },
        [self](const QStringList &uuids) {
            if (self)
                Q_EMIT self->sortOrderChanged(uuids);
        },
    };
    m_content = new ChecklistTabViewContent(std::move(actions), true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, topInset, 16, 0);
    // Adding the content to the layout makes the tab its parent, and thereby its owner.
    layout->addWidget(m_content);
}

void TaskChecklistsTabView::setState(const IChecklistsState &state)
{
    m_content->setState(state);
}

RoundedTextField *TaskChecklistsTabView::field() const
{
    return m_content->field();
}

void TaskChecklistsTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Dark mode is queried on each paint, so a theme change shows with the next repaint.
    painter.fillRect(rect(), editstyle::panelColor(ui::isDarkMode(this)));
}
