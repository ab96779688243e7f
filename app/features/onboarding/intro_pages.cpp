/*
 * Lays out the presenting pages of the onboarding and paints their pictures. Each concrete page
 * only passes its text keys, picture name, width limit and button key to IntroPage, which
 * translates the texts and stacks title, text, picture and button. The picture path is worked out
 * from language and theme in a callback tied to the theme, and PictureView scales the loaded
 * pixmap to the room it gets.
 */
#include "features/onboarding/intro_pages.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/onboarding/onboarding_style.h"
#include "features/onboarding/page_button.h"
#include "features/onboarding/text_bubble.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString backdropPath = QStringLiteral(":/assets/images/onboarding/ai_back_desktop.png");
constexpr int backdropHeight = 488;

// A picture that keeps its aspect ratio within its width, at most its own size.
class PictureView : public QWidget
{
public:
    PictureView(const QPixmap &pixmap, int maxWidth, bool framed, QWidget *parent)
        : QWidget(parent)
        , m_maxWidth(maxWidth)
        , m_framed(framed)
    {
        // This reads m_maxWidth and m_framed, so both must be set before it runs.
        setPixmap(pixmap);
        // It takes the height the texts and the button leave, and shrinks to fit it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }

    void setPixmap(const QPixmap &pixmap)
    {
        m_pixmap = pixmap;
        // The frame counts towards the width but not beyond the limit: with a limit of 800, a
        // framed picture 700 wide may take 712. A null pixmap leaves the full limit.
        setMaximumWidth(qMin(m_maxWidth, m_pixmap.isNull() ? m_maxWidth : m_pixmap.width() + frame()));
        update();
    }

    // The height of 300 has no effect in a layout, as the vertical policy ignores the hint.
    QSize sizeHint() const override { return { maximumWidth(), 300 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // The frame is added before scaling, so picture and frame fit together. A framed 788x388
        // picture counts as 800x400; in a 400x300 widget it becomes a 400x200 box, placed 50
        // pixels from the top.
        const QSize fitted = (m_pixmap.size() + QSize(frame(), frame())).scaled(size(), Qt::KeepAspectRatio);
        const QRect box(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        if (m_framed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(OnboardingStyle::accent));
            painter.drawRoundedRect(box, 16, 16);
        }
        // frame() covers both sides, so half of it, 6 pixels, goes to each edge at any scale.
        // Unframed, the picture fills the box.
        const QRect inner = box.adjusted(frame() / 2, frame() / 2, -frame() / 2, -frame() / 2);
        QPainterPath clip;
        clip.addRoundedRect(inner, 10, 10);
        // The clip rounds the corners of the pixmap itself, with or without a frame.
        painter.setClipPath(clip);
        painter.drawPixmap(inner, m_pixmap);
    }

private:
    int frame() const { return m_framed ? 12 : 0; }

    QPixmap m_pixmap;
    int m_maxWidth;
    bool m_framed;
};

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(32);
    font.setBold(true);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, QColor::fromRgba(OnboardingStyle::accent));
    label->setPalette(colors);
    return label;
}

} // namespace

// The key strings in `content` are read only during construction, and the picture name is copied
// into a QString for the callback, so a temporary Content is enough. The button starts without a
// parent and gets this page as its parent when the layout takes it.
IntroPage::IntroPage(const Content &content, std::function<void()> onButton, QWidget *parent)
    : QWidget(parent)
    , m_button(new PageButton(translate(QString::fromLatin1(content.buttonKey)), std::move(onButton)))
    , m_backdrop(content.framedPicture)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addWidget(titleLabel(translate(QString::fromLatin1(content.titleKey)), this));
    // Centred by stretches, not by alignment: an aligned label gets its preferred height, which
    // is too short once its text wraps.
    auto *textRow = new QHBoxLayout;
    textRow->addStretch(1);
    textRow->addWidget(new TextBubble(translate(QString::fromLatin1(content.textKey)), this), 100);
    textRow->addStretch(1);
    layout->addLayout(textRow);
    // Starts with a null pixmap, which paints nothing until the theme callback sets a picture.
    auto *view = new PictureView(QPixmap(), content.pictureMaxWidth, content.framedPicture, this);
    // The pictures show the program in the colour theme the user has.
    ThemeHolder::follow(view, [view, picture = QString::fromLatin1(content.picture)] {
        // Language and theme are read on each call, so a call after a theme change loads the
        // matching file.
        view->setPixmap(
            QPixmap(picturePath(picture, Localization::locale(), ThemeHolder::of(view).isDark())));
    });
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addStretch(1);
    // The 1:100:1 stretches give the picture nearly the whole row up to its maximum width; what is
    // left over is split evenly, which centres it.
    pictureRow->addWidget(view, 100);
    pictureRow->addStretch(1);
    layout->addLayout(pictureRow, 6);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QString IntroPage::picturePath(const QString &picture, const QString &locale, bool dark)
{
    // Any locale that does not contain "ru" gets the English picture. For example, "list" with
    // "ru_RU" in the light theme gives ":/assets/images/onboarding/list_ru_light.png".
    const QString ending =
        locale.contains(QStringLiteral("ru")) ? QStringLiteral("_ru") : QStringLiteral("_en");
    return QStringLiteral(":/assets/images/onboarding/") + picture + ending +
        (dark ? QString() : QStringLiteral("_light")) + QStringLiteral(".png");
}

void IntroPage::paintEvent(QPaintEvent *)
{
    if (!m_backdrop)
        return;
    // Loaded once, on the first paint that needs it, and shared from then on. It can't be a
    // namespace-level constant, because a QPixmap needs the running GUI application.
    static const QPixmap backdrop(backdropPath);
    if (backdrop.isNull())
        return;
    QPainter painter(this);
    // The image is stretched to the page width at a fixed height; the child widgets paint over it.
    painter.drawPixmap(QRect(0, 0, width(), backdropHeight), backdrop);
}

// framedPicture is left out here, so it keeps its default of false: no frame and no backdrop.
SystemPrinciplePage::SystemPrinciplePage(std::function<void()> onButton, QWidget *parent)
    : IntroPage({ "system_principle_title", "system_principle_description", "list", 800, "nice_what_else" },
                std::move(onButton), parent)
{ }

OrganizeAnythingPage::OrganizeAnythingPage(std::function<void()> onButton, QWidget *parent)
    : IntroPage(
          { "organize_anything", "organize_anything_desc", "organize_anything", 600, "ok_looks_promising" },
          std::move(onButton), parent)
{ }

TimeTrackerPage::TimeTrackerPage(std::function<void()> onButton, QWidget *parent)
    : IntroPage({ "time_tracker_title", "time_tracker_desc", "time_tracker", 600, "next_title" },
                std::move(onButton), parent)
{ }

// The final true switches on both the frame around the picture and the backdrop behind the page.
AiPage::AiPage(std::function<void()> onButton, QWidget *parent)
    : IntroPage({ "quorvel_ai_title", "quorvel_ai_description", "ai_desktop", 800, "lets_begin_title", true },
                std::move(onButton), parent)
{ }
