#include "core/presentation/widgets/message_dialog.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/svg_view.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace {
constexpr int kMessageDialogPadding = 24;
constexpr int pictureHeight = 100;
constexpr int partGap = 32;
constexpr int dialogButtonGap = 20;

QLabel *plainLabel(const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}
} // namespace

MessageDialog::MessageDialog(const QString &title, const QString &message, const QList<MDButtonInfo> &buttons,
                             const Options &options, QWidget *parent)
    : ChoiceDialog(buttons, parent)
    , m_options(options)
    , m_title(plainLabel(title, Qt::AlignHCenter))
    , m_message(plainLabel(message, options.messageAlign.value_or(Qt::AlignHCenter)))
    , m_content(new QWidget)
{
    // The card is as tall as its content at its width; taller than the window, it scrolls. The
    // scroll area fills the card without a layout, so that layouts ask the card itself for the
    // height its content needs.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(kMessageDialogPadding, kMessageDialogPadding, kMessageDialogPadding,
                               kMessageDialogPadding);
    layout->setSpacing(0);

    if (!options.iconName.isEmpty()) {
        layout->addWidget(new SvgView(options.iconName, std::nullopt, pictureHeight, BoxFit::contain));
        m_hasPicture = true;
    } else if (!options.imagePath.isEmpty()) {
        // Pictures are the program's own resources, named as "assets/images/…".
        const QString path =
            options.imagePath.startsWith(u':') ? options.imagePath : QStringLiteral(":/") + options.imagePath;
        const QPixmap pixmap(path);
        auto *picture = new QLabel;
        picture->setAlignment(Qt::AlignCenter);
        picture->setFixedHeight(pictureHeight);
        if (!pixmap.isNull())
            picture->setPixmap(pixmap.scaledToHeight(pictureHeight, Qt::SmoothTransformation));
        layout->addWidget(picture);
        m_hasPicture = true;
    }
    if (m_hasPicture)
        layout->addSpacing(partGap);

    m_title->setFont(ui::font(26, 700));
    layout->addWidget(m_title);
    layout->addSpacing(partGap);
    m_message->setFont(ui::font(15, 500));
    layout->addWidget(m_message);
    layout->addSpacing(partGap);

    for (int i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            layout->addSpacing(dialogButtonGap);
        auto *button = new MDButton(buttons[i].title, buttons[i].isPrimary, [this, i] { choose(i); });
        if (!buttons[i].isPrimary)
            button->setFocusPolicy(Qt::NoFocus);
        m_buttons.append(button);
        addChoiceButton(button);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false);
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

bool MessageDialog::hasHeightForWidth() const
{
    return true;
}

int MessageDialog::heightForWidth(int width) const
{
    return m_content->heightForWidth(width);
}

QSize MessageDialog::sizeHint() const
{
    return m_content->sizeHint();
}

void MessageDialog::resizeEvent(QResizeEvent *event)
{
    ChoiceDialog::resizeEvent(event);
    // The bar only when the content does not fit at the card's whole width: a bar shown on the way
    // to the final size narrows the text, which then wraps taller and keeps the bar for good.
    m_scroll->setVerticalScrollBarPolicy(
        m_content->heightForWidth(width()) > height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->setGeometry(rect());
}

QString MessageDialog::title() const
{
    return m_title->text();
}

QString MessageDialog::message() const
{
    return m_message->text();
}

void MessageDialog::applyTheme()
{
    const QColor contrast = ui::appColors(this).contrastTextColor;
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, m_options.titleColor.value_or(contrast));
    m_title->setPalette(titlePalette);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, contrast);
    m_message->setPalette(messagePalette);
}
