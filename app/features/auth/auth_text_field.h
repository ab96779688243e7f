#pragma once

#include "features/auth/auth_field_type.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

// What an account text field shows and how it checks its text.
struct AuthTextFieldOptions
{
    std::optional<QString> title;
    QString hint;
    std::optional<QString> initialValue;
    AuthFieldType type = AuthFieldType::email;
    // An error text, or none when the text is fine. An empty error marks the field without a line.
    std::function<std::optional<QString>(const QString &)> validator;
};

// A text field of the account forms: an optional title above a filled field, with an error line
// below it in a column at least 100 high (an error does not move the rows below). A password field
// hides its characters. The field validates itself after every edit while `autoValidate` is on;
// otherwise only when its form asks (`validate`). While not enabled it keeps its text but takes no
// input.
class AuthTextField : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumHeight = 100;
    // The fill of the field in the dark or the light theme.
    static QColor fillColor(bool dark);

    explicit AuthTextField(AuthTextFieldOptions options, QWidget *parent = nullptr);

    // Called with the whole text after every edit.
    void setOnChanged(std::function<void(QString)> onChanged) { m_onChanged = std::move(onChanged); }
    void setAutoValidate(bool on);
    void setFieldEnabled(bool enabled);
    // Runs the validator and shows its verdict; true when the text is valid.
    bool validate();
    // Moves the keyboard focus into the field.
    void requestFocus();

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    bool isMarkedInvalid() const { return m_error.has_value(); }
    // The error line shown; empty when none.
    QString errorText() const { return m_error.value_or(QString()); }

private:
    void showError(std::optional<QString> error);
    void restyle();

    AuthTextFieldOptions m_options;
    std::function<void(QString)> m_onChanged;
    bool m_autoValidate = false;
    std::optional<QString> m_error;
    // What the field was last styled for: the theme and whether it showed an error.
    std::optional<std::pair<bool, bool>> m_styledFor;
    QLineEdit *m_edit;
    QLabel *m_errorLabel;
};

// Validates every field (each shows its verdict) and answers whether all are valid.
bool validateForm(const QList<AuthTextField *> &fields);
