#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

// Shared by the fuzz targets: each is a libFuzzer program over the `app` library.
namespace fuzz {

// Creates the offscreen application once, from LLVMFuzzerInitialize. Qt's messages are dropped
// (set QV_FUZZ_VERBOSE to see them): a target is judged by its outcome, not its log.
void initApplication(int *argc, char ***argv);

// A folder in memory (else in the temporary folder) that lasts as long as the process.
QString scratchFolder();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Runs `body`: the input may be accepted, or refused with the application's own exception;
// anything else that leaves it (another exception, a crash, undefined behaviour) is a finding.
template<typename Body> void acceptOrRefuse(Body &&body)
{
    try {
        body();
    } catch (const QVException &) { }
}

// A property of accepted input that must hold; a violation aborts, so libFuzzer keeps the input.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzz
