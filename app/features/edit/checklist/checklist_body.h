#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class ChecklistBloc;
class ChecklistTabViewContent;
class DialogTextButton;

// The checklist page: a bar with the back action, the title "checklist_tab_title" and the save
// button, over the checklist content. Save raises the holder's save and closes the page at once;
// back closes it without saving.
class ChecklistBody : public QWidget
{
    Q_OBJECT

public:
    ChecklistBody(ChecklistBloc *bloc, std::function<void()> close, QWidget *parent = nullptr);

    ChecklistTabViewContent *content() const { return m_content; }
    DialogTextButton *saveButton() const { return m_save; }
    DialogTextButton *backButton() const { return m_back; }

private:
    QPointer<ChecklistBloc> m_bloc;
    std::function<void()> m_close;
    ChecklistTabViewContent *m_content;
    DialogTextButton *m_save;
    DialogTextButton *m_back;
};
