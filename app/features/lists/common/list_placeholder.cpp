/*
 * Builds a centred column of optional icon, title, description and link button. The constructor
 * creates the widgets and their spacing, while applyTheme sets label fonts, text colours and label
 * heights, and runs through ThemeHolder. Fonts and heights belong together there, because a
 * wrapped label's height depends on its font.
 */
#include "features/lists/common/list_placeholder.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/h_spacer.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/row_palette.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Used both as the labels' fixed width and for computing their height; the two must agree or
// wrapped lines would be cut off or leave a gap.
constexpr int placeholderTextWidth = 300;

QLabel *centredText(const QString &text)
{
    auto *label = new QLabel(text);
    // Characters that look like markup are shown as they are instead of being interpreted as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFixedWidth(placeholderTextWidth);
    return label;
}

} // namespace

ListPlaceholder::ListPlaceholder(QString title, QString description, QString link,
                                 std::optional<DesktopIcon> icon, QWidget *parent)
    : QWidget(parent)
    , m_link(std::move(link))
    , m_title(centredText(title))
    , m_description(centredText(description))
    , m_button(new RoundedButton(Localization::text(QStringLiteral("learn_more")), QSize(260, 48)))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (icon) {
        // Stays null when no icon is given, which is what hasIcon and applyTheme test.
        m_icon = new DesktopIconView(*icon, 32, QSize(32, 32));
        column->addWidget(m_icon, 0, Qt::AlignHCenter);
        column->addWidget(new VSpacer(20));
    }
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(new VSpacer(16));
    column->addWidget(m_description, 0, Qt::AlignHCenter);
    column->addWidget(new VSpacer(20));
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    m_button->setBackgroundColor(QColor::fromRgba(RowPalette::accent));
    // The action holds its own copy of the link and needs nothing from this widget.
    m_button->setAction([link = m_link] { LinksHelper::openLinkDetached(link); });
    // Comes last because applyTheme uses the labels, the icon and the button.
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

void ListPlaceholder::applyTheme()
{
    const bool dark = ui::isDarkMode(this);
    const QColor text = dark ? QColor::fromRgba(0xFFEEEEEE) : QColor::fromRgba(0xFF070707);
    // The cast is valid because the constructor stores nothing but a DesktopIconView here; a null
    // pointer stays null and skips the recolouring.
    if (auto *iconView = static_cast<DesktopIconView *>(m_icon))
        iconView->setColor(dark ? QColor::fromRgba(RowPalette::accent)
                                : QColor::fromRgba(RowPalette::lightTextGrey));
    const struct
    {
        QLabel *label;
        int size;
        int weight;
    } texts[] = { { m_title, 18, QFont::ExtraBold }, { m_description, 15, QFont::DemiBold } };
    for (const auto &entry : texts) {
        QFont font = entry.label->font();
        font.setPixelSize(entry.size);
        font.setWeight(QFont::Weight(entry.weight));
        // Must precede the height calculation below, which measures the text in the label's
        // current font.
        entry.label->setFont(font);
        QPalette palette = entry.label->palette();
        palette.setColor(QPalette::WindowText, text);
        entry.label->setPalette(palette);
        // Wrapped text in a centred column: the label takes the height of its lines.
        entry.label->setFixedHeight(entry.label->heightForWidth(placeholderTextWidth));
    }
    TextStyle style;
    style.size = 16;
    style.weight = QFont::ExtraBold;
    // The button keeps its accent background in both themes; only its text changes, near-black in
    // dark mode and white in light mode.
    style.color = dark ? QColor::fromRgba(0xFF1E2021) : QColor(Qt::white);
    m_button->setTextStyle(style);
}
