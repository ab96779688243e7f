/*
 * Turns a checklist state into a text field, a caption and rows, and turns typing, taps and drags
 * back into action callbacks. Each state comes in through setState, which compares its items with
 * the last list shown. If they differ, it refills the field, shows or hides the caption and hands
 * fresh rows to the container.
 */
#include "features/edit/checklist/checklist_tab_view_content.h"

#include "core/common/localization/localization.h"
#include "features/edit/checklist/checklist_title_row.h"
#include "features/edit/checklist/mutable_checklists_container.h"
#include "features/edit/checklist/subtask_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>

namespace {

constexpr QChar checklistGlyph(0xE859);
constexpr int indent = 32;

// Takes keyboard focus from whichever widget of the application has it, not just from the item
// field.
void dropFocus()
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}

} // namespace

ChecklistTabViewContent::ChecklistTabViewContent(Actions actions, bool compact, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    m_editor = new SubtaskTextEditor(
        translate(QStringLiteral("subtask_name_title")), std::nullopt,
        [this](const QString &text) {
            if (m_actions.titleChanged)
                m_actions.titleChanged(text);
        },
        [this] {
            if (m_actions.add)
                m_actions.add();
        });
    m_titleRow = new ChecklistTitleRow(checklistGlyph, translate(QStringLiteral("checklist_tab_title")));
    m_titleRow->hide();
    m_container = new MutableChecklistsContainer(
        {},
        [this](const QStringList &uuids) {
            if (m_actions.sortOrderChanged)
                m_actions.sortOrderChanged(uuids);
        },
        compact);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *fieldBox = new QVBoxLayout;
    // The left margin follows the same rule as the rows in MutableChecklistsContainer, 0 when
    // compact and 32 otherwise, so the field and the rows line up.
    fieldBox->setContentsMargins(compact ? 0 : indent, indent, indent, 0);
    fieldBox->addWidget(m_editor);
    layout->addLayout(fieldBox);
    auto *captionBox = new QVBoxLayout;
    captionBox->setContentsMargins(compact ? 0 : indent, 8, indent, 0);
    captionBox->addWidget(m_titleRow);
    layout->addLayout(captionBox);
    layout->addWidget(m_container, 1);
}

RoundedTextField *ChecklistTabViewContent::field() const
{
    return m_editor->field();
}

void ChecklistTabViewContent::setState(const IChecklistsState &state)
{
    // Typing that changes only the pending title stops here, so it neither resets the field nor
    // rebuilds the rows. m_shown has no value before the first call, so even an empty first list
    // gets through.
    if (m_shown && *m_shown == state.checklists())
        return;
    m_shown = state.checklists();
    const std::optional<ChecklistItemData> &pending = state.editChecklist();
    // Without a pending item this passes nullopt, which leaves the typed text alone instead of
    // clearing it.
    m_editor->setInitialText(pending ? std::optional(pending->title) : std::nullopt);
    m_titleRow->setVisible(!state.checklists().isEmpty());

    QList<ChecklistListItem> rows;
    rows.reserve(state.checklists().size());
    // The row callbacks are copied into other objects and may outlive this widget, so they check a
    // guarded pointer.
    QPointer<ChecklistTabViewContent> self(this);
    for (const ChecklistItemData &item : state.checklists()) {
        rows.append(ChecklistListItem::of(
            item,
            [self, item] {
                if (!self)
                    return;
                // The field gets focus before the edit action runs, since that action can lead to
                // a new state that replaces the rows.
                self->field()->setFocus(Qt::OtherFocusReason);
                if (self->m_actions.edit)
                    self->m_actions.edit(item);
            },
            [self, item](bool completed) {
                // Toggling and deleting take focus out of the field before they report, unlike a
                // tap on the title, which moves focus into it.
                dropFocus();
                if (self && self->m_actions.toggle)
                    self->m_actions.toggle(item, completed);
            },
            [self, item] {
                dropFocus();
                if (self && self->m_actions.remove)
                    self->m_actions.remove(item);
            }));
    }
    m_container->setItems(std::move(rows));
}
