/*
 * Shows a file as a row whose title may carry a transfer indicator, and keeps that indicator
 * current. The title builder creates the indicator, the constructor then looks it up among the
 * row's children, and each change signal of the transfer source recomputes its state. Both the
 * first state and the later ones come from transferState, so they follow the same rules.
 */
#include "features/lists/common/file_list_item.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/row_palette.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// One line of plain text cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(QString text)
        : m_text(std::move(text))
    {
        // A file name that happens to contain markup is shown literally.
        setTextFormat(Qt::PlainText);
        setMinimumWidth(0);
        // The width of the text must not count as a size wish: otherwise a long name would keep
        // the row from shrinking, and each new elided text would affect the layout.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(m_text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from the full text rather than from what is displayed, so that widening brings the
        // hidden characters back.
        setText(fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
};

} // namespace

FileListItem::FileListItem(Data data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                           std::function<void()> onTap, CloudTransferSource *transfers, QWidget *parent)
    : BaseListItem(fieldsFor(data, std::move(onShowContextMenu), std::move(onTap), transfers), parent)
    , m_indicator(findChild<CloudIndicator *>())
{
    // Without an indicator there is nothing to update, and without a source no signal to follow;
    // the state given at creation then stays.
    if (!m_indicator || !transfers)
        return;
    // The indicator is the connection's context, so the connection ends with it. The captured
    // `data` is a snapshot: a signal changes the progress shown, but not whether the row counts as
    // missing or as not uploaded.
    connect(transfers, &CloudTransferSource::changed, m_indicator,
            [indicator = m_indicator, data, source = QPointer<CloudTransferSource>(transfers)] {
                indicator->setState(transferState(data.missingLocally, data.originalFileName, source));
            });
}

// For a missing file, a download progress of 0.4 is shown as 0.4, while 0 or no download leaves
// the default state. For a local file, the current upload counts only if its name matches, and
// then shows progress even at 0.
CloudIndicatorState FileListItem::transferState(bool missingLocally, const QString &originalFileName,
                                                const CloudTransferSource *source)
{
    CloudIndicator::State state;
    if (missingLocally) {
        const double progress = source ? source->downloadProgress(originalFileName).value_or(0) : 0;
        if (progress > 0) {
            state.progress = progress;
            state.showProgress = true;
        }
    } else {
        const auto upload = source ? source->uploadProgress() : std::nullopt;
        if (upload && upload->first == originalFileName) {
            state.progress = upload->second;
            state.showProgress = true;
        } else {
            state.upload = true;
        }
    }
    return state;
}

BaseListItem::Fields FileListItem::fieldsFor(const Data &data,
                                             std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                                             std::function<void()> onTap,
                                             const CloudTransferSource *transfers)
{
    Fields fields;
    fields.uuid = data.uuid;
    fields.objectType = QVObjectType::resource;
    fields.title = data.displayName;
    fields.isFavorite = data.isFavorite;
    fields.actionsEnabled = false;
    fields.onShowContextMenu = std::move(onShowContextMenu);
    fields.onTap = std::move(onTap);
    const bool isAudio = data.isAudio;
    fields.leadingBuilder = [isAudio](bool) -> QWidget * {
        return GlyphView::inPrimaryColor(QChar(isAudio ? audioGlyph : fileGlyph), 20);
    };
    // The source is held by a guarded pointer because the builder may run after it is gone; a null
    // source simply means that no transfer is under way.
    fields.titleBuilder = [data, transfers = QPointer<const CloudTransferSource>(transfers)]() -> QWidget * {
        auto *title = new QWidget;
        auto *row = new QHBoxLayout(title);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *name = new ElidedLabel(data.displayName);
        QFont font = name->font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        name->setFont(font);
        // The colour depends on the theme, so it is set from a callback that follows the theme
        // rather than once. A missing file is grey in both modes.
        ThemeHolder::follow(name, [name, missingLocally = data.missingLocally] {
            QPalette palette = name->palette();
            palette.setColor(QPalette::WindowText,
                             missingLocally ? QColor::fromRgba(RowPalette::grey)
                                            : RowPalette::titleText(ui::isDarkMode(name)));
            name->setPalette(palette);
        });
        // The stretch gives the name all the width that the indicator leaves over.
        row->addWidget(name, 1);
        // If both flags are set there is still one indicator, and transferState lets the missing
        // file take precedence.
        if (data.missingLocally || data.notUploaded) {
            row->addWidget(new CloudIndicator(
                indicatorSize, transferState(data.missingLocally, data.originalFileName, transfers)));
        }
        return title;
    };
    return fields;
}
