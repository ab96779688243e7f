#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/resources/resource_view_state.h"
#include "features/shared/files/files_dependencies.h"

#include <optional>

// The attachment viewer's state holder: the list it steps through (the given attachments, or the
// active ones of the list's kind, newest first), the shown one with its size, icon, tasks and
// folder, and the viewer's commands (rename, move, save a copy, delete). Every change broadcast
// while it lives reloads the list, at most once per turn of the event loop.
class ResourceViewBloc : public Bloc<ResourceViewEvent, ResourceViewState>
{
    Q_OBJECT

public:
    ResourceViewBloc(FilesDependencies services,
                     std::optional<QList<ResourceFileContainer>> attachedResources,
                     ResourceFileContainer opened, std::optional<ResourceListType> listType,
                     std::optional<QVResourceType> resourceType, QObject *parent = nullptr);
    ~ResourceViewBloc() override;

    // The display name without its extension, and the extension (from the last "." on, as written;
    // empty without a dot).
    static std::pair<QString, QString> splitExtension(const QString &displayName);

protected:
    QCoro::Task<> onEvent(ResourceViewEvent event) override;

private:
    QCoro::Task<> requestData(std::optional<ResourceFileContainer> wanted);
    QCoro::Task<QList<ResourceFileContainer>> listByKind();
    QCoro::Task<QList<ResourceFileContainer>> givenList(std::optional<ResourceFileContainer> wanted);
    QCoro::Task<> emitFileState(ResourceFileContainer shown, int index,
                                std::optional<QList<ResourceFileContainer>> attachedFiles,
                                std::optional<bool> isFileRenaming);
    QCoro::Task<FileInfo> updateFileInfo(ResourceFileContainer container);
    QCoro::Task<> step(int delta);
    void broadcast();

    FilesDependencies m_services;
    std::optional<QList<ResourceFileContainer>> m_attachedResources;
    ResourceFileContainer m_opened;
    std::optional<ResourceListType> m_listType;
    std::optional<QVResourceType> m_resourceType;
    bool m_reloadQueued = false;
};
