/*
 * Wraps a plain text editor that sends on Enter and sizes itself to its text. Both the send arrow
 * and the key filter end in send(), the one place where blank or disabled input is turned away. A
 * change of the document runs applyFormatter() and then updateHeight(), so the height is worked
 * out from the corrected text. Sending leaves the text in place; the callback gets the editor and
 * can clear it.
 */
#include "features/ai/ai_input_field.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_icons.h"
#include "features/ai/first_letter_formatter.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

namespace {
constexpr int sendWidth = 40;
constexpr int sendHeight = 48;
constexpr int verticalPadding = 14;
constexpr int maxLines = 5;
} // namespace

AiInputField::AiInputField(std::optional<QColor> background, std::optional<QString> hint, bool enabled,
                           SendCallback onSend, QWidget *parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_onSend(std::move(onSend))
{
    setObjectName(QStringLiteral("AiInputField"));
    m_editor->setObjectName(QStringLiteral("AiRequestEditor"));
    m_editor->setFont(ui::font(16));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->setTabChangesFocus(true);
    m_editor->installEventFilter(this);
    setHint(std::move(hint));

    auto *arrow = new QLabel;
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setFixedSize(sendWidth, sendHeight);
    m_send = new TapArea(arrow, this);
    m_send->setObjectName(QStringLiteral("AiSendButton"));
    m_send->setAccessibleName(translate(QStringLiteral("ai.enter_request")));
    m_send->setHitTestBehavior(HitTestBehavior::opaque);
    m_send->setFixedSize(sendWidth, sendHeight);
    m_send->setOnTap([self = QPointer(this)] {
        if (self)
            self->send();
    });
    ThemeHolder::follow(this, [this, arrow, background] {
        const bool dark = ui::isDarkMode(this);
        const QColor fill = background.value_or(aiSurfaceColor(dark));
        // The right padding of 48 keeps text clear of the 40 wide arrow lying over the editor. The
        // top and bottom padding of 10 joins the document's default margin of 4 to make the 14
        // that updateHeight() counts.
        m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; "
                                               "border-radius: 12px; padding: %3px %4px %3px 12px; }")
                                    .arg(fill.name(QColor::HexArgb), aiTextColor(dark).name())
                                    .arg(verticalPadding - 4)
                                    .arg(sendWidth + 8));
        arrow->setPixmap(aiIconPixmap(AiIcon::send, ui::appColors(this).accentColor, 22));
    });

    connect(m_editor->document(), &QTextDocument::contentsChanged, this, [this] {
        applyFormatter();
        updateHeight();
    });
    setInputEnabled(enabled);
    updateHeight();
}

QString AiInputField::text() const
{
    return m_editor->toPlainText();
}

void AiInputField::setInputEnabled(bool enabled)
{
    m_enabled = enabled;
    m_editor->setReadOnly(!enabled);
    m_editor->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    // Focus is given up before the editor is disabled, because Qt would otherwise pass it to the
    // next widget in the tab order.
    if (!enabled && m_editor->hasFocus())
        m_editor->clearFocus();
    m_editor->setEnabled(enabled);
}

void AiInputField::setHint(std::optional<QString> hint)
{
    // Only a missing hint falls back to the translated default; an empty string is kept and shows
    // no hint.
    m_editor->setPlaceholderText(hint.value_or(translate(QStringLiteral("ai.enter_request"))));
}

void AiInputField::send()
{
    if (!m_enabled)
        return;
    const QString current = text();
    if (current.trimmed().isEmpty())
        return;
    if (m_onSend)
        m_onSend(this, current, m_editor);
}

bool AiInputField::isSendKey(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    // Qt names the main Enter key Return; the keypad's is Enter.
    if (event.key() != Qt::Key_Return)
        return false;
    return !(event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

bool AiInputField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        if (isSendKey(*static_cast<QKeyEvent *>(event))) {
            // The press is swallowed even when send() declines, so Enter on a blank field adds no
            // line break.
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AiInputField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_editor->setGeometry(0, 0, width(), height());
    m_send->move(width() - sendWidth, 0);
    updateHeight();
}

void AiInputField::applyFormatter()
{
    // The edit below fires contentsChanged again from inside this call; the flag ends that inner
    // run at once.
    if (m_formatting)
        return;
    const QString current = text();
    const QString formatted = FirstLetterFormatter::format(current);
    if (formatted == current)
        return;
    m_formatting = true;
    // Only the first code point changes, at the same length, so the cursor stays where it is.
    const qsizetype length = current.at(0).isHighSurrogate() && current.size() > 1 ? 2 : 1;
    // `length` is 2 for a letter outside the basic plane, whose surrogate pair must be replaced as
    // a whole.
    QTextCursor cursor(m_editor->document());
    // Joining the last edit block puts the correction in the same undo step as the typing that
    // caused it. The insertion then overwrites the selected first letter, so in "hello" only the
    // "h" is replaced.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(0);
    cursor.setPosition(int(length), QTextCursor::KeepAnchor);
    cursor.insertText(formatted.left(length));
    cursor.endEditBlock();
    m_formatting = false;
}

void AiInputField::updateHeight()
{
    const QFontMetrics metrics(m_editor->font());
    // Wrapped lines count too, and a block not laid out yet counts as one. With a line spacing of
    // 20, one line gives 20 + 28 = 48, three give 88, and seven are capped at five, 128.
    int lines = 0;
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = qBound(1, lines, maxLines);
    const int height = qMax(sendHeight, lines * metrics.lineSpacing() + 2 * verticalPadding);
    // setFixedHeight() leads back here through resizeEvent(); skipping an unchanged height ends
    // that loop.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}
