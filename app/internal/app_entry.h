#pragma once

// The one entry point that the Quorvel2 program resolves in the `app` library. The program owns
// the process, the Qt application object and the top-level window; the library builds the root
// view inside that window and runs the application from there.

#if defined(_WIN32)
#define QV_APP_EXPORT __declspec(dllexport)
#else
#define QV_APP_EXPORT __attribute__((visibility("default")))
#endif

class QWidget;

extern "C" {

// Name of the entry point, for the program's symbol lookup.
#define QV_APP_ENTRY_NAME "qv_app_create_root_view"

// Creates the application's root view as the content of `host` and starts the application.
// `argv` holds `argc` UTF-8 arguments (without the program path); the application reads only the
// links among them (arguments beginning "quorvel:").
// Returns the root view, or null when the application cannot start.
QV_APP_EXPORT QWidget *qv_app_create_root_view(QWidget *host, int argc, const char *const *argv);

using QvAppEntryFunction = QWidget *(*)(QWidget *host, int argc, const char *const *argv);

// Name of the error hand-over, which the program resolves when the library has it.
#define QV_APP_ERROR_HANDLER_NAME "qv_app_report_uncaught_error"

// Hands the exception being handled to the application's error zone, which reports it; the run
// goes on. The program calls it from inside the catch block around its event delivery, for errors
// that left an event handler or a slot.
QV_APP_EXPORT void qv_app_report_uncaught_error(void);

using QvAppErrorHandlerFunction = void (*)(void);
}
