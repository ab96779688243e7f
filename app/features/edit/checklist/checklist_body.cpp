/*
 * Assembles the checklist page: a bar with cancel, title and save above the list editor. Cancel
 * closes the page directly. Save merely asks the bloc, and closing waits for its saveEnded signal,
 * so the page stays open for another try when the database refused the list.
 */
#include "features/edit/checklist/checklist_body.h"

#include "core/common/localization/localization.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "features/edit/checklist/checklist_tab_view_content.h"
#include "features/shared/edit/dialog_text_button.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int barHeight = 64;

} // namespace

ChecklistBody::ChecklistBody(ChecklistBloc *bloc, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_close(std::move(close))
{
    // The button callbacks hold a guarded pointer, which reads as null once this widget is
    // destroyed.
    QPointer<ChecklistBody> self(this);
    m_back = new DialogTextButton(translate(QStringLiteral("cancel_title")), true, [self] {
        if (self && self->m_close)
            self->m_close();
    });
    auto *title = new QLabel(translate(QStringLiteral("checklist_tab_title")));
    QFont bold = title->font();
    bold.setBold(true);
    // Scales the label's own font, so a 10 point font becomes 11.5 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    // The page closes once the list is stored.
    m_save = new DialogTextButton(translate(QStringLiteral("save_title")), false, [self] {
        if (self && self->m_bloc)
            self->m_bloc->requestSave();
    });
    connect(bloc, &ChecklistBloc::saveEnded, this, [this](bool keepEditing) {
        if (!keepEditing && m_close)
            m_close();
    });

    // The bar and its contents are created without a parent; adding them to the layouts makes them
    // children of this page, which then deletes them.
    auto *bar = new QWidget;
    bar->setFixedHeight(barHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 12, 0);
    barLayout->addWidget(m_back);
    // The stretch gives the title the width left between the two buttons.
    barLayout->addWidget(title, 1);
    barLayout->addWidget(m_save);

    using Event = ChecklistEvent;
    // The editor reports user actions through these functions, which translate each one into the
    // bloc's own event type.
    ChecklistTabViewContent::EventMakers<Event> makers {
        .edit = [](const ChecklistItemData &item) -> Event { return ChecklistEdit { item }; },
        .add = []() -> Event { return ChecklistAdd {}; },
        .remove = [](const ChecklistItemData &item) -> Event { return ChecklistDelete { item }; },
        .toggle = [](const ChecklistItemData &item, bool completed) -> Event {
            return ChecklistToggle { item, completed };
        },
        .titleChanged = [](const QString &text) -> Event { return ChecklistTitleChanged { text }; },
        .sortOrderChanged = [](const QStringList &uuids) -> Event {
            return ChecklistSortOrderChanged { uuids };
        },
    };
    m_content = ChecklistTabViewContent::forBloc(bloc, std::move(makers), false);

    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(bar);
    layout->addWidget(m_content, 1);
}
