#pragma once

#include "core/presentation/widgets/cloud_indicator.h"
#include "features/lists/common/base_list_item.h"

#include <functional>

class CloudTransferSource;

using CloudIndicatorState = CloudIndicator::State;

// The row of an attached file or audio recording: its glyph, its display name, and a transfer
// indicator while the file is missing on this device or not yet uploaded, following the transfers
// its list hands it. It has no action bar and no editor; it opens on a tap and has a right-click menu.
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

    // `transfers`: the downloads and uploads under way; none while nothing is transferred.
    FileListItem(Data data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                 std::function<void()> onTap, CloudTransferSource *transfers, QWidget *parent = nullptr);

    // Null while the file is local and uploaded.
    CloudIndicator *transferIndicator() const { return m_indicator; }

    // What the transfer indicator of a file missing on this device or not yet uploaded shows now:
    // the download or upload of this very file in `transfers` with its progress, else an arrow down
    // or up.
    static CloudIndicatorState transferState(bool missingLocally, const QString &originalFileName,
                                             const CloudTransferSource *transfers);

private:
    static Fields fieldsFor(const Data &data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                            std::function<void()> onTap, const CloudTransferSource *transfers);

    CloudIndicator *m_indicator;
};
