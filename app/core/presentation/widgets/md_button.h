#pragma once

#include "core/presentation/widgets/rounded_button.h"

// The button of a message dialog, 210 x 38: a primary one in the accent colour, a secondary one
// transparent with the title in the contrast-text colour.
class MDButton : public RoundedButton
{
    Q_OBJECT

public:
    MDButton(const QString &title, bool primary, std::function<void()> action, QWidget *parent = nullptr);

    bool isPrimary() const { return m_primary; }

private:
    void applyTheme();

    bool m_primary;
};
