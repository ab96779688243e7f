#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_dependencies.h"

class SettingsItemField;

// "/app_language": the nine interface languages by their own names, the current one marked; for
// languages other than English and Russian an invitation to report translation errors by e-mail.
class AppLanguageScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    // How long after a choice the application-wide state hears of it.
    static constexpr int localeEventDelayMs = 50;

    struct Language
    {
        const char *code;
        const char *name;
    };
    static const QList<Language> &languages();

    explicit AppLanguageScreen(SettingsDependencies services, QWidget *parent = nullptr);

    QList<SettingsItemField *> rows() const { return m_rows; }
    QWidget *mailButton() const { return m_mailButton; }

protected:
    QWidget *buildContent() override;
    bool useScrollView() const override { return true; }

private:
    void choose(const QString &code);

    SettingsDependencies m_services;
    QList<SettingsItemField *> m_rows;
    QWidget *m_mailButton = nullptr;
};
