/*
 * Builds the general tab's rows and keeps them in step with the bloc. Edits travel one way: a
 * row's callback adds an event to the bloc, directly for the name and status, or after an awaited
 * picker for the folder and dates. State comes back through the listener, which calls `render` to
 * update the folder and date rows. The pickers run as detached coroutines that can outlast the
 * tab, so they hold guarded pointers and test them again after waiting.
 */
#include "features/edit/project/project_main_tab_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "features/edit/domain/default_dates.h"
#include "features/edit/project/edit_project_bloc.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/switch_row.h"
#include "features/shared/edit/titled_container.h"

namespace {

constexpr QChar mainTabFolderGlyph(0xE80E);
constexpr int dateRowRightMargin = 32;

} // namespace

ProjectMainTabView::ProjectMainTabView(EditProjectBloc *bloc, ProjectEditorDependencies services,
                                       QWidget *parent)
    : ScrollTabView(std::nullopt, parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    const EditProjectState &state = bloc->state();
    // Callbacks capture guarded pointers, which turn null when the bloc or the tab is destroyed; a
    // call that arrives after that does nothing.
    QPointer<EditProjectBloc> holder(bloc);
    QPointer<ProjectMainTabView> self(this);
    m_name = new RoundedTextEditor(translate(QStringLiteral("project_name_title")),
                                   translate(QStringLiteral("enter_project_name_title")), state.title,
                                   [holder](const QString &text) {
                                       if (holder)
                                           holder->add(EPTitleChangedEvent { text });
                                   });
    // The folder and date rows start without a value and are filled by `render`, while the name
    // and status take theirs from `state` right here.
    m_folder = new ObjectItem(translate(QStringLiteral("parent_folder_title")), mainTabFolderGlyph, QString(),
                              [self] {
                                  if (!self)
                                      return;
                                  self->releaseFocus();
                                  AppErrorZone::runDetached(pickFolder(self));
                              });
    m_start = new DateDisplayItem(translate(QStringLiteral("project_dates_title")),
                                  translate(QStringLiteral("project_start_at_title")), std::nullopt, [self] {
                                      if (!self)
                                          return;
                                      self->releaseFocus();
                                      AppErrorZone::runDetached(pickDate(self, true));
                                  });
    m_end = new DateDisplayItem(std::nullopt, translate(QStringLiteral("project_finish_before_title")),
                                std::nullopt, [self] {
                                    if (!self)
                                        return;
                                    self->releaseFocus();
                                    AppErrorZone::runDetached(pickDate(self, false));
                                });
    for (DateDisplayItem *row : { m_start, m_end })
        row->setContentsMargins(0, 0, dateRowRightMargin, 0);
    m_status = new StatusSwitcher(translate(QStringLiteral("project_status_active_title")),
                                  translate(QStringLiteral("project_status_complete_title")), state.isActive,
                                  [holder](bool active) {
                                      if (holder)
                                          holder->add(EPStatusChangedEvent { active });
                                  });
    m_statusBox = new TitledContainer(translate(QStringLiteral("project_status_title")), { m_status });
    // The builder hands over the same member widgets on each call, so building the content again
    // does not create new rows.
    setContentBuilder([this] { return QList<QWidget *> { m_name, m_folder, m_start, m_end, m_statusBox }; });
    bloc->listen(this, [this](const EditProjectState &next) { render(next); });
    // Fills the folder and date rows from the state at hand instead of leaving them blank until
    // the bloc's next change.
    render(state);
}

// Formats the day and the time separately with the device's settings, then puts both into the
// translated `date_time_format` text, so the translation decides how they are joined. Without a
// date there is no text at all, which `render` passes on to the row as an empty value.
std::optional<QString> ProjectMainTabView::dateText(const std::optional<QDateTime> &date,
                                                    const DeviceSettings &settings)
{
    if (!date)
        return std::nullopt;
    const ListDatesFormatter dates(settings);
    return translate(QStringLiteral("date_time_format"),
                     { { QStringLiteral("date"), dates.formatDate(*date, false) },
                       { QStringLiteral("time"), dates.formatTime(*date) } });
}

