/*
 * Lays out title, value and trailing widget in a settings box, and puts a `TapArea` around the box
 * so that the whole row reacts. Taps from the area go through `tap`, which code can also call
 * directly. Colours are applied separately in `applyColors`, run through the theme callback.
 */
#include "core/presentation/widgets/settings/settings_item_field.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/settings/settings_container.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr QRgb fieldAccent = 0xFF66A1FF;
const QChar forwardArrow(0xE834);

QLabel *arrow(QWidget *parent)
{
    auto *label = new QLabel(QString(forwardArrow), parent);
    label->setFont(IconHelper::iconFont(20));
    return label;
}

} // namespace

SettingsItemField::SettingsItemField(const QString &title, std::function<void()> onTap, Options options,
                                     QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_titleColor(options.titleColor)
    , m_title(new QLabel(title))
    , m_value(new QLabel)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QFont bold = m_title->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    m_title->setFont(bold);
    m_value->setFont(bold);
    layout->addWidget(m_title);
    layout->addStretch(1);
    layout->addWidget(m_value);
    if (options.showArrow) {
        // Remembers whether the trailing widget is the built-in arrow, since a widget from the
        // builder keeps its own colours.
        m_defaultTrailing = !options.trailingBuilder;
        m_trailing = options.trailingBuilder ? options.trailingBuilder() : arrow(row);
        layout->addWidget(m_trailing);
    }
    // Comes after the value label was added to the row: showing a label without a parent would
    // open it as a window of its own.
    setValue(options.value);

    auto *container = new SettingsContainer(row);
    auto *tapArea = new TapArea(container, this);
    tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    // `TapArea` runs its action after a delay and even when the area is gone, so the guarded
    // pointer turns a late tap on a destroyed row into nothing.
    tapArea->setOnTap([self = QPointer(this)] {
        if (self)
            self->tap();
    });
    tapArea->setMouseCursor(Qt::PointingHandCursor);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tapArea);
    setMaximumWidth(SettingsContainer::maxWidth);
    ThemeHolder::follow(this, [this] { applyColors(); });
}

QString SettingsItemField::title() const
{
    return m_title->text();
}

QString SettingsItemField::valueText() const
{
    return m_value->text();
}

void SettingsItemField::setValue(const std::optional<QString> &value)
{
    m_value->setText(value.value_or(QString()));
    // An absent value hides the label, while a present but empty string leaves it visible with no
    // text.
    m_value->setVisible(value.has_value());
}

void SettingsItemField::tap()
{
    if (m_onTap)
        m_onTap();
}

void SettingsItemField::applyColors()
{
    const QColor text = (ThemeHolder::of(this).isDark() ? QColor(Qt::white) : QColor(0x1E, 0x20, 0x21));
    QPalette titlePalette = m_title->palette();
    // A title colour given in the options holds in both themes.
    titlePalette.setColor(QPalette::WindowText, m_titleColor.value_or(text));
    m_title->setPalette(titlePalette);
    QPalette valuePalette = m_value->palette();
    // The accent is the same in both themes.
    valuePalette.setColor(QPalette::WindowText, QColor::fromRgba(fieldAccent));
    m_value->setPalette(valuePalette);
    if (m_trailing && m_defaultTrailing) {
        QPalette trailingPalette = m_trailing->palette();
        trailingPalette.setColor(QPalette::WindowText, text);
        m_trailing->setPalette(trailingPalette);
    }
}
