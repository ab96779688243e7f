#pragma once

#include "core/presentation/widgets/box_decoration.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class TapArea;

// An icon in a colour, scaled to fit a square, inside a padded and optionally decorated box; the
// whole box is tappable.
class QVIconButton : public QWidget
{
    Q_OBJECT

public:
    QVIconButton(const QIcon &icon, QColor iconColor, int iconSize, int padding, std::function<void()> action,
                 std::optional<BoxDecoration> decoration = std::nullopt, QWidget *parent = nullptr);

    void setIconColor(QColor color);
    TapArea *tapArea() const { return m_tapArea; }

private:
    class IconBox;

    IconBox *m_box;
    TapArea *m_tapArea;
};
