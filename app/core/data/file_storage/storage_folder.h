#pragma once

#include <QtCore/QString>

// The paths of the attachment store folder and the checks that keep every path inside it. A value
// type without state beyond the folder path, so it can be handed to worker threads.
class StorageFolder
{
public:
    // `folderPath`: the store folder itself ("<application support>/storage").
    explicit StorageFolder(QString folderPath);

    const QString &path() const { return m_path; }

    // Whether `name` can name a file of the folder: not empty, not "." or ".." (also with
    // trailing dots or blanks, which some systems drop), no "/", "\" or NUL, not absolute.
    static bool isSafeName(const QString &name);
    // The name as it lies in the folder: every line feed replaced by a blank.
    static QString storedFormOf(const QString &name);
    // Throws `UnsafeFileNameException` for a name that `isSafeName` refuses.
    static void checkName(const QString &name);

    // Creates the folder when missing; throws `FileStorageException` when that fails.
    void ensureExists() const;

    // The path of `name` in the folder; checks the name only (no file-system access).
    QString pathOf(const QString &name) const;

    // The path of `name` after checking that it resolves inside the folder (a symbolic link must
    // point inside it too). Throws `UnsafeFileNameException` otherwise. Touches the file system.
    QString checkedPathOf(const QString &name) const;

    // Checks a full path given by a caller: it must name a file directly inside the folder and
    // resolve inside it; returns it cleaned. Throws `UnsafeFileNameException` otherwise.
    QString checkedPath(const QString &filePath) const;

private:
    void checkResolvesInside(const QString &filePath) const;

    QString m_path;
};
