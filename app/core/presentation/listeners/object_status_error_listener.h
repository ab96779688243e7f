#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

struct CancelledParentInfo;
class QWidget;

// Explains a refused activation: an error dialog naming the cancelled container, whose main button
// opens that project or folder and whose second button only closes. The shell hands it every report
// of the app-wide status holder; each report shows one dialog.
class ObjectStatusErrorListener : public QObject
{
    Q_OBJECT

public:
    // `context` is the widget whose window shows the dialog; `openLocation` opens a location in its
    // navigation branch (by default on the current router).
    explicit ObjectStatusErrorListener(QWidget *context, std::function<void(QString)> openLocation = {},
                                       QObject *parent = nullptr);

    void showRefusal(std::shared_ptr<const CancelledParentInfo> info);

private:
    QPointer<QWidget> m_context;
    std::function<void(QString)> m_openLocation;
};
