/*
 * Builds the field, runs its validator and keeps its colours in step with the theme and the
 * verdict. A user's edit goes to the owner's callback first and then, with auto-validation on,
 * through validate(), showError() and restyle(). The verdict lives in m_error alone; the error
 * line and the border colour are derived from it.
 */
#include "features/auth/auth_text_field.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

QFont boldFont(const QFont &base, int pixelSize)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

} // namespace

AuthTextField::AuthTextField(AuthTextFieldOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_edit(new QLineEdit(this))
    , m_errorLabel(new QLabel(this))
{
    setMinimumHeight(minimumHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_options.title) {
        auto *title = new QLabel(*m_options.title, this);
        title->setFont(boldFont(font(), 14));
        title->setContentsMargins(16, 0, 0, 8);
        layout->addWidget(title);
    }
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setFont(boldFont(font(), 16));
    m_edit->setMinimumHeight(48);
    if (m_options.type == AuthFieldType::password) {
        m_edit->setEchoMode(QLineEdit::Password);
        // The typed password stays out of the system clipboard and input-method history.
        m_edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    } else {
        m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    }
    // setText() does not emit textEdited, so a preset value neither reaches the callback nor gets
    // validated.
    if (m_options.initialValue)
        m_edit->setText(*m_options.initialValue);
    layout->addWidget(m_edit);
    m_errorLabel->setContentsMargins(16, 4, 0, 0);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);
    layout->addStretch(1);

    // The callback runs before the validation because a validator may read state that the callback
    // feeds, as the one in ChangeEmailBody does.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_onChanged)
            m_onChanged(text);
        if (m_autoValidate)
            validate();
    });
    ThemeHolder::follow(this, [this] { restyle(); });
}

// Switching on validates at once, even when it was on already, so a repeated call refreshes the
// verdict. Switching off leaves a shown error in place.
void AuthTextField::setAutoValidate(bool on)
{
    m_autoValidate = on;
    if (on)
        validate();
}

void AuthTextField::setFieldEnabled(bool enabled)
{
    // Read-only rather than disabled, so the text can still be selected and copied in an e-mail
    // field.
    m_edit->setReadOnly(!enabled);
}

bool AuthTextField::validate()
{
    // A field without a validator counts as valid. The validator gets the trimmed text, while the
    // callback gets it as typed.
    showError(m_options.validator ? m_options.validator(text()) : std::nullopt);
    return !m_error;
}

void AuthTextField::requestFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

QString AuthTextField::text() const
{
    return m_edit->text().trimmed();
}

void AuthTextField::showError(std::optional<QString> error)
{
    // No error and an empty error are different values here: going from nullopt to "" passes this
    // check, keeps the line hidden and turns the border to the error colour.
    if (error == m_error)
        return;
    m_error = std::move(error);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error && !m_error->isEmpty());
    restyle();
}

void AuthTextField::restyle()
{
    const AppColors &colors = ui::appColors(this);
    const bool dark = ui::isDarkMode(this);
    // Styling again what is already styled would only repolish the line edit.
    const std::pair<bool, bool> styledFor(dark, m_error.has_value());
    // m_styledFor starts empty, so the first call does style the field. Replacing one error text
    // by another keeps the pair equal and needs no new style.
    if (m_styledFor == styledFor)
        return;
    m_styledFor = styledFor;
    const QColor fill = fillColor(dark);
    const QColor text = dark ? QColor(Qt::white) : QColor(0x1E, 0x20, 0x21);
    // Without an error the border takes the fill colour: it cannot be seen, but its 2px stay
    // reserved, so the text does not shift on focus or error.
    const QString border = m_error ? colors.destructiveColor.name() : fill.name();
    const QString focused = m_error ? colors.destructiveColor.name() : colors.accentColor.name();
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3;"
                                         " border-radius: 12px; padding: 0 14px; }"
                                         " QLineEdit:focus { border-color: %4; }"
                                         " QLineEdit[readOnly=\"true\"] { color: %5; }")
                              .arg(fill.name(), text.name(), border, focused, QColor(Qt::gray).name()));
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    m_edit->setPalette(palette);
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::WindowText, colors.destructiveColor);
    m_errorLabel->setPalette(errorPalette);
}

QColor AuthTextField::fillColor(bool dark)
{
    // Lighter than the dark page panel (0x2C2D2F), so an empty field shows where it is.
    return dark ? QColor(0x3A, 0x3D, 0x42) : QColor(0xF1, 0xF3, 0xF5);
}

bool validateForm(const QList<AuthTextField *> &fields)
{
    bool valid = true;
    // validate() stands left of && so that it runs even after an earlier field failed; the other
    // way round, later fields would not show their errors. An empty list is valid.
    for (AuthTextField *field : fields)
        valid = field->validate() && valid;
    return valid;
}
