#pragma once

#include "core/presentation/widgets/cloud_indicator.h"
#include "features/lists/common/base_list_item.h"

#include <functional>

using CloudIndicatorState = CloudIndicator::State;

// The row of an attached file or audio recording: its glyph, its display name, and a transfer
// indicator while the file is missing on this device or not yet uploaded. It has no action bar and
// no editor; it opens on a tap and has a right-click menu.
class FileListItem : public BaseListItem
{
    Q_OBJECT

public:
    static constexpr char16_t fileGlyph = 0xE86D;
    static constexpr char16_t audioGlyph = 0xE870;
    static constexpr int indicatorSize = 24;

    struct Data
    {
        QString uuid;
        QString displayName;
        QString originalFileName;
        bool isFavorite = false;
        bool missingLocally = false;
        bool notUploaded = false;
        bool isAudio = false;
    };

    FileListItem(Data data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                 std::function<void()> onTap, QWidget *parent = nullptr);

    // Null while the file is local and uploaded.
    CloudIndicator *transferIndicator() const { return m_indicator; }

    // What the transfer indicator of a file missing on this device or not yet uploaded shows now:
    // the download or upload of this very file with its progress, else an arrow down or up.
    static CloudIndicatorState transferState(bool missingLocally, const QString &originalFileName);

private:
    static Fields fieldsFor(const Data &data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                            std::function<void()> onTap);

    CloudIndicator *m_indicator;
};
