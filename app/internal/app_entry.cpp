#include "internal/app_entry.h"

#include "internal/root_view.h"
#include "internal/single_instance_server.h"

QWidget *qv_app_create_root_view(QWidget *host, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    auto *root = new RootView(host);
    // Another start of the program hands over to this one from now on.
    WindowsSingleInstance::init(host->window());
    return root;
}
