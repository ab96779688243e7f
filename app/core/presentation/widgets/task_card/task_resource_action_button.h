#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

#include <functional>
#include <optional>

// The square tinted icon button of the attachment kinds: 76 by 52 with 12-pixel corners and the
// icon centred. Its fill is drawn at 230/255 while pressed and at 128/255 when disabled.
class TaskResourceActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    TaskResourceActionButton(QChar icon, std::optional<QColor> color,
                             std::function<void(QWidget *context)> onTap, QWidget *parent = nullptr);

    QChar icon() const { return m_icon; }
    // The fill as drawn now.
    QColor fillColor() const;
    QSize sizeHint() const override { return QSize(76, 52); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QChar m_icon;
    std::optional<QColor> m_color;
};
