/*
 * Builds the controls around the assistant's request field: pill buttons, the heading of an
 * exchange, the field with its personality button, and the picker that changes the personality.
 * Colours that depend on the theme are set in theme callbacks, so the ones given to those labels
 * at construction are only starting values. Taps travel outwards through std::function callbacks.
 * A choice in the picker goes to `onChosen`, and the button shows it only when setPersonality() is
 * called with it.
 */
#include "features/ai/ai_input_components.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_icons.h"

#include <QtCore/QPointer>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// The selector by object name keeps the fill and radius off the child labels, so `name` must equal
// the pill's own object name.
QString pillStyle(const QString &name, const QColor &background, int radius)
{
    return QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
        .arg(name, background.name(QColor::HexArgb))
        .arg(radius);
}

QLabel *textLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(font);
    setAiTextColor(label, color);
    return label;
}

} // namespace

AiPersonalityButton::AiPersonalityButton(AiPersonality personality, std::optional<QColor> background,
                                         std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_personality(personality)
{
    setObjectName(QStringLiteral("AiPersonalityButton"));
    auto *pill = new QWidget;
    pill->setObjectName(QStringLiteral("AiPersonalityPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setFixedHeight(50);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(18, 0, 16, 0);
    row->setSpacing(8);
    m_title =
        textLabel(translate(AiPersonalities::titleKey(personality)), ui::font(15, 600), aiTextColor(true));
    row->addWidget(m_title);
    auto *icon = new QLabel;
    row->addWidget(icon);
    // The pill's sheet and the icon's pixmap are set nowhere else. `background` is captured as an
    // optional, so an absent one picks up the current theme's surface colour on every run.
    ThemeHolder::follow(this, [this, pill, icon, background] {
        const bool dark = ui::isDarkMode(this);
        // The radius of 25 is half the height of 50, which makes the ends semicircles; a change to
        // one needs the other.
        pill->setStyleSheet(pillStyle(pill->objectName(), background.value_or(aiSurfaceColor(dark)), 25));
        setAiTextColor(m_title, aiTextColor(dark));
        icon->setPixmap(aiIconPixmap(AiIcon::edit, aiTextColor(dark), 18));
    });
    m_tap = new TapArea(pill);
    m_tap->setObjectName(QStringLiteral("AiPersonalityTap"));
    m_tap->setOnTap(std::move(onTap));
    m_tap->setMouseCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tap);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Changes only what the button shows and what personality() returns. It calls no callback, so it
// can be used to answer a tap without starting a loop.
void AiPersonalityButton::setPersonality(AiPersonality personality)
{
    m_personality = personality;
    m_title->setText(translate(AiPersonalities::titleKey(personality)));
}

AiTextButton::AiTextButton(QString text, std::function<void()> onTap, std::optional<QColor> background,
                           std::optional<QColor> textColor, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AiTextButton"));
    auto *pill = new QWidget;
    pill->setObjectName(QStringLiteral("AiTextPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setFixedHeight(56);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(24, 0, 24, 0);
    auto *label = textLabel(text, ui::font(16, 600), QColor(Qt::white));
    row->addWidget(label, 0, Qt::AlignCenter);
    // The two overrides act independently. With neither, the light theme gives white text on an
    // accent fill and the dark one accent text on the surface colour; with a background alone, the
    // text still follows the theme.
    ThemeHolder::follow(this, [this, pill, label, background, textColor] {
        const bool dark = ui::isDarkMode(this);
        const QColor accent = ui::appColors(this).accentColor;
        pill->setStyleSheet(
            pillStyle(pill->objectName(), background.value_or(dark ? aiSurfaceColor(dark) : accent), 28));
        setAiTextColor(label, textColor.value_or(dark ? accent : QColor(Qt::white)));
    });
    m_tap = new TapArea(pill);
    m_tap->setOnTap(std::move(onTap));
    m_tap->setMouseCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tap);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AiRequestHeader::AiRequestHeader(QString request, int rightInset, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AiRequestHeader"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *block = new QVBoxLayout;
    // `rightInset` narrows just the title and the request; the divider sits in the outer column
    // and keeps the full width.
    block->setContentsMargins(24, 0, rightInset, 0);
    block->setSpacing(4);
    block->addWidget(
        textLabel(translate(QStringLiteral("ai.question_title")), ui::font(13), QColor(0x8E, 0x8E, 0x93)));
    // Plain text: a question is never read as markup.
    m_request = textLabel(QString(), ui::font(fontSizeFor(request), 700), aiTextColor(true));
    m_request->setTextFormat(Qt::PlainText);
    m_request->setText(request);
    m_request->setWordWrap(true);
    m_request->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->addWidget(m_request);
    column->addLayout(block);
    column->addSpacing(24);
    column->addWidget(new DividerLine(1, DividerOrientation::horizontal));
    ThemeHolder::follow(this, [this] { setAiTextColor(m_request, aiTextColor(ui::isDarkMode(this))); });
}

AiInputBox::AiInputBox(Options options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AiInputBox"));
    // Only `onSend` is moved out of `options`; the other members are read further down and must
    // stay intact until then.
    m_field = new AiInputField(options.background, options.hint, options.enabled, std::move(options.onSend));
    const auto onTap = options.onPersonalityTap;
    // The callback gets the box itself, not the button, as its context, so a picker opened on it
    // lines up with the box's top-right corner.
    m_button = new AiPersonalityButton(options.personality, options.background, [this, onTap] {
        if (onTap)
            onTap(this);
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Top alignment keeps the button level with the first line while the field grows to several;
    // the stretch of 1 gives the field the spare width.
    row->addWidget(m_field, 1, Qt::AlignTop);
    row->addWidget(m_button, 0, Qt::AlignTop);
    if (options.limitWidth)
        setMaximumWidth(900);
}

void AiInputBox::setPersonality(AiPersonality personality)
{
    m_button->setPersonality(personality);
}

// Reaches the field alone: the personality button stays tappable while input is off.
void AiInputBox::setInputEnabled(bool enabled)
{
    m_field->setInputEnabled(enabled);
}

namespace {

// Makes one row of the picker without a parent, so the caller's layout has to take it over.
// `isCurrent` is fixed for the life of the row, which suffices because a choice closes the picker.
QWidget *pickerEntry(AiPersonality personality, bool isCurrent, std::function<void()> onTap)
{
    auto *entry = new QWidget;
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *mark = new QLabel;
    mark->setFixedSize(24, 24);
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title =
        textLabel(translate(AiPersonalities::titleKey(personality)), ui::font(16, 700), aiTextColor(true));
    texts->addWidget(title);
    ThemeHolder::follow(entry, [entry, mark, title, isCurrent] {
        mark->setPixmap(isCurrent ? aiIconPixmap(AiIcon::checkCircle, ui::appColors(entry).accentColor, 24)
                                  : aiIconPixmap(AiIcon::circle, QColor(0x8E, 0x8E, 0x93), 24));
        setAiTextColor(title, aiTextColor(ui::isDarkMode(entry)));
    });
    auto *description = textLabel(translate(AiPersonalities::descriptionKey(personality)), ui::font(13),
                                  QColor(0x8E, 0x8E, 0x93));
    description->setWordWrap(true);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    auto *tap = new TapArea(entry);
    tap->setObjectName(QStringLiteral("AiPersonalityEntry%1").arg(AiPersonalities::indexOf(personality)));
    tap->setHitTestBehavior(HitTestBehavior::opaque);
    // The current entry has no action: it stays inert and the picker stays open.
    if (!isCurrent) {
        tap->setOnTap(std::move(onTap));
        tap->setMouseCursor(Qt::PointingHandCursor);
    }
    return tap;
}

} // namespace

void showAiPersonalityPicker(QWidget *context, std::function<void(AiPersonality)> onChosen,
                             AiPersonality current)
{
    // The builder needs a route and may run after this function has returned, so it holds its own
    // copies of `onChosen` and `current` and does not touch `context`.
    AlignedDialogBuilder builder = [onChosen, current](OverlayRoute *route) -> QWidget * {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("AiPersonalityPicker"));
        card->setAttribute(Qt::WA_StyledBackground);
        ThemeHolder::follow(card, [card] {
            card->setStyleSheet(
                QStringLiteral("#AiPersonalityPicker { background: %1; border-radius: 16px; }")
                    .arg(aiSurfaceColor(ui::isDarkMode(card)).name(QColor::HexArgb)));
        });
        card->setFixedWidth(500);
        auto *shadow = new QGraphicsDropShadowEffect(card);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 80));
        card->setGraphicsEffect(shadow);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(0);
        // Closing goes through a guarded pointer because `onChosen` runs first and may already
        // have taken the route down.
        const QPointer<OverlayRoute> guard(route);
        for (int i = 0; i < AiPersonalities::count; ++i) {
            // The dereference relies on each index from 0 to count - 1 naming a personality.
            const AiPersonality personality = *AiPersonalities::fromIndex(i);
            column->addWidget(
                pickerEntry(personality, personality == current, [guard, onChosen, personality] {
                    if (onChosen)
                        onChosen(personality);
                    if (guard)
                        guard->close();
                }));
        }
        return card;
    };
    // The lambda captures nothing and gets its data as arguments: a coroutine keeps its parameters
    // in its own frame, while captures would go with the temporary lambda at the end of this
    // statement. The anchor is tested when the body starts, so a null or already destroyed
    // `context` opens nothing.
    AppErrorZone::runDetached([](AlignedDialogBuilder b, QPointer<QWidget> anchor) -> QCoro::Task<> {
        if (anchor)
            co_await showAlignedDialog(std::move(b), anchor, Qt::AlignTop | Qt::AlignRight,
                                       Qt::AlignTop | Qt::AlignRight);
    }(std::move(builder), QPointer<QWidget>(context)));
}
