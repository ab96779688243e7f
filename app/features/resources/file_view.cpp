/*
 * Turns the viewer's state into one content widget inside a plain layout. show asks sectionFor for
 * the kind, disposes of the previous content and lets one of the build methods make the new one; a
 * video instead goes to a player that is reused. Texts are read on a worker thread and kept in a
 * cache shared by the views, so their widget can be added after show has returned. Clicks leave
 * through the callbacks in m_actions, and callbacks that can run late hold QPointers because the
 * view may be gone by then.
 */
#include "features/resources/file_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/file_size_formatter.h"
#include "core/domain/util/file_system_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/markdown_viewer.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/qv_indicator_button.h"
#include "core/presentation/widgets/svg_view.h"
#include "core/presentation/widgets/ui_style.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/resources/video_view_section.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStringDecoder>
#include <QtGui/QImageReader>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <qcoro/qcorofuture.h>

namespace {

// Texts read before, by path and modification time.
struct TextCacheEntry
{
    // Compared for equality with the file's present time, so an older time on disk also causes a
    // new read.
    QDateTime modified;
    QString text;
};

// Used from the UI thread alone, hence no lock: the worker only returns text, and the insert
// happens after the coroutine has resumed. A path has one entry, which a later read replaces.
QHash<QString, TextCacheEntry> &textCache()
{
    static QHash<QString, TextCacheEntry> cache;
    return cache;
}

// None when the file cannot be read or is not UTF-8.
std::optional<QString> readText(const QString &path)
{
    // Runs on a pool thread, so it uses nothing but locals. An empty file gives an empty string,
    // which is different from the empty optional of a failed read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Judges by the suffix alone, without opening the file. Qt lists its formats in lower case, so
// "photo.JPG" has to become "jpg" to match; a name without a suffix matches nothing.
bool canDecodePicture(const QString &storedName)
{
    const QByteArray suffix = QFileInfo(storedName).suffix().toLower().toLatin1();
    return QImageReader::supportedImageFormats().contains(suffix);
}

} // namespace

FileView::FileView(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("FileView"));
    m_layout->setContentsMargins(0, 0, 0, 0);
}

FileView::~FileView() = default;

// The local check comes first because the other kinds need the bytes on disk. The result depends
// on the container alone, so it can be asked before any widget exists.
FileView::Section FileView::sectionFor(const ResourceFileContainer &container)
{
    if (!container.isLocal)
        return Section::file;
    const QString stored = container.fileData.originalFileName.value_or(QString());
    switch (FileSystemHelper::fileTypeBy(stored)) {
    case QVResourceType::image:
        return canDecodePicture(stored) ? Section::image : Section::file;
    case QVResourceType::video:
        return Section::video;
    case QVResourceType::text:
        // The limit itself is still text: 4194304 bytes are shown, 4194305 get the tile. A path
        // that is empty or leads nowhere has size 0 and stays a text.
        return QFileInfo(container.fileData.path.value_or(QString())).size() > maxTextBytes ? Section::file
                                                                                            : Section::text;
    case QVResourceType::file:
    case QVResourceType::audio:
    case QVResourceType::pdf:
        break;
    }
    return Section::file;
}

// Only an existing player is resized at once; a picture takes the new height when show builds it
// again. With the default of 400 a video gets at most 360.
void FileView::setMaximumContentHeight(int height)
{
    m_maxHeight = height;
    if (m_video)
        m_video->setMaximumVideoHeight(height - 40);
}

// Leaves the player alone, since show decides when that one goes. Deleting directly also takes the
// widget out of the layout before the next one is added.
void FileView::clearContent()
{
    if (m_content && m_content != m_video)
        delete m_content;
    m_content = nullptr;
}

