#pragma once

#include <QtWidgets/QWidget>

// An explanation under the settings rows: a bold title over its text.
class SettingsHintSection : public QWidget
{
    Q_OBJECT

public:
    SettingsHintSection(const QString &title, const QString &text, QWidget *parent = nullptr);
};
