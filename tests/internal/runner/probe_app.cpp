// A stand-in for the application library, built as "probe_data/libapp.so": its root view keeps the
// arguments it was given in the property "arguments", and the argument "--no-view" makes its start
// fail.
#include "internal/app_entry.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

QWidget *qv_app_create_root_view(QWidget *host, int argc, const char *const *argv)
{
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    if (arguments.contains("--no-view"))
        return nullptr;
    auto *view = new QWidget(host);
    view->setObjectName(QStringLiteral("ProbeView"));
    view->setProperty("arguments", QVariant::fromValue(arguments));
    return view;
}
