#pragma once

#include <QtCore/QString>

// What the standard message dialogs need from the rest of the application: the action sound of an
// error, the switch of the fast-actions hint and the name of the current application icon. The
// dialogs find it in the widget environment of the widget they are shown over (WidgetEnvironment);
// without one no sound plays, the hint switch is not stored and the classic icon is shown.
class DialogEnvironment
{
public:
    virtual ~DialogEnvironment() = default;

    // Plays an action sound (when the user has them on); not awaited.
    virtual void playSound(const QString &assetPath) = 0;
    virtual void setNeedsShowFastActions(bool needsShow) = 0;
    virtual QString appIconName() const = 0;
};
