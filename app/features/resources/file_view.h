#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/resources/resource_view_state.h"
#include "features/resources/video_view_section.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QVBoxLayout;

// The shown attachment itself, by kind: a picture, a video player, a text (markdown or plain),
// or the file tile (type icon, name and size, or a download offer for a file not on this device).
// A picture Qt cannot decode and a text over 4 MiB get the file tile. The video player is kept
// while videos follow each other.
class FileView : public QWidget
{
    Q_OBJECT

public:
    enum class Section { file, image, video, text };

    static constexpr qint64 maxTextBytes = 4 * 1024 * 1024;
    static constexpr int tileExtent = 165;

    struct Actions
    {
        std::function<void(QString originalFileName, std::function<void()> onFinished)> downloadFile;
        std::function<void()> openFile; // the stored file with the system's application
        std::function<void()> reload; // the viewer re-reads the shown attachment
    };

    explicit FileView(Actions actions, QWidget *parent = nullptr);
    ~FileView() override;

    // Shows the state's attachment; the same file again keeps what is shown (a video keeps playing).
    void show(const ResourceViewState &state);
    void setMaximumContentHeight(int height);

    // The section for an attachment (by stored name; a not-local file always gets the file tile).
    static Section sectionFor(const ResourceFileContainer &container);
    Section section() const { return m_section; }
    VideoViewSection *video() const { return m_video; }
    QWidget *content() const { return m_content; }

private:
    QWidget *buildFileSection(const ResourceViewState &state);
    QWidget *buildImageSection(const ResourceFileContainer &container);
    QWidget *buildTextSection(const ResourceFileContainer &container);
    void clearContent();

    Actions m_actions;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    QPointer<VideoViewSection> m_video;
    Section m_section = Section::file;
    int m_maxHeight = 400;
};
