#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/presentation/widgets/svg_view.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class CloudTransferSource;
class QPainter;
class TapArea;

// The thumbnail tile of an image or video attachment: the picture from the local file, a frame of
// a video, or the placeholder icon while the file is being downloaded or cannot be shown; with a
// remove button (and an optional extra view beside it) at the top-right corner. Pictures are
// decoded off the UI thread (the placeholder shows meanwhile) and shared through a small cache.
// A tile handed the transfers under way shows the placeholder while its file is downloaded.
class PlatformImage : public QWidget
{
    Q_OBJECT

public:
    enum class Picture { image, video, placeholder };

    PlatformImage(const PlatformFileData &file, std::function<void()> onTap,
                  std::function<void()> onRemove = {},
                  std::function<QWidget *(QWidget *context)> extraBuilder = {}, QWidget *parent = nullptr);

    void setBoxSize(std::optional<int> width, std::optional<int> height);
    void setBackgroundColor(std::optional<QColor> color);
    void setFit(BoxFit fit);
    void setCornerRadius(qreal radius);
    // Chooses the picture again whenever `transfers` change (none: nothing is being transferred).
    void followTransfers(CloudTransferSource *transfers);

    // Chooses the picture again (callers that follow transfers call it when they change); nothing
    // changes while the choice stays the same.
    void rebuild();

    Picture picture() const { return m_picture; }

    // The remove button of a picture tile inside `area`: a close icon in a circle, 8 px in.
    static void paintRemoveGlyph(QPainter &painter, const QRect &area, bool dark);
    // A picture is being decoded; `pictureShown` follows.
    bool isLoading() const { return m_isLoading; }
    QColor backgroundColor() const;
    TapArea *tapArea() const { return m_tapArea; }

Q_SIGNALS:
    void pictureShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What a rebuild decided to show, from what.
    struct Choice
    {
        Picture picture;
        QString path;
        QSize boxSize;
        BoxFit fit;
        bool operator==(const Choice &) const = default;
    };

    QWidget *buildRemoveRow();
    void placeRemoveRow();
    QCoro::Task<> decodePicture();
    void showDecoded(const QImage &image);
    void showPicture(QWidget *picture, Picture kind);
    void roundPicture();

    PlatformFileData m_file;
    std::function<void()> m_onTap;
    std::function<void()> m_onRemove;
    std::function<QWidget *(QWidget *)> m_extraBuilder;
    std::optional<QColor> m_background;
    QPointer<CloudTransferSource> m_transfers;
    BoxFit m_fit = BoxFit::cover;
    qreal m_radius = 16;
    Picture m_picture = Picture::placeholder;
    TapArea *m_tapArea = nullptr;
    QWidget *m_pictureView = nullptr; // inside m_tapArea
    QWidget *m_removeRow = nullptr;
    std::optional<Choice> m_choice;
    quint64 m_request = 0;
    bool m_isLoading = false;
    bool m_decodeScheduled = false;
};
