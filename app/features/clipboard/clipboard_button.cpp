/*
 * Builds the paste and clear buttons of the floating pair, wires their clicks to two callbacks and
 * colours them from the theme. The constructor fixes what does not depend on the theme, such as
 * sizes, fonts and shadows, and then registers applyTheme with ThemeHolder. A style sheet does not
 * recolour an icon, so applyTheme also repaints both icons through tinted.
 */
#include "features/clipboard/clipboard_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_icons.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace {

void addShadow(QWidget *button)
{
    // A graphics effect can serve only one widget at a time, so each button gets an effect of its
    // own; the button owns it.
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    button->setGraphicsEffect(shadow);
}

// The single-colour icons are drawn in the colour of the text beside them.
QIcon tinted(const QIcon &icon, const QColor &color, int size)
{
    QPixmap pixmap = icon.pixmap(QSize(size, size), 2.0);
    // SourceIn keeps the alpha already in the pixmap and replaces only the colour, so filling the
    // whole rectangle recolours the icon's shape and not its background. The pixmap is made at
    // ratio 2.0: a size of 18 asks for 36 device pixels.
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

ClipboardButton::ClipboardButton(std::function<void()> onPaste, std::function<void()> onClear,
                                 QWidget *parent)
    : QWidget(parent)
    , m_paste(new QPushButton(UiIcons::paste(), translate(QStringLiteral("action_paste")), this))
    , m_clear(new QPushButton(UiIcons::close(), QString(), this))
{
    auto *layout = new QHBoxLayout(this);
    // Room for the soft shadows below and beside the buttons.
    layout->setContentsMargins(shadowMargins);
    layout->setSpacing(gap);
    layout->addWidget(m_paste);
    layout->addWidget(m_clear);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_paste->setObjectName(QStringLiteral("clipboardPaste"));
    m_paste->setFixedHeight(buttonHeight);
    m_paste->setIconSize(QSize(18, 18));
    m_paste->setCursor(Qt::PointingHandCursor);
    QFont font = m_paste->font();
    font.setPixelSize(17);
    font.setBold(true);
    m_paste->setFont(font);
    m_clear->setObjectName(QStringLiteral("clipboardClear"));
    m_clear->setFixedSize(buttonHeight, buttonHeight);
    m_clear->setIconSize(QSize(24, 24));
    m_clear->setCursor(Qt::PointingHandCursor);
    addShadow(m_paste);
    addShadow(m_clear);

    // Either callback may be empty, and calling an empty std::function throws, hence the test
    // before each call.
    connect(m_paste, &QAbstractButton::clicked, this, [onPaste = std::move(onPaste)] {
        if (onPaste)
            onPaste();
    });
    connect(m_clear, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

void ClipboardButton::applyTheme()
{
    // The colours the theme gives the palette's highlight and buttons.
    const AppTheme &theme = ThemeHolder::of(this);
    const QColor highlight = theme.appColors.accentColor;
    const QColor highlightedText = theme.colorScheme.onPrimary;
    const QColor button = theme.appColors.panelBackgroundColor;
    const QColor buttonText = theme.appColors.contrastTextColor;
    // Half of 56 is 28, which turns the square clear button into a circle and gives the paste
    // button round ends.
    const int radius = buttonHeight / 2;
    // Each arg call fills the lowest-numbered marker left, so the values come in the order %1, %2,
    // %3 even though %3 stands before %2 in the text.
    m_paste->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %3; border: none; "
                                          "border-radius: %2px; padding: 0 24px; }")
                               .arg(highlight.name())
                               .arg(radius)
                               .arg(highlightedText.name()));
    m_clear->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
            .arg(button.name())
            .arg(radius));
    // The sizes 18 and 24 must match the icon sizes set in the constructor.
    m_paste->setIcon(tinted(UiIcons::paste(), highlightedText, 18));
    m_clear->setIcon(tinted(UiIcons::close(), buttonText, 24));
}
