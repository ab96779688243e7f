#pragma once

#include "features/settings/settings_dependencies.h"

#include <QtWidgets/QWidget>

class SettingsItemField;

// The settings list: the program's name and version, two columns of rows leading to the account
// and the settings screens, and the links to the legal documents at the bottom.
class SettingsBody : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsBody(SettingsDependencies services, QWidget *parent = nullptr);

    QList<SettingsItemField *> rows() const { return m_rows; }
    // The web version's address for the current interface language; empty when not configured.
    QString webVersionAddress() const;

private:
    SettingsDependencies m_services;
    QList<SettingsItemField *> m_rows;
};
