#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/presentation/widgets/svg_view.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class TapArea;

// The thumbnail tile of an image or video attachment: the picture from the local file, a frame of
// a video, or the placeholder icon while the file is being downloaded or cannot be shown; with a
// remove button (and an optional extra view beside it) at the top-right corner.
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

    // Chooses the picture again (callers that follow transfers call it when they change).
    void rebuild();

    Picture picture() const { return m_picture; }
    QColor backgroundColor() const;
    TapArea *tapArea() const { return m_tapArea; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildRemoveRow();

    PlatformFileData m_file;
    std::function<void()> m_onTap;
    std::function<void()> m_onRemove;
    std::function<QWidget *(QWidget *)> m_extraBuilder;
    std::optional<QColor> m_background;
    BoxFit m_fit = BoxFit::cover;
    qreal m_radius = 16;
    Picture m_picture = Picture::placeholder;
    TapArea *m_tapArea = nullptr;
    QWidget *m_removeRow = nullptr;
};
