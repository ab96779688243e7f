#pragma once

#include <QtCore/QObject>

// Reports whether a modal dialog or sheet is open over the pages of the main window. The window's
// layer navigator reports each change; the navigation state holder listens.
class RootNavigatorObserver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool hasModalDialog() const { return m_hasModalDialog; }
    void setHasModalDialog(bool hasModalDialog);

Q_SIGNALS:
    void modalDialogStateChanged(bool hasModalDialog);

private:
    bool m_hasModalDialog = false;
};
