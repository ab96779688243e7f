/*
 * Wraps one length-limited field in a titled container and passes its edits to the owner's
 * callback. The field cuts an overlong text before it emits, so the callback receives the text as
 * kept.
 */
#include "features/shared/edit/rounded_text_editor.h"

#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/titled_container.h"

#include <QtWidgets/QBoxLayout>

RoundedTextEditor::RoundedTextEditor(const QString &caption, const QString &hint, const QString &initialText,
                                     std::function<void(const QString &)> onChanged, int maxLength,
                                     QWidget *parent)
    : QWidget(parent)
    , m_field(new RoundedTextField(initialText, hint, maxLength))
    , m_onChanged(std::move(onChanged))
{
    // Replaces the hint, which the field's own constructor set as its accessible name.
    m_field->setAccessibleName(caption);
    // Connected after the initial text is in place: with the default maximum, 600 characters are
    // cut to 500 without a call.
    connect(m_field, &RoundedTextField::textEdited, this, [this](const QString &text) {
        if (m_onChanged)
            m_onChanged(text);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TitledContainer(caption, { m_field }));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QString RoundedTextEditor::text() const
{
    return m_field->text();
}
