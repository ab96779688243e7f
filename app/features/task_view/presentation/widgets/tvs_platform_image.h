#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class PlatformImage;
class TapArea;
class TaskViewBloc;

// The thumbnail of an image or video attachment on the card and in its sheets: the picture (decoded
// off the UI thread at the size shown) covering its cell, the attachment's menu on a right click,
// a cross that detaches it after confirmation and the 22-pixel cloud badge, whose down arrow starts
// the download. The sheets' tiles ignore taps while the file is being downloaded; the card's grid
// cells do not.
class TVSPlatformImage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int badgeSize = 22;

    TVSPlatformImage(TaskViewBloc *bloc, std::shared_ptr<const TaskViewScreenDependencies> services,
                     ResourceFileContainer container, std::function<void()> onTap,
                     bool ignoreTapsWhileTransferring, QWidget *parent = nullptr);

    const ResourceFileContainer &container() const { return m_container; }
    PlatformImage *image() const { return m_image; }
    // The keyboard's stop on the tile: Enter and Space tap it, the menu key opens its menu.
    TapArea *tapArea() const { return m_tapArea; }
    // As a tap on the picture.
    void tap();

private:
    ResourceFileContainer m_container;
    std::function<void()> m_onTap;
    bool m_guarded;
    QPointer<CloudTransferSource> m_transfers;
    PlatformImage *m_image;
    TapArea *m_tapArea;
};
