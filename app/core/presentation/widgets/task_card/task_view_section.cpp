/*
 * Lays out a title row above a content widget and, when given a tap action, makes the whole area
 * react to clicks and keys. It is a plain QWidget, so it handles the mouse release and the
 * activating keys itself. All accent colouring goes through applyColors(), which runs on theme
 * changes and when the icon is replaced.
 */
#include "core/presentation/widgets/task_card/task_view_section.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TaskViewSection::TaskViewSection(QChar icon, QString title, std::function<void()> onTap, QWidget *content,
                                 std::optional<int> spaceBelow, std::optional<QMargins> contentInset,
                                 bool fullWidthContent, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_content(content)
    , m_icon(new QLabel(QString(icon)))
    , m_title(new QLabel(std::move(title)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, spaceBelow.value_or(16));
    layout->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(kSideInset, 0, kSideInset, 0);
    titleRow->setSpacing(16);
    m_icon->setFont(IconHelper::iconFont(kIconSize));
    m_icon->setFixedWidth(kIconSize);
    QFont titleFont = font();
    titleFont.setPixelSize(kTitleSize);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    titleRow->addWidget(m_icon);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);

    // By default the content lines up with the title text: 32 + 36 = 68 pixels from the left, the
    // same as side inset 32, icon 20 and spacing 16. With full-width content the side inset drops
    // out, but the content inset still counts, so the default then starts at 36.
    const QMargins inset = contentInset.value_or(QMargins(kIconSize + 16, 0, 0, 0));
    const int side = fullWidthContent ? 0 : kSideInset;
    auto *contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(side + inset.left(), inset.top(), side + inset.right(), inset.bottom());
    contentRow->addWidget(content);
    layout->addLayout(contentRow);

    // Without a tap action the section stays out of the Tab order and keeps the normal cursor.
    if (m_onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    ThemeHolder::follow(this, [this] { applyColors(); });
}

void TaskViewSection::setDrawnIcon(DesktopIcons::Icon icon)
{
    // The icon must be stored before applyColors() runs, since that is where its pixmap is made.
    m_drawnIcon = icon;
    m_icon->setText(QString());
    applyColors();
}

void TaskViewSection::applyColors()
{
    const QColor accent = ui::appColors(this).accentColor;
    const QString style = QStringLiteral("color: %1;").arg(accent.name(QColor::HexArgb));
    m_icon->setStyleSheet(style);
    m_title->setStyleSheet(style);
    // A style sheet colours text but not a pixmap, so a drawn icon is rendered again in each new
    // accent, at the screen's pixel ratio to stay sharp.
    if (m_drawnIcon)
        m_icon->setPixmap(DesktopIcons::pixmap(*m_drawnIcon, accent, kIconSize, devicePixelRatioF()));
}

void TaskViewSection::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged out of the section is released at a position outside rect() and does
    // not tap.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TaskViewSection::keyPressEvent(QKeyEvent *event)
{
    // All three keys act on the press, Space included, unlike a QAbstractButton, which clicks on
    // the release of Space.
    const bool activates =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (m_onTap && activates) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}
