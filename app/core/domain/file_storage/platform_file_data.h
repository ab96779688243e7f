#pragma once

#include <QtCore/QString>

#include <optional>

// One file on its way between the picker, the drop target, the recorder, the file import and the
// attachment store.
struct PlatformFileData
{
    // A picked or dropped file: its own name; a file on its way into the store: the name to store
    // it under; a stored attachment: its shown name.
    QString fileName;
    // A stored attachment: its name in the attachment store.
    std::optional<QString> originalFileName;
    // A shown name chosen by the caller, used in place of `fileName` when set.
    std::optional<QString> displayFileName;
    // Full path of the file on the device (the picked file, or the file in the store).
    std::optional<QString> path;
    // Size in bytes.
    std::optional<qint64> fileSize;

    // A copy with `newFileName` as its `fileName`; every other field is kept.
    PlatformFileData copyWith(QString newFileName) const;
};
