#pragma once

#include "features/edit/checklist/i_checklists_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class ChecklistTitleRow;
class MutableChecklistsContainer;
class RoundedTextField;
class SubtaskTextEditor;

// The checklist content of the task editor's checklist tab and of the checklist page: the text
// field of an item over the caption and the reorderable items. Every user action becomes an event of
// the controller that shows it; the content never changes data itself. It rebuilds when the state
// carries another list of items (a change of the typed title alone does not rebuild it).
class ChecklistTabViewContent : public QWidget
{
    Q_OBJECT

public:
    // What each user action does (each adds one event to the controller).
    struct Actions
    {
        std::function<void(const ChecklistItemData &)> edit;
        std::function<void()> add;
        std::function<void(const ChecklistItemData &)> remove;
        std::function<void(const ChecklistItemData &, bool completed)> toggle;
        std::function<void(const QString &)> titleChanged;
        std::function<void(const QStringList &)> sortOrderChanged;
    };

    // The event makers of a controller whose events are `Event`.
    template<typename Event> struct EventMakers
    {
        std::function<Event(const ChecklistItemData &)> edit;
        std::function<Event()> add;
        std::function<Event(const ChecklistItemData &)> remove;
        std::function<Event(const ChecklistItemData &, bool)> toggle;
        std::function<Event(const QString &)> titleChanged;
        std::function<Event(const QStringList &)> sortOrderChanged;
    };

    // `compact` drops the left indent (the task editor's tab).
    ChecklistTabViewContent(Actions actions, bool compact, QWidget *parent = nullptr);

    // The content over `bloc` (its state implements IChecklistsState), following its states.
    template<typename B>
    static ChecklistTabViewContent *forBloc(B *bloc, EventMakers<typename B::EventType> makers, bool compact,
                                            QWidget *parent = nullptr)
    {
        QPointer<B> holder(bloc);
        const auto adder = [holder](auto maker) {
            return [holder, maker](auto &&...args) {
                if (holder && maker)
                    holder->add(maker(std::forward<decltype(args)>(args)...));
            };
        };
        Actions actions { adder(makers.edit),   adder(makers.add),          adder(makers.remove),
                          adder(makers.toggle), adder(makers.titleChanged), adder(makers.sortOrderChanged) };
        auto *content = new ChecklistTabViewContent(std::move(actions), compact, parent);
        bloc->listen(content, [content](const IChecklistsState &state) { content->setState(state); });
        content->setState(bloc->state());
        return content;
    }

    void setState(const IChecklistsState &state);

    // The text field: the focus node of the editors.
    RoundedTextField *field() const;
    SubtaskTextEditor *textEditor() const { return m_editor; }
    ChecklistTitleRow *titleRow() const { return m_titleRow; }
    MutableChecklistsContainer *container() const { return m_container; }

private:
    Actions m_actions;
    SubtaskTextEditor *m_editor;
    ChecklistTitleRow *m_titleRow;
    MutableChecklistsContainer *m_container;
    std::optional<QList<ChecklistItemData>> m_shown;
};
