#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class EditHeader;
class ElidedLabel;
class GlyphView;
class TapArea;

// A picker row: the caption over a bordered box holding one row with the icon (accent colour), the
// current choice (one line, ellipsis) and a trailing chevron. A tap anywhere on the row, or Space or
// Enter while it has the focus, runs the callback (which opens the picker). The editor updates the
// shown choice with `setValue` and `setGlyph`.
class ObjectItem : public QWidget
{
    Q_OBJECT

public:
    ObjectItem(const QString &caption, QChar glyph, const QString &value, std::function<void()> onTap,
               QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setGlyph(QChar glyph);
    QString value() const;
    QChar glyph() const;
    TapArea *tapArea() const { return m_area; }

private:
    void updateAccessibleName();

    QString m_caption;
    EditHeader *m_header;
    GlyphView *m_icon;
    ElidedLabel *m_value;
    TapArea *m_area;
};
