#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QVariantAnimation;
class QWidget;

// Lets a block of the editor grow or shrink to its new height over 300 ms, anchored at the top,
// after its rows changed: `aboutToChange` before the change, `changed` after it. Nothing moves
// while the block is hidden.
class HeightAnimation : public QObject
{
    Q_OBJECT

public:
    static constexpr int durationMs = 300;

    explicit HeightAnimation(QWidget *target);

    void aboutToChange();
    void changed();
    bool isRunning() const;

private:
    void release();

    QPointer<QWidget> m_target;
    QVariantAnimation *m_animation;
    int m_from = -1;
};
