/*
 * Builds the metadata tab and keeps it in step with the bloc. The bloc holds plain contexts,
 * priority and colour in one context list; helpers split it into the part each view shows, and the
 * views report edits back as separate events. A new state reaches `render`, which refreshes the
 * views in place, except that a changed set of offered colours replaces the colour view. The icon
 * row awaits a separate picker page and adds its event afterwards.
 */
#include "features/edit/project/project_meta_tab_view.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/context/context_events_handler.h"
#include "features/edit/context/contexts_view.h"
#include "features/edit/context/family_contexts_views.h"
#include "features/edit/project/edit_project_bloc.h"
#include "features/edit/project/icon_selection_screen.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/context_families.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/switch_row.h"

#include <QtWidgets/QBoxLayout>

namespace {

constexpr int optionsRightMargin = 32;

// Keeps the rows whose uuid belongs to the colour family, in their given order; other contexts in
// the list are not offered as colours.
QList<SelectionListItem> offeredColors(const QList<SelectionListItem> &rows)
{
    QList<SelectionListItem> offered;
    for (const SelectionListItem &row : rows)
        if (ContextFamilies::isColor(row.uuid))
            offered.append(row);
    return offered;
}

// Reduces rows to their uuids so that two lists can be compared. Order counts: the same uuids in
// another order are a difference.
QStringList uuidsOf(const QList<SelectionListItem> &rows)
{
    QStringList uuids;
    for (const SelectionListItem &row : rows)
        uuids.append(row.uuid);
    return uuids;
}

} // namespace

ProjectMetaTabView::ProjectMetaTabView(EditProjectBloc *bloc, ProjectEditorDependencies services,
                                       QWidget *parent)
    : ScrollTabView(std::nullopt, parent)
    , m_bloc(bloc)
{
    const EditProjectState &state = bloc->state();
    QPointer<EditProjectBloc> holder(bloc);
    QPointer<ProjectMetaTabView> self(this);
    m_contexts = new ContextsView(
        ContextEventsHandler::plainItems(state.contextDataList),
        [holder](const SelectionListItem &item) {
            if (holder)
                holder->add(EPContextRemovedEvent { item });
        },
        [holder](const QList<SelectionListItem> &items) {
            if (holder)
                holder->add(EPContextsChangedEvent { items });
        },
        services.objects.pickObject);
    m_priority = new PriorityContextsView(
        ContextEventsHandler::selectedPriority(state.contextDataList),
        [holder](const SelectionListItem &item) {
            if (holder)
                holder->add(EPPriorityContextAddedEvent { item });
        },
        [holder] {
            if (holder)
                holder->add(EPPriorityContextRemovedEvent {});
        });
    // Has to come before the content builder is used, since the builder reads `m_color`.
    makeColorView(offeredColors(state.colorContextsList), state);
    m_icon = new ObjectItem(translate(QStringLiteral("project_icon")), QChar(), QString(), [self] {
        if (!self)
            return;
        if (EditDialogScaffold *frame = EditDialogScaffold::of(self))
            frame->editorPage()->releaseFieldFocus();
        AppErrorZone::runDetached(pickIcon(self));
    });
    m_favorite = new FavoriteSwitcher(state.isFavorite, [holder](bool value) {
        if (holder)
            holder->add(EPFavoriteChangedEvent { value });
    });
    m_options = new QWidget;
    auto *optionsLayout = new QVBoxLayout(m_options);
    optionsLayout->setContentsMargins(0, 0, optionsRightMargin, 0);
    optionsLayout->setSpacing(0);
    optionsLayout->addWidget(new EditHeader(translate(QStringLiteral("additional_options_title"))));
    optionsLayout->addWidget(new BorderContainer(m_favorite));

    // Reads the members when it runs rather than capturing the widgets, so a later `rebuild` picks
    // up a colour view that was replaced in the meantime.
    setContentBuilder([this] {
        return QList<QWidget *> { m_contexts, m_priority, m_color, m_icon, m_options };
    });
    bloc->listen(this, [this](const EditProjectState &next) { render(next); });
    render(state);
}

// Creates the view with its selection already set and remembers the offered uuids, which the next
// `render` compares against. It only overwrites `m_color`: a caller replacing an existing view
// must save the old pointer first, then rebuild and delete the old one.
void ProjectMetaTabView::makeColorView(const QList<SelectionListItem> &offered, const EditProjectState &state)
{
    QPointer<EditProjectBloc> holder(m_bloc);
    m_offeredColors = uuidsOf(offered);
    m_color = new ColorContextsView(
        offered, ContextEventsHandler::selectedColor(state.contextDataList),
        [holder](const SelectionListItem &item) {
            if (holder)
                holder->add(EPColorContextAddedEvent { item });
        },
        [holder] {
            if (holder)
                holder->add(EPColorContextRemovedEvent {});
        });
}

void ProjectMetaTabView::render(const EditProjectState &state)
{
    const QList<SelectionListItem> plain = ContextEventsHandler::plainItems(state.contextDataList);
    // The list is handed over only when its uuids differ, so unrelated changes, such as the
    // favourite flag, do not reset the contexts view.
    if (uuidsOf(plain) != uuidsOf(m_contexts->items()))
        m_contexts->setItems(plain);
    m_priority->setSelected(ContextEventsHandler::selectedPriority(state.contextDataList));
    const QList<SelectionListItem> offered = offeredColors(state.colorContextsList);
    // For example, a tab built with no colours that then receives two compares an empty list with
    // two uuids and makes a new view; the next state with the same two only updates the selection.
    if (uuidsOf(offered) != m_offeredColors) {
        // The offered colours arrive after the tab is built: the view is made anew for them.
        ColorContextsView *old = m_color;
        makeColorView(offered, state);
        rebuild();
        // Deleted after `rebuild` has put the new view in its place, and through the event loop,
        // so a handler of the old view that is still running can finish.
        old->deleteLater();
    } else {
        m_color->setSelected(ContextEventsHandler::selectedColor(state.contextDataList));
    }
    // A project without an icon shows the icon of id 0 under the translated "project_icon" title.
    // This is display only; no event is added for it.
    const ProjectIconItem icon = state.projectIcon.value_or(
        ProjectIconItem { 0, translate(QStringLiteral("project_icon")), IconHelper::projectIconBy(0) });
    if (m_icon->value() != icon.title)
        m_icon->setValue(icon.title);
    if (m_icon->glyph() != icon.icon)
        m_icon->setGlyph(icon.icon);
}

QCoro::Task<> ProjectMetaTabView::pickIcon(QPointer<ProjectMetaTabView> self)
{
    if (!self)
        co_return;
    // Guarded separately from the tab, since the row's tap area is used again after the picker
    // closes.
    QPointer<QWidget> row(self->m_icon->tapArea());
    const std::optional<ProjectIconItem> picked = co_await navigateToIconSelection(self);
    if (!self || !self->m_bloc)
        co_return;
    // Leaving the picker without a choice keeps the icon.
    if (picked)
        self->m_bloc->add(EPIconChangedEvent { picked });
    // Keyboard focus goes back to the icon row whether or not an icon was chosen, unless the row
    // is gone or hidden by then.
    if (row && row->isVisible())
        row->setFocus(Qt::OtherFocusReason);
}
