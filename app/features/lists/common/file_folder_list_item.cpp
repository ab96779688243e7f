/*
 * Expresses a folder of attachments entirely as fields and callbacks of the generic row, so the
 * class keeps no state of its own. The drag check and the drop both go to ListRowActions with the
 * same uuid and folder type, and the icon is painted by hand.
 */
#include "features/lists/common/file_folder_list_item.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/list_row_actions.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

// A folder with a zipper down its front, in the theme's primary colour.
class FolderZipIcon : public QWidget
{
public:
    FolderZipIcon()
    {
        setFixedSize(20, 20);
        // Clicks on the icon fall through to the row, so they count as clicks on the row itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at every paint, so a repaint after a theme change picks up the new colour.
        const QColor color = ui::theme(this).colorScheme.primary;
        QPainterPath folder;
        folder.moveTo(2, 4.5);
        folder.lineTo(8, 4.5);
        folder.lineTo(10, 6.5);
        folder.lineTo(18, 6.5);
        folder.lineTo(18, 16);
        folder.lineTo(2, 16);
        folder.closeSubpath();
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(folder);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The teeth alternate sides around x = 12: steps 0 and 2 start at x 12, steps 1 and 3 at x
        // 10, with tops at 7.5, 9.5, 11.5 and 13.5. The pull below spans 10.5 to 13.5 and so
        // shares that centre.
        for (int step = 0; step < 4; ++step)
            painter.drawRect(QRectF(step % 2 ? 10 : 12, 7.5 + step * 2, 2, 1.6));
        painter.drawRoundedRect(QRectF(10.5, 15 - 0.5, 3, 1.5), 0.5, 0.5);
    }
};

// Wraps an immediate check in a task; nothing is awaited inside. If the context is null, the
// answer is false and ListRowActions is not asked.
QCoro::Task<bool> folderTakesFiles(QPointer<const QWidget> context, QString uuid, QVFileFolderType type,
                                   QStringList fileNames)
{
    co_return context &&ListRowActions::canFolderTakeFiles(context, uuid, type, fileNames);
}

} // namespace

FileFolderListItem::FileFolderListItem(Data data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                                       std::function<void()> onTap, QWidget *parent)
    : BaseListItem(fieldsFor(data, std::move(onShowContextMenu), std::move(onTap)), parent)
{ }

// Runs while the arguments of the base constructor are evaluated, before any part of the object
// exists, so it has to be static and work from its parameters alone.
BaseListItem::Fields
FileFolderListItem::fieldsFor(const Data &data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                              std::function<void()> onTap)
{
    Fields fields;
    fields.uuid = data.uuid;
    fields.objectType = QVObjectType::fileFolder;
    fields.title = data.name;
    fields.actionsEnabled = false;
    // A folder without a colour gets a transparent border, so the field is set either way.
    fields.borderColor = data.borderColor.value_or(QColor(Qt::transparent));
    fields.onShowContextMenu = std::move(onShowContextMenu);
    fields.onTap = std::move(onTap);
    fields.leadingBuilder = [](bool) -> QWidget * { return new FolderZipIcon; };
    // The callbacks below live on after `data`, which is only a reference here, so they capture
    // copies of the uuid and type.
    const QString uuid = data.uuid;
    const QVFileFolderType type = data.folderType;
    fields.canAcceptFiles = [uuid, type](const QWidget *context, QStringList fileNames) {
        return folderTakesFiles(context, uuid, type, std::move(fileNames));
    };
    fields.onFilesDropped = [uuid, type](const QWidget *context, QStringList files) {
        ListRowActions::dropFiles(context, QVObjectType::fileFolder, uuid, std::move(files), type);
    };
    return fields;
}