void FileView::show(const ResourceViewState &state)
{
    const ResourceFileContainer &container = state.fileContainer;
    const Section section = sectionFor(container);
    if (section == Section::video) {
        clearContent();
        // The player survives from one video to the next, and only the name and path given to open
        // change.
        if (!m_video) {
            m_video = new VideoViewSection(this);
            m_layout->addWidget(m_video, 0, Qt::AlignCenter);
        }
        m_video->setMaximumVideoHeight(m_maxHeight - 40);
        m_video->open(container.fileData.originalFileName.value_or(QString()),
                      container.fileData.path.value_or(QString()));
        m_content = m_video;
        m_section = section;
        return;
    }
    // Another kind disposes of the player; coming back makes a new one.
    if (m_video) {
        // m_content may point to the same player. Being a QPointer it turns null with this delete,
        // so clearContent below can't delete it twice.
        delete m_video;
        m_video = nullptr;
    }
    clearContent();
    m_section = section;
    switch (section) {
    case Section::image:
        m_content = buildImageSection(container);
        m_layout->addWidget(m_content, 0, Qt::AlignCenter);
        break;
    case Section::text:
        m_content = buildTextSection(container);
        m_layout->addWidget(m_content, 0, Qt::AlignTop);
        break;
    case Section::file:
    // Videos have returned above; the label is here to keep the switch complete.
    case Section::video:
        m_content = buildFileSection(state);
        m_layout->addWidget(m_content, 0, Qt::AlignCenter);
        break;
    }
}

