#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>

// The UTF-8 form of a NUL-terminated UTF-16 text. An absent text, or one that is not valid UTF-16
// (an unpaired surrogate), gives the empty text.
QByteArray toUtf8(const char16_t *text);

// The program's command-line arguments without the program path, each as UTF-8. On Windows they are
// read again from the process's wide command line (argc and argv are not used) and converted with
// `toUtf8`. Elsewhere argv already holds bytes: an argument is kept as it is when it is valid UTF-8
// and becomes the empty text otherwise; the other arguments are unaffected.
QByteArrayList readCommandLineArguments(int argc, const char *const *argv);
