/*
 * Carries out the events of one side-bar tree and publishes its states. Each data change queues a
 * request for data, which builds the whole tree anew, replaces the uuid-to-node map and emits the
 * root. Selection changes emit the same tree with another uuid. The remaining events run use cases
 * and emit nothing themselves, so their effect shows up once a broadcast change leads to the next
 * build. Code after a build's co_await must first check that the holder still exists and is open.
 */
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"

#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/usecases/objects/change_parent_usecase.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/usecases/objects/toggle_favorite_usecase.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/navigation_tree_view/navigation_tree_use_cases.h"
#include "features/shared/files/delete_file_folder_usecase.h"
#include "features/shared/files/parent_validator.h"

#include <QtCore/QPointer>

namespace {

// An absent value and the literal string "null" read the same in the log.
QString text(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

} // namespace

QString toString(const NavigationTreeViewEvent &event)
{
    const QString prefix = QStringLiteral("NavigationTreeViewEvent.");
    return std::visit(
        [&prefix](const auto &e) -> QString {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, NTVRequestDataEvent>)
                return prefix + QStringLiteral("requestData()");
            else if constexpr (std::is_same_v<E, NTVSelectionChangedEvent>)
                return prefix + QStringLiteral("selectionChanged(objectUuid: %1)").arg(text(e.objectUuid));
            else if constexpr (std::is_same_v<E, NTVChangeParentEvent>)
                return prefix +
                    QStringLiteral("changeParent(objectUuid: %1, objectType: %2, newParentUuid: %3)")
                        .arg(e.objectUuid, enumText(e.objectType), text(e.newParentUuid));
            else {
                // The alternatives left here share objectUuid and objectType, so only the name
                // differs. A new event type with these two fields needs its own branch, or it
                // would be logged as deleteObject.
                QString name;
                if constexpr (std::is_same_v<E, NTVToggleCompletionEvent>)
                    name = QStringLiteral("toggleCompletion");
                else if constexpr (std::is_same_v<E, NTVToggleFavoriteEvent>)
                    name = QStringLiteral("toggleFavorite");
                else
                    name = QStringLiteral("deleteObject");
                return prefix +
                    QStringLiteral("%1(objectUuid: %2, objectType: %3)")
                        .arg(name, e.objectUuid, enumText(e.objectType));
            }
        },
        event);
}

QString NavigationTreeViewState::toString() const
{
    return QStringLiteral("NavigationTreeViewState(treeData: %1, selectedUuid: %2)")
        .arg(treeData ? QStringLiteral("TreeData") : QStringLiteral("null"), text(selectedUuid));
}

NavigationTreeViewBloc::NavigationTreeViewBloc(std::optional<QString> selectedUuid, NavigationTreeType type,
                                               NavigationTreeDependencies services, QObject *parent)
    : Bloc(NavigationTreeViewState { nullptr, std::move(selectedUuid) }, parent)
    , m_type(type)
    , m_services(std::move(services))
{
    // The listener only queues an event instead of building at once, so a burst of changes passes
    // through the queue, where requestData can merge it.
    m_changes = m_services.commands.changes->listen(
        this, [this](const DataChange &) { add(NTVRequestDataEvent {}); });
}

NavigationTreeViewBloc::~NavigationTreeViewBloc() = default;

void NavigationTreeViewBloc::closeHolder()
{
    // Disconnecting comes first, so that no later broadcast adds an event to a closed holder.
    disconnect(m_changes);
    close();
}

TreeItemNodePtr NavigationTreeViewBloc::getNodeBy(const QString &uuid) const
{
    // An unknown uuid yields a null pointer, and so does every uuid until the first build has
    // filled the map.
    return m_nodes.value(uuid);
}

QCoro::Task<> NavigationTreeViewBloc::onEvent(NavigationTreeViewEvent event)
{
    if (std::holds_alternative<NTVRequestDataEvent>(event)) {
        co_await requestData();
    } else if (const auto *selection = std::get_if<NTVSelectionChangedEvent>(&event)) {
        // Passes on the same tree pointer, so a listener that compares pointers can tell that only
        // the selection changed.
        emit({ state().treeData, selection->objectUuid });
    } else if (const auto *completion = std::get_if<NTVToggleCompletionEvent>(&event)) {
        // The callback is optional; without it the event has no effect.
        if (m_services.toggleCompletion)
            co_await m_services.toggleCompletion(completion->objectUuid);
    } else if (const auto *favorite = std::get_if<NTVToggleFavoriteEvent>(&event)) {
        // The use case is a temporary, but it lives until the whole co_await expression is
        // finished, so exec() can use its members while suspended.
        co_await ToggleFavoriteUsecase(m_services.commands, favorite->objectUuid, favorite->objectType)
            .exec();
    } else if (const auto *deletion = std::get_if<NTVDeleteObjectEvent>(&event)) {
        co_await deleteObject(*deletion);
    } else if (const auto *move = std::get_if<NTVChangeParentEvent>(&event)) {
        co_await changeParent(*move);
    }
}