QWidget *FileView::buildFileSection(const ResourceViewState &state)
{
    // A copy, because the click handlers run long after the caller's state may have gone.
    const ResourceFileContainer container = state.fileContainer;
    auto *section = new QWidget(this);
    section->setObjectName(QStringLiteral("FileViewSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setSpacing(12);
    layout->setAlignment(Qt::AlignHCenter);

    auto *tile = new QPushButton(section);
    tile->setObjectName(QStringLiteral("FileTile"));
    tile->setFixedSize(tileExtent, tileExtent);
    tile->setCursor(Qt::PointingHandCursor);
    ThemeHolder::follow(tile, [tile] {
        tile->setStyleSheet(QStringLiteral("#FileTile { background: %1; border-radius: 16px; border: none; }")
                                .arg(ui::appColors(tile).panelBackgroundColor.name()));
    });
    auto *tileLayout = new QVBoxLayout(tile);
    // The asset wins over the glyph. A file that is not local has neither in the bloc's state, so
    // it gets the fallback glyph.
    if (state.fileIcon) {
        auto *svg = new SvgView(*state.fileIcon, 56, 56, BoxFit::contain, tile);
        svg->setFixedSize(56, 56);
        tileLayout->addWidget(svg, 0, Qt::AlignCenter);
    } else {
        auto *glyph = new QLabel(QString(state.fileIconData.value_or(QChar(0xE86D))), tile);
        glyph->setFont(IconHelper::iconFont(56));
        ThemeHolder::follow(glyph, [glyph] {
            glyph->setStyleSheet(QStringLiteral("color: %1;").arg(ui::appColors(glyph).accentColor.name()));
        });
        glyph->setAlignment(Qt::AlignCenter);
        tileLayout->addWidget(glyph, 0, Qt::AlignCenter);
    }
    // The tile opens a local file and otherwise starts the download with an empty onFinished; the
    // button below is the one that asks for a reload afterwards.
    connect(tile, &QPushButton::clicked, this, [this, container] {
        if (container.isLocal) {
            if (m_actions.openFile)
                m_actions.openFile();
        } else if (m_actions.downloadFile) {
            m_actions.downloadFile(container.fileData.originalFileName.value_or(QString()), {});
        }
    });
    layout->addWidget(tile, 0, Qt::AlignHCenter);

    if (!container.isLocal) {
        auto *missing = new QLabel(translate(QStringLiteral("file_not_available_locally")), section);
        missing->setAlignment(Qt::AlignCenter);
        layout->addWidget(missing);
        // Checked on the click and again when the download ends, as the view can be destroyed in
        // between.
        QPointer<FileView> self(this);
        auto *download = new QVIndicatorButton(
            QVIndicatorButton::Attachment { container.fileData.originalFileName.value_or(QString()), false },
            translate(QStringLiteral("download_file")), QSize(220, 40), ui::appColors(this).accentColor, 12,
            TextStyle { 14, 600, QColor(Qt::white) },
            [self, container] {
                if (!self || !self->m_actions.downloadFile)
                    return;
                self->m_actions.downloadFile(container.fileData.originalFileName.value_or(QString()), [self] {
                    if (self && self->m_actions.reload)
                        self->m_actions.reload();
                });
            },
            section);
        download->setObjectName(QStringLiteral("DownloadButton"));
        layout->addWidget(download, 0, Qt::AlignHCenter);
    } else {
        auto *name = new QLabel(
            translate(QStringLiteral("file")) + QStringLiteral(": ") + container.fileData.fileName, section);
        name->setObjectName(QStringLiteral("FileName"));
        name->setAlignment(Qt::AlignCenter);
        name->setWordWrap(true);
        auto *size = new QLabel(translate(QStringLiteral("max_file_size_title")) + QStringLiteral(": ") +
                                    FileSizeFormatter::formatFileSize(state.fileSize),
                                section);
        size->setObjectName(QStringLiteral("FileSize"));
        size->setAlignment(Qt::AlignCenter);
        layout->addWidget(name);
        layout->addWidget(size);
    }
    return section;
}

QWidget *FileView::buildImageSection(const ResourceFileContainer &container)
{
    // Decoded off the UI thread at the shown size.
    auto *image = new PlatformImage(container.fileData, {}, {}, {}, this);
    image->setObjectName(QStringLiteral("ImageViewSection"));
    image->setFit(BoxFit::contain);
    image->setBackgroundColor(QColor(Qt::transparent));
    // The box is 4:3 and at least 200 high. A maximum of 400 gives 360 by 480 wide; one of 220
    // gives 200 by 266. Multiplying before dividing matters, as 4 / 3 alone would be 1 in
    // integers.
    const int extent = qMax(200, m_maxHeight - 40);
    image->setBoxSize(extent * 4 / 3, extent);
    image->setFixedSize(extent * 4 / 3, extent);
    image->followTransfers(WidgetEnvironment::of(this).transfers.get());
    return image;
}

// Returns the holder at once. The text is put into it straight away on a cache hit, otherwise when
// the read finishes.
QWidget *FileView::buildTextSection(const ResourceFileContainer &container)
{
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("TextViewSection"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 16, 16, 16);
    const QString path = container.fileData.path.value_or(QString());
    if (path.isEmpty())
        return holder;
    // Goes by the display name, whereas sectionFor goes by the stored one, so a rename can change
    // how the same text is drawn.
    const bool markdown = container.fileData.fileName.contains(QStringLiteral(".md"));
    // The holder may be replaced while the file is being read; the late text is then dropped.
    QPointer<QWidget> target(holder);
    auto show = [target, markdown](const QString &text) {
        if (!target)
            return;
        QWidget *view = nullptr;
        if (markdown) {
            view = new MarkdownViewer(text, {}, target);
            view->setObjectName(QStringLiteral("MarkdownText"));
        } else {
            auto *label = new QLabel(text, target);
            label->setObjectName(QStringLiteral("PlainText"));
            // Without this QLabel would guess the format and could render a text with tags as rich
            // text.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            view = label;
        }
        target->layout()->addWidget(view);
    };
    // Taken before the read: if the file changes meanwhile, the entry carries the older time and
    // the next show reads again.
    const QDateTime modified = QFileInfo(path).lastModified();
    const auto cached = textCache().constFind(path);
    if (cached != textCache().constEnd() && cached->modified == modified) {
        show(cached->text);
        return holder;
    }
    // The lambda captures nothing and gets its values as parameters, because a coroutine keeps
    // copies of parameters while captures would die with the temporary lambda at the first
    // suspension.
    AppErrorZone::runDetached(
        [](QString path, QDateTime modified, std::function<void(const QString &)> show) -> QCoro::Task<> {
            const std::optional<QString> text = co_await QtConcurrent::run([path] { return readText(path); });
            // Unreadable text leaves the section empty.
            if (!text)
                co_return;
            // Stored even if the holder has gone, so coming back to the file needs no read. Failed
            // reads are not stored and are tried again.
            textCache().insert(path, { modified, *text });
            show(*text);
        }(path, modified, show));
    return holder;
}
