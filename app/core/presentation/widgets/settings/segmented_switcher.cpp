/*
 * Builds a title and a row of buttons inside a settings box, and turns clicks into callback calls.
 * Segment clicks go to the buttons' own handlers, while the mouse handlers here serve the rest of
 * the row. Neither path touches the selection: the owner has to call `setCurrent`, which stores
 * the value and restyles the segments.
 */
#include "core/presentation/widgets/settings/segmented_switcher.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/settings/settings_container.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

SegmentedSwitcher::SegmentedSwitcher(const QString &title, QList<SegmentValue> values, const QString &current,
                                     std::function<void(QString)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_current(current)
    , m_onChanged(std::move(onChanged))
    , m_title(new QLabel(title))
{
    setCursor(Qt::PointingHandCursor);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QFont font = m_title->font();
    font.setPixelSize(16);
    m_title->setFont(font);
    // Lets the title be squeezed in a narrow row instead of forcing the row wider.
    m_title->setMinimumWidth(1);
    layout->addWidget(m_title, 1);
    for (int index = 0; index < m_values.size(); ++index) {
        auto *segment = new QPushButton(m_values[index].text, row);
        segment->setObjectName(index == 0 ? QStringLiteral("first") : QStringLiteral("next"));
        segment->setMinimumWidth(56);
        // A copy for the lambda, which runs long after the loop has ended.
        const QString value = m_values[index].value;
        connect(segment, &QPushButton::clicked, this, [this, value] {
            if (m_onChanged)
                m_onChanged(value);
        });
        // Kept in the order of `m_values`, because `restyle` pairs the two lists by index.
        m_segments.append(segment);
        layout->addWidget(segment);
    }
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SettingsContainer(row));
    setMaximumWidth(SettingsContainer::maxWidth);
    ThemeHolder::follow(this, [this] { restyle(); });
}

void SegmentedSwitcher::setCurrent(const QString &value)
{
    m_current = value;
    restyle();
}

void SegmentedSwitcher::restyle()
{
    const QColor text = (ThemeHolder::of(this).isDark() ? QColor(Qt::white) : QColor(0x1E, 0x20, 0x21));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, text);
    m_title->setPalette(palette);
    for (int index = 0; index < m_segments.size(); ++index) {
        const bool selected = m_values[index].value == m_current;
        // Only the outer ends are rounded: of three segments, 0 gets the left corners, 1 none and
        // 2 the right ones.
        const QString corners = index == 0
            ? QStringLiteral("border-top-left-radius: 15px; border-bottom-left-radius: 15px;")
            : index == m_segments.size() - 1
            ? QStringLiteral("border-top-right-radius: 15px; border-bottom-right-radius: 15px;")
            : QString();
        m_segments[index]->setStyleSheet(
            QStringLiteral(
                "QPushButton { border: 2px solid #8E8E93; padding: 4px 12px; %1 background: %2; color: %3; }")
                .arg(corners, selected ? QStringLiteral("#66A1FF") : QStringLiteral("transparent"),
                     text.name()));
    }
}

void SegmentedSwitcher::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from travelling on to the parent widget.
    event->accept();
}

void SegmentedSwitcher::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the row and let go there does not count as a tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) ||
        m_values.isEmpty())
        return;
    // Stays 0 when the current value is not in the list, so the first value is reported. With
    // three values and the last one current, (2 + 1) % 3 also gives 0.
    int index = 0;
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values[i].value == m_current)
            index = (i + 1) % m_values.size();
    if (m_onChanged)
        m_onChanged(m_values[index].value);
}
