/*
 * Shows an attached file as a bordered row with an icon in a square, two lines of text and a
 * remove button. The content is set once in the constructor and there are no setters, so a changed
 * file needs a new item. The remove button only calls the given callback; taking the row away is
 * left to the callback's owner.
 */
#include "features/shared/edit/file_edit_list_item.h"

#include "core/domain/util/file_size_formatter.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/svg_view.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

FileEditListItem::FileEditListItem(FileDisplayData file, std::function<void()> onRemove, QWidget *parent,
                                   std::optional<QChar> icon, std::optional<QString> secondLine)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    QWidget *iconView = nullptr;
    const FileTypeIcon fileIcon = IconHelper::fileTypeIconBy(file.fileName);
    // A passed icon wins over the one derived from the file name. Without it an asset picture
    // comes first, and a glyph is used when the file type has no asset.
    if (!icon && !fileIcon.assetPath.isEmpty()) {
        iconView = new SvgView(QStringLiteral(":/") + fileIcon.assetPath, 24, 24);
    } else {
        // The order of choice is the passed icon, the file type's glyph, then the fixed default.
        auto *glyph = new QLabel(QString(icon.value_or(fileIcon.glyph.value_or(QChar(0xE874)))));
        glyph->setFont(IconHelper::iconFont(24));
        glyph->setAlignment(Qt::AlignCenter);
        iconView = glyph;
    }
    auto *square = new QWidget;
    square->setFixedSize(40, 40);
    square->setStyleSheet(QStringLiteral("background: rgba(128, 128, 128, 40); border-radius: 8px;"));
    auto *squareLayout = new QHBoxLayout(square);
    // The margins leave 40 - 2 * 8 = 24, the size of the icon.
    squareLayout->setContentsMargins(8, 8, 8, 8);
    squareLayout->addWidget(iconView);
    row->addWidget(square);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new QLabel;
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    // Cut once at 360 pixels, whatever width the row gets later. The tooltip keeps the full name,
    // and `nameText` reads it from there.
    m_name->setText(QFontMetrics(bold).elidedText(file.fileName, Qt::ElideRight, 360));
    m_name->setToolTip(file.fileName);
    // The argument of `value_or` is evaluated in any case, so the size is formatted even when a
    // second line replaces it.
    m_size = new QLabel(secondLine.value_or(FileSizeFormatter::formatFileSize(file.fileSize)));
    QFont small = m_size->font();
    small.setPixelSize(12);
    m_size->setFont(small);
    m_size->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    texts->addWidget(m_name);
    texts->addWidget(m_size);
    row->addLayout(texts, 1);

    auto *remove = new QToolButton;
    remove->setAutoRaise(true);
    remove->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    remove->setIconSize(QSize(24, 24));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setAccessibleName(QStringLiteral("remove"));
    // With an empty callback the button stays visible and does nothing.
    connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    m_remove = remove;
    row->addWidget(remove);
}

QString FileEditListItem::nameText() const
{
    return m_name->toolTip();
}

// Returns the second line instead of a size when one was passed to the constructor.
QString FileEditListItem::sizeText() const
{
    return m_size->text();
}

void FileEditListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ui::isDarkMode(this) ? QColor(0xFF3A3A3A) : QColor(0xFFDADADA), 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width so that the line falls on whole pixels: centred at 0.5, the left
    // edge covers 0 to 1 and is not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
