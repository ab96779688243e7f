#include "internal/app_entry.h"

#include "internal/root_view.h"

QWidget *qv_app_create_root_view(QWidget *host, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return new RootView(host);
}
