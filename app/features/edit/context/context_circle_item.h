#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// A priority or colour choice: the glyph in a circle, ringed in the accent colour while selected;
// a change of selection cross-fades over 200 ms. A tap (or Space or Enter) runs the action. A glyph
// without a colour of its own takes the accent colour.
class ContextCircleItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 44;
    static constexpr int fadeMs = 200;

    ContextCircleItem(const QString &uuid, QChar glyph, std::optional<QColor> color, bool selected,
                      std::function<void()> onTap, QWidget *parent = nullptr);

    QString uuid() const { return m_uuid; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return { side, side }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_uuid;
    QChar m_glyph;
    std::optional<QColor> m_color;
    bool m_selected;
    qreal m_ring; // 0 no ring .. 1 full ring
    std::function<void()> m_onTap;
    QVariantAnimation *m_fade;
};

// One of the four priority choices.
class PriorityContextItem : public ContextCircleItem
{
    Q_OBJECT

public:
    PriorityContextItem(const QString &uuid, bool selected, std::function<void()> onTap,
                        QWidget *parent = nullptr);
};

// One of the colour choices.
class ColorContextItem : public ContextCircleItem
{
    Q_OBJECT

public:
    ColorContextItem(const QString &uuid, bool selected, std::function<void()> onTap,
                     QWidget *parent = nullptr);
};