// Compares each row's value with the new one and sets it only on a difference, so a state change
// elsewhere, such as a typed letter in the name, leaves these rows alone. The name editor and the
// status switch are not written here; they get their value at construction. `deviceSettings` must
// be present, as it is dereferenced without a test.
void ProjectMainTabView::render(const EditProjectState &state)
{
    const std::optional<SelectionListItem> &folder = state.parentFolder;
    // Three cases count as no folder: none set, the no-category row, and an empty uuid. Each gives
    // the "no_folder_title" text, the default glyph and an empty shown uuid. A real folder with a
    // null icon keeps its own title and uuid and borrows only the default glyph.
    const bool none = !folder || folder->isNoCategory() || folder->uuid.isEmpty();
    // Kept for `pickFolder`, which marks this uuid as selected when the picker opens.
    m_shownFolderUuid = none ? QString() : folder->uuid;
    const QString title = none ? translate(QStringLiteral("no_folder_title")) : folder->title;
    const QChar glyph = none || folder->icon.isNull() ? mainTabFolderGlyph : folder->icon;
    if (m_folder->value() != title)
        m_folder->setValue(title);
    if (m_folder->glyph() != glyph)
        m_folder->setGlyph(glyph);
    const std::optional<QString> start = dateText(state.startDate, *m_services.deviceSettings);
    if (m_start->value() != start)
        m_start->setValue(start);
    const std::optional<QString> end = dateText(state.endDate, *m_services.deviceSettings);
    if (m_end->value() != end)
        m_end->setValue(end);
}

void ProjectMainTabView::releaseFocus()
{
    // A tab that finds no dialog scaffold around it leaves the focus as it is.
    if (EditDialogScaffold *frame = EditDialogScaffold::of(this))
        frame->editorPage()->releaseFieldFocus();
}

// Static with a guarded pointer instead of a plain member, because the tab may be destroyed while
// the picker is open. Without a pick function the row does nothing.
QCoro::Task<> ProjectMainTabView::pickFolder(QPointer<ProjectMainTabView> self)
{
    if (!self || !self->m_services.objects.pickObject || !self->m_bloc)
        co_return;
    ObjectSelectionOptions options;
    options.useMultiSelection = false;
    options.selectedObjectUuids = { self->m_shownFolderUuid };
    // Copied into the coroutine, so the function being awaited does not depend on the tab's own
    // copy staying alive.
    const ObjectSelectionDialog picker = self->m_services.objects.pickObject;
    QPointer<QWidget> anchor(self->m_folder);
    const std::optional<SelectionListItem> picked = co_await picker(anchor, SelectionType::folder, options);
    // Both the tab and the bloc are tested again after the wait. Leaving the picker without a
    // choice adds no event, so the folder stays; choosing the no-folder row is a choice and is
    // sent on.
    if (picked && self && self->m_bloc)
        self->m_bloc->add(EPParentChangedEvent { *picked });
}

QCoro::Task<> ProjectMainTabView::pickDate(QPointer<ProjectMainTabView> self, bool start)
{
    if (!self || !self->m_bloc || !self->m_services.dateTimePickers->pickDateTime)
        co_return;
    // The shared pointers keep the pickers and settings alive through the waits below, even if the
    // tab and its `m_services` go away. The state is copied too, so both dates come from the same
    // moment.
    const std::shared_ptr<DateTimePickers> pickers = self->m_services.dateTimePickers;
    const std::shared_ptr<AppSettings> settings = self->m_services.objects.settings;
    const EditProjectState state = self->m_bloc->state();
    // The picker opens on the row's own date if it has one. Otherwise the opposite date helps:
    // with no start, an end of 20 May 10:00 and no settings, it opens on 20 May 10:00; with
    // neither date, on the current time. With settings, the default-date helpers work out the
    // value from that opposite date.
    std::optional<QDateTime> initial = start ? state.startDate : state.endDate;
    if (!initial) {
        const std::optional<QDateTime> other = start ? state.endDate : state.startDate;
        if (settings)
            initial = start ? co_await getDefaultStartDate(settings, other)
                            : co_await getDefaultEndDate(settings, other);
        else
            initial = other.value_or(DateTimeExt::nowWithoutMilliseconds());
    }
    // Fetching a default may have suspended, so the tab is tested again before it is used as the
    // picker's parent.
    if (!self)
        co_return;
    const DateTimePick pick = co_await pickers->pickDateTime(self, initial, DateTimeDialogOptions {});
    // A dismissed picker changes nothing. An outcome of `date` sends the picked value, and
    // whatever outcome remains sends an event without a date, which is how a row is cleared.
    if (pick.outcome == DateTimePick::Outcome::dismissed || !self || !self->m_bloc)
        co_return;
    const std::optional<QDateTime> date =
        pick.outcome == DateTimePick::Outcome::date ? pick.dateTime : std::nullopt;
    if (start)
        self->m_bloc->add(EPStartDateChangedEvent { date });
    else
        self->m_bloc->add(EPEndDateChangedEvent { date });
}
