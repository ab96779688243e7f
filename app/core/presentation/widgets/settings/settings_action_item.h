#pragma once

#include <QtWidgets/QWidget>

#include <functional>

// A full-width row with its title on the left and the forward arrow on the right; a tap calls
// `onTap`.
class SettingsActionItem : public QWidget
{
    Q_OBJECT

public:
    SettingsActionItem(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);
};
