#include "features/activities/activities_placeholder.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtSvgWidgets/QSvgWidget>
#include <QtWidgets/QLabel>

ActivitiesPlaceholder::ActivitiesPlaceholder(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(translate(QStringLiteral("activities_placeholder_text")), this))
    , m_picture(new QSvgWidget(this))
{
    m_text->setObjectName(QStringLiteral("ActivitiesPlaceholderText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_picture->setFixedSize(pictureSize);
    // The list centres its placeholder: it takes the whole width and the height its text needs there.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

void ActivitiesPlaceholder::applyTheme()
{
    const bool dark = ThemeHolder::of(this).isDark();
    // The light theme sets the page off in white; the dark one shows the screen behind it.
    setAutoFillBackground(!dark);
    QPalette palette;
    if (!dark) {
        palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
    }
    setPalette(palette);
    m_picture->load(dark ? QStringLiteral(":/assets/images/placeholders/activities_dark.svg")
                         : QStringLiteral(":/assets/images/placeholders/activities_light.svg"));
    place();
}

int ActivitiesPlaceholder::heightForWidth(int width) const
{
    return m_text->heightForWidth(width * 8 / 10) + pictureGap + pictureSize.height();
}

QSize ActivitiesPlaceholder::sizeHint() const
{
    // The list holds its placeholder centred at its preferred width: that is the width of the frame
    // it is in, of which the text takes 80%.
    const int width = parentWidget() ? parentWidget()->width() : pictureSize.width() * 2;
    return { width, heightForWidth(width) };
}

bool ActivitiesPlaceholder::event(QEvent *event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    else if (event->type() == QEvent::LayoutRequest) {
        // The text's size changed (its font or the theme): so does the height needed.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

bool ActivitiesPlaceholder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void ActivitiesPlaceholder::resizeEvent(QResizeEvent *)
{
    place();
}

void ActivitiesPlaceholder::place()
{
    // Placed by hand: the text gets the height its lines need at its width (descenders included),
    // which a plain layout does not promise a wrapped label inside the list's placeholder frame.
    const int textWidth = width() * 8 / 10;
    const int textHeight = m_text->heightForWidth(textWidth);
    const int total = textHeight + pictureGap + pictureSize.height();
    const int top = std::max(0, (height() - total) / 2);
    m_text->setGeometry((width() - textWidth) / 2, top, textWidth, textHeight);
    m_picture->move((width() - pictureSize.width()) / 2, top + textHeight + pictureGap);
}
