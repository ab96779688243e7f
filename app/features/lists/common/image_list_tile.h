#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/presentation/widgets/lists/recyclable_row_view.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

class CloudIndicator;
class CloudTransferSource;

// The tile of an image attachment in a grid: the picture cropped to fill the tile, a remove button,
// a transfer indicator while the file is missing on this device or not yet uploaded, a tap over the
// whole tile and a right-click menu. The picture follows the transfers its grid hands it (none:
// nothing is being transferred); it shows the placeholder while its file is downloaded.
// A video shows its still picture the same way, made by the video-thumbnail service of the tile's
// `WidgetEnvironment` once the tile is shown (none, or no picture: the placeholder).
// Grids make many tiles at once, so the tile is one tappable widget that paints its background,
// picture and placeholder itself; only the remove button (a keyboard stop of its own) and a
// transfer indicator are widgets. Pictures are decoded off the UI thread. The menu
// entries are made only when the menu is opened. A grid that lays its rows out again (a new
// width) keeps the tile of the same row.
class ImageListTile : public TapArea, public RecyclableRowView
{
    Q_OBJECT

public:
    static constexpr int indicatorSize = 22;
    static constexpr qreal cornerRadius = 16;

    struct Data
    {
        PlatformFileData file;
        bool isLocal = false;
        bool isSynced = false;
    };

    enum class Picture { image, video, placeholder };

    ImageListTile(Data data, std::function<QList<PopupMenuItemData>()> menuEntries,
                  std::function<void()> onDelete, std::function<void()> onTap, CloudTransferSource *transfers,
                  QWidget *parent = nullptr);
    ~ImageListTile() override;

    // The row the tile shows; a grid keeps the tile while it shows that very row.
    void setItem(ListItemRef item) { m_item = std::move(item); }
    bool showItem(const ListItemRef &item, int itemIndex) override;

    Picture picture() const { return m_picture; }
    // The picture or the video's still picture is shown (else the placeholder icon).
    bool showsPicture() const { return !m_image.isNull(); }
    // A picture is being decoded.
    bool isLoading() const { return m_isLoading; }
    TapArea *removeButton() const { return m_remove; }
    CloudIndicator *transferIndicator() const { return m_indicator; }
    // The menu entries (made on first use).
    const QList<PopupMenuItemData> &menuEntries() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    // The Menu key (or Shift+F10) on the tile or its remove button opens the menu.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // What was last chosen to show, from what.
    struct Choice
    {
        Picture picture;
        QString path;
        QSize boxSize;
        bool operator==(const Choice &) const = default;
    };

    void choose();
    void scheduleDecode();
    QCoro::Task<> decodePicture();
    void showMenu(QPoint globalPosition);
    void placeCorner();
    QColor backgroundColor() const;

    Data m_data;
    ListItemRef m_item;
    mutable QList<PopupMenuItemData> m_menuEntries;
    mutable std::function<QList<PopupMenuItemData>()> m_menuBuilder;
    QPointer<CloudTransferSource> m_transfers;
    std::optional<Choice> m_choice;
    Picture m_picture = Picture::placeholder;
    QImage m_image; // the decoded picture or still picture; null: the placeholder shows
    TapArea *m_remove = nullptr;
    CloudIndicator *m_indicator = nullptr;
    quint64 m_request = 0;
    quint64 m_decodeStarted = 0; // the request whose decode runs
    std::stop_source m_stop; // ends the making of a still picture nobody waits for any more
    bool m_isLoading = false;
    bool m_decodeScheduled = false;
};
