/*
 * Puts a field without a maximum over a label that shows its length. An edit travels from the
 * field's textEdited signal to the label and then to the owner's callback; the initial text is set
 * before the signal is connected and is not reported.
 */
#include "features/shared/edit/memo_text_editor.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/rounded_text_field.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

MemoTextEditor::MemoTextEditor(const QString &hint, const QString &initialText,
                               std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_field(new RoundedTextField(initialText, hint, std::nullopt))
    , m_length(new QLabel)
    , m_onChanged(std::move(onChanged))
{
    m_field->setAccessibleName(hint);
    m_length->setFont(ui::font(12));
    QPalette palette = m_length->palette();
    palette.setColor(QPalette::WindowText, editstyle::inactiveColor());
    m_length->setPalette(palette);
    m_length->setContentsMargins(12, 6, 12, 0);
    // The label is refreshed first, so a callback that reads lengthText() already gets the new
    // count.
    connect(m_field, &RoundedTextField::textEdited, this, [this](const QString &text) {
        showLength();
        if (m_onChanged)
            m_onChanged(text);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field);
    layout->addWidget(m_length);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // No signal announces the initial text, so its length is shown by hand.
    showLength();
}

QString MemoTextEditor::text() const
{
    return m_field->text();
}

QString MemoTextEditor::lengthText() const
{
    return m_length->text();
}

void MemoTextEditor::showLength()
{
    // The length is in grapheme clusters, not UTF-16 units: "a" followed by an emoji stored as a
    // surrogate pair counts as 2, though the string holds 3 units.
    m_length->setText(
        translate(QStringLiteral("text_length_title"), { { QStringLiteral("length"), m_field->length() } }));
}
