#pragma once

#include "core/presentation/widgets/lists/linked_object_info.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class GlyphView;
class QLabel;
class TapArea;

// One chip naming a linked object (a parent project or folder, a context, or the attachments of a
// task). A tap re-links the object of the row around it through the object picker; a double tap
// opens the linked object's screen.
class LinkedObjectItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int borderWidth = 2;

    LinkedObjectItem(LinkedObjectInfo info, bool grayed, std::optional<QColor> backgroundColor = std::nullopt,
                     std::function<void()> onTap = {}, QWidget *parent = nullptr);

    const LinkedObjectInfo &info() const { return m_info; }
    // The colour of colour and priority context chips (drawn as their border).
    std::optional<QColor> customColor() const;
    QColor glyphColor() const;
    QChar glyph() const;
    TapArea *tapArea() const { return m_tapArea; }
    // The pill's colour; none: the row chip's colour of the theme.
    void setBackgroundColor(std::optional<QColor> color)
    {
        m_background = std::move(color);
        update();
    }

    // The screen a double tap opens; none for a chip without uuid.
    static std::optional<QString> locationOf(const LinkedObjectInfo &info);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tapped();
    void applyTheme();

    LinkedObjectInfo m_info;
    bool m_grayed;
    std::optional<QColor> m_background;
    std::function<void()> m_onTap;
    TapArea *m_tapArea;
    QWidget *m_body;
    GlyphView *m_glyph;
    QLabel *m_text = nullptr;
};
