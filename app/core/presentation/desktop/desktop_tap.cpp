#include "core/presentation/desktop/desktop_tap.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace {
class Tappable : public QWidget
{
public:
    Tappable(QWidget *child, std::function<void()> onTap)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
        setAction(std::move(onTap));
    }

    void setAction(std::function<void()> onTap)
    {
        m_onTap = std::move(onTap);
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = m_onTap && event->button() == Qt::LeftButton;
        event->setAccepted(m_pressed);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
            QTimer::singleShot(100, this, [this] {
                if (m_onTap)
                    m_onTap();
            });
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};
} // namespace

QWidget *makeTappable(QWidget *child, std::function<void()> onTap)
{
    return new Tappable(child, std::move(onTap));
}

void setTapAction(QWidget *tappable, std::function<void()> onTap)
{
    if (auto *target = dynamic_cast<Tappable *>(tappable))
        target->setAction(std::move(onTap));
}
