/*
 * Combines a text field with a character counter, an add glyph and a key shortcut. Edits go out
 * through the change callback, while the add callback carries no text, so the owner has to keep
 * the last text it was told. The glyph and the shortcut meet in add, which calls the owner and
 * then empties the field. The counter is recomputed after each of these changes and after
 * setInitialText.
 */
#include "features/edit/checklist/subtask_text_editor.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/text_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/rounded_text_field.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr QChar addGlyph(0xE858);
const QString keyHint = QStringLiteral("Shift + Enter");

} // namespace

SubtaskTextEditor::SubtaskTextEditor(const QString &hint, std::optional<QString> initialText,
                                     std::function<void(const QString &)> onChanged,
                                     std::function<void()> onAdd, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_onAdd(std::move(onAdd))
    , m_field(new RoundedTextField(initialText.value_or(QString()), hint, maxLength))
    , m_counter(new QLabel)
{
    QFont bold = m_field->font();
    bold.setBold(true);
    m_field->setFont(bold);
    // Measured after the bold font is set, since the line height comes from that font. With a line
    // spacing of 20 the limit is 20 * 15 + 24 = 324.
    m_field->setMaximumHeight(m_field->fontMetrics().lineSpacing() * maxLines + 24);
    // The filter sees key presses before the field does, so the shortcut can be taken before the
    // field handles the key.
    m_field->installEventFilter(this);
    connect(m_field, &RoundedTextField::textEdited, this, [this](const QString &text) {
        updateCounter();
        if (m_onChanged)
            m_onChanged(text);
    });

    auto *icon = editstyle::accentGlyph(addGlyph, 24);
    m_addArea = new TapArea(icon);
    m_addArea->setAccessibleName(translate(QStringLiteral("add_checklist_placeholder_text")));
    m_addArea->setOnTap([self = QPointer(this)] {
        if (self)
            self->add(false);
    });

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(8);
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(m_addArea, 0, Qt::AlignVCenter);

    auto *hintLabel = new QLabel(keyHint);
    for (QLabel *label : { m_counter, hintLabel }) {
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    auto *infoRow = new QHBoxLayout;
    infoRow->setContentsMargins(4, 0, 40, 0);
    infoRow->addWidget(m_counter, 1);
    infoRow->addWidget(hintLabel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(fieldRow);
    layout->addLayout(infoRow);
    // The initial text was in the field before textEdited was connected, so the counter has to be
    // filled once here.
    updateCounter();
}

void SubtaskTextEditor::setInitialText(const std::optional<QString> &text)
{
    // Equal text is left alone, so the cursor does not jump to the end when the owner sends back
    // what was just typed. An empty string is a real value and empties the field, unlike nullopt.
    if (!text || *text == m_field->text())
        return;
    m_field->setPlainText(*text);
    QTextCursor cursor = m_field->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_field->setTextCursor(cursor);
    updateCounter();
}

QString SubtaskTextEditor::counterText() const
{
    return m_counter->text();
}

void SubtaskTextEditor::updateCounter()
{
    // The placeholder named "length" receives the characters left, not the length: 12 characters
    // in the field give 100 - 12 = 88.
    const int left = maxLength - m_field->length();
    m_counter->setText(
        translate(QStringLiteral("characters_left_title"), { { QStringLiteral("length"), left } }));
}

void SubtaskTextEditor::add(bool onlyWithText)
{
    if (onlyWithText && m_field->text().isEmpty())
        return;
    // The owner is called before the field is cleared, so it can act on the text it was last
    // given. Clearing afterwards also removes any text that a state change during the call puts
    // back.
    if (m_onAdd)
        m_onAdd();
    m_field->clear();
    updateCounter();
}

bool SubtaskTextEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main Enter key and Key_Enter the one on the keypad.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // One of the two modifiers is enough, and further ones do not matter; Enter with neither
        // goes on to the field.
        if (enter && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            add(true);
            // The key is consumed even when add returned early on an empty field, so the shortcut
            // does not insert a line break.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
