#pragma once

#include "core/domain/model/checklist_item_data.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class ChecklistTabViewContent;
class IChecklistsState;
class RoundedTextField;

// The checklist tab of the task editor: the editors' shared checklist content in its compact
// layout, 23 below the top. Every user action is reported through the signal named after the
// editor's event; the host hands each new state to `setState`.
class TaskChecklistsTabView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int topInset = 23;

    explicit TaskChecklistsTabView(QWidget *parent = nullptr);

    void setState(const IChecklistsState &state);

    // The item field: the editor frame's focus node of this tab.
    RoundedTextField *field() const;
    ChecklistTabViewContent *content() const { return m_content; }

Q_SIGNALS:
    void editChecklist(const ChecklistItemData &checklist);
    void addChecklist();
    void deleteChecklist(const ChecklistItemData &checklist);
    void toggleChecklist(const ChecklistItemData &checklist, bool isSelected);
    void checklistTitleChanged(const QString &title);
    void sortOrderChanged(const QStringList &uuids);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChecklistTabViewContent *m_content;
};