QCoro::Task<> NavigationTreeViewBloc::requestData()
{
    // A newer request waits in the queue: it will build with everything this one would see.
    for (const NavigationTreeViewEvent &queued : queuedEvents())
        if (std::holds_alternative<NTVRequestDataEvent>(queued))
            co_return;
    // Counted after the queue check: with two requests waiting behind a running build, the first
    // returns above and only the second counts.
    ++m_builds;
    // The holder can be destroyed or closed while the build is suspended, so no member may be
    // touched afterwards until both are ruled out.
    QPointer<NavigationTreeViewBloc> self(this);
    const std::unique_ptr<NavigationTreeUseCase> useCase =
        makeNavigationTreeUseCase(m_type, m_services.commands.transactions);
    BuiltTree built = co_await useCase->build();
    if (!self || isClosed())
        co_return;
    // The map is replaced before the state goes out, so a listener that calls getNodeBy while
    // handling the new state finds nodes of the new tree.
    m_nodes = std::move(built.nodes);
    emit({ std::make_shared<const TreeData>(TreeData { std::move(built.root) }), state().selectedUuid });
}

QCoro::Task<> NavigationTreeViewBloc::deleteObject(NTVDeleteObjectEvent event)
{
    // This use case gets only the file services, not the command services that hold the change
    // notifier, so the broadcast is sent here. It also reaches this holder's own listener and
    // thereby causes the rebuild. If exec() throws, nothing is broadcast.
    if (event.objectType == QVObjectType::fileFolder) {
        co_await DeleteFileFolderUsecase(m_services.files, event.objectUuid).exec();
        m_services.commands.changes->notify(DataChange(QVObjectType::fileFolder, event.objectUuid));
        co_return;
    }
    co_await DeleteObjectUsecase(m_services.commands, event.objectUuid, event.objectType).exec();
}

QCoro::Task<> NavigationTreeViewBloc::changeParent(NTVChangeParentEvent event)
{
    // The hover's answer may be stale (a sync may have moved things since): ask again.
    std::optional<ParentValidatorData> target;
    // Without a new parent, target stays empty, which stands for the top level and is still
    // validated below.
    if (event.newParentUuid) {
        const TreeItemNodePtr node = getNodeBy(*event.newParentUuid);
        // A node without data cannot describe itself as a target, so it falls through to the
        // branches below like an unknown uuid.
        if (node && node->data()) {
            target = ParentValidatorData { event.newParentUuid, node->data()->objectType,
                                           node->data()->fileFolderType };
        } else if (*event.newParentUuid == u"media_root" || *event.newParentUuid == u"audio_root" ||
                   *event.newParentUuid == u"file_root") {
            // The three root ids are recognised even if the map holds no data for them:
            // "audio_root" becomes a fileFolder target of kind audio.
            const QVFileFolderType kind = *event.newParentUuid == u"media_root" ? QVFileFolderType::media
                : *event.newParentUuid == u"audio_root"                         ? QVFileFolderType::audio
                                                                                : QVFileFolderType::file;
            target = ParentValidatorData { event.newParentUuid, QVObjectType::fileFolder, kind };
        } else {
            // A target this tree does not know: only the use case's own checks apply.
            target = ParentValidatorData { event.newParentUuid, std::nullopt, std::nullopt };
        }
    }
    // Skips the validator only for a target whose type is unknown. An empty target (top level) and
    // a typed one both have to pass it.
    if (!target || target->objectType) {
        // The event carries just the uuid and type of the moved object, so the other two fields
        // stay empty.
        ParentValidatorRow row { event.objectUuid, event.objectType, std::nullopt, std::nullopt };
        if (!co_await ParentValidator(m_services.files, target).canBeParentFor(row))
            co_return;
    }
    // The validator saw the parent id as the tree uses it; the use case gets what storedParent
    // makes of it.
    co_await ChangeParentUsecase(m_services.commands, event.objectUuid, event.objectType,
                                 ParentValidator::storedParent(event.newParentUuid))
        .exec();
}
