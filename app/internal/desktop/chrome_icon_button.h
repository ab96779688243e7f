#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtWidgets/QWidget>

#include <functional>

class DesktopIconView;
class TapArea;

// An icon button of the app bar: a 24 icon in a 40 x 40 box. While disabled it is faded and a
// tap does nothing. Screen readers call it by the translated text of `labelKey`.
class ChromeIconButton : public QWidget
{
    Q_OBJECT

public:
    ChromeIconButton(const DesktopIcon &icon, const QString &labelKey, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    void setEnabledState(bool enabled);
    bool isEnabledState() const { return m_enabled; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void apply();

    DesktopIconView *m_icon;
    TapArea *m_tap;
    QString m_labelKey;
    std::function<void()> m_onTap;
    bool m_enabled = true;
};
