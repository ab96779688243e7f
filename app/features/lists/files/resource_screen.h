#pragma once

#include "features/lists/files/resource_screen_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class ResourcesBloc;

// The route screen of the attachments: the files dashboard for `all`, else the list of one kind
// at the top level ("file_root", "media_root", "audio_root") or in one file folder, on a rounded
// panel. It owns the screen's state holder, asks it for data at once, and again after every
// finished download.
class ResourceScreen : public QWidget
{
    Q_OBJECT

public:
    ResourceScreen(ResourceListType listType, std::optional<QString> fileFolderUuid,
                   std::optional<QString> routeId, ResourceScreenDependencies services,
                   QWidget *parent = nullptr);
    ~ResourceScreen() override;

    ResourcesBloc *bloc() const { return m_bloc; }
    QWidget *content() const { return m_content; }

    void ensureBuilt();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ResourceListType m_listType;
    std::optional<QString> m_fileFolderUuid;
    std::optional<QString> m_routeId;
    ResourceScreenDependencies m_services;
    ResourcesBloc *m_bloc = nullptr;
    QPointer<QWidget> m_content;
    std::optional<QString> m_lastDownloaded;
};

class FeatureContext;

// The attachment routes: "/resource_dashboard", "resource_files", "resource_images" and
// "resource_audio_recordings" (with "fileFolderUuid" and "routeId").
void installFiles(FeatureContext &context, const ResourceScreenDependencies &services);
