#include "internal/app_entry.h"

#include "core/presentation/app/app_error_zone.h"
#include "internal/app_main.h"
#include "internal/root_view.h"

#include <exception>

QWidget *qv_app_create_root_view(QWidget *host, int argc, const char *const *argv)
{
    AppMain::Options options;
    for (int i = 0; argv && i < argc; ++i)
        options.arguments.append(QString::fromUtf8(argv[i]));
    auto *root = new RootView(host);
    AppMain::installErrorZone();
    // The start-up continues on the event loop; the root view shows the application when it is done.
    auto run = AppMain::run(root, std::move(options));
    Q_UNUSED(run);
    return root;
}

void qv_app_report_uncaught_error(void)
{
    if (std::exception_ptr error = std::current_exception())
        AppErrorZone::report(error);
}
