/*
 * Builds the project editor's tabs around the shared dialog frame and decides when a save is asked
 * for and what follows it. The save step and the frame's back-close action both end in
 * `saveProject`, where `m_saved` lets one request through at a time. The answer comes back through
 * the holder's `saveEnded` signal, which either reopens the editor for another save or closes the
 * route and opens a converted project's page. The edited values stay in the holder; this widget
 * keeps only the progress of the save.
 */
#include "features/edit/project/edit_project_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/overlay_route.h"
#include "features/edit/project/edit_project_bloc.h"
#include "features/edit/project/project_main_tab_view.h"
#include "features/edit/project/project_meta_tab_view.h"
#include "features/lists/common/list_row_actions.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/empty_object_title_error.h"
#include "features/shared/edit/memo_tab_view.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>

namespace {

constexpr QChar generalGlyph(0xE80A);
constexpr QChar metadataGlyph(0xE80C);
constexpr QChar memoGlyph(0xE80B);

} // namespace

EditProjectBody::EditProjectBody(EditProjectBloc *bloc, ProjectEditorDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    const EditProjectState &state = bloc->state();
    QPointer<EditProjectBloc> holder(bloc);
    m_main = new ProjectMainTabView(bloc, services);
    m_meta = new ProjectMetaTabView(bloc, services);
    m_meta->setFocusPolicy(Qt::ClickFocus); // the metadata tab's focus holder
    // A copy of the memo as the editor opens: the tab starts from this text, and later edits flow
    // only from the tab to the holder.
    const QString initialMemo = state.memo;
    m_memo = new MemoTabView(
        translate(QStringLiteral("project_memo_title")), [initialMemo] { return initialMemo; },
        [holder](const QString &text) {
            if (holder)
                holder->add(EPMemoChangedEvent { text });
        });
    // The order matters: the `tabIndex` values in the focus list below are positions in this list,
    // so moving a tab means renumbering them.
    const QList<EditTab> tabs {
        { .title = translate(QStringLiteral("general_tab_title")), .glyph = generalGlyph, .content = m_main },
        { .title = translate(QStringLiteral("metadata_tab_title")),
          .glyph = metadataGlyph,
          .content = m_meta },
        { .title = translate(QStringLiteral("memo_title")),
          .glyph = memoGlyph,
          .content = m_memo,
          .openAtStart = state.showMemo },
    };
    const auto titleEmpty = [holder] { return !holder || holder->state().title.isEmpty(); };
    const auto memoEmpty = [holder] { return !holder || holder->state().memo.isEmpty(); };
    const QList<EditorFocusNode> focus {
        { .tabIndex = 0, .focusNode = m_main->nameEditor()->field(), .predicate = titleEmpty },
        { .tabIndex = 1, .focusNode = m_meta },
        { .tabIndex = 2, .focusNode = m_memo->field(), .predicate = memoEmpty },
    };
    const QString title = translate(bloc->project() ? QStringLiteral("edit_project_title")
                                                    : QStringLiteral("new_project_title"));
    QPointer<EditProjectBody> self(this);
    m_frame = new EditDialogScaffold(title, tabs, focus, [self] { return saveStep(self); });
    // The result is dropped on purpose: with a blank title nothing is requested and the close goes
    // on without a message.
    m_frame->setBackCloseAction([this] { saveProject(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    auto *saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, m_frame, &EditDialogScaffold::requestSave);
    connect(bloc, &EditProjectBloc::saveEnded, this, &EditProjectBody::saveEnded);
}

EditProjectBody::~EditProjectBody() = default;

bool EditProjectBody::titled() const
{
    // Whitespace alone does not count as a title: "   " trims to an empty string and gives false.
    // A holder already destroyed gives false too.
    return m_bloc && !m_bloc->state().title.trimmed().isEmpty();
}

bool EditProjectBody::saveProject()
{
    // True also when an earlier call raised the save, so a close during a running save does not
    // request a second one.
    if (m_saved)
        return true;
    if (!titled())
        return false;
    // Set before the request, so that a refusal reported during the call can clear the flag
    // without being overwritten afterwards.
    m_saved = true;
    m_bloc->requestSave();
    return true;
}

// Static and given a guarded pointer because the editor can be destroyed while the title message
// is awaited; nothing touches `self` after that wait.
QCoro::Task<> EditProjectBody::saveStep(QPointer<EditProjectBody> self)
{
    if (!self || self->m_saved)
        co_return;
    if (!self->saveProject()) {
        co_await showEmptyObjectTitleError(self);
        co_return;
    }
    // The editor closes once the project is stored (see the constructor); a project made from a
    // task then opens on its page.
    const EditProjectBloc *bloc = self->m_bloc;
    // Both are needed: a new project has neither and a stored one has no task uuid, so both leave
    // the string empty and no page opens after the save.
    const bool converted = bloc->taskUuid() && bloc->project();
    self->m_openAfterSave = converted ? bloc->project()->uuid : QString();
}

void EditProjectBody::saveEnded(bool keepEditing)
{
    if (keepEditing) {
        m_saved = false; // the holder takes the next save
        m_openAfterSave.clear();
        return;
    }
    // `m_saved` is still true here, so a back-close action run by this close requests nothing
    // more.
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
    if (!m_openAfterSave.isEmpty())
        ListRowActions::openLocation(this, RoutePaths::project.locationWith({ m_openAfterSave }));
}
