/*
 * Turns attachment names and caller-given paths into paths directly inside one folder, or throws.
 * A name is first judged as text alone; the file system is then asked where the path leads once
 * symbolic links are followed. checkedPathOf and checkedPath go through both stages, while pathOf
 * stops after the first.
 */
#include "core/data/file_storage/storage_folder.h"

#include "core/domain/file_storage/file_storage_exceptions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

[[noreturn]] void refuse(const QString &name, const QString &reason)
{
    throw UnsafeFileNameException(QStringLiteral("The file name \"%1\" is refused: %2").arg(name, reason));
}

bool isInside(const QString &path, const QString &folder)
{
    // The added slash keeps siblings out: for the folder "/a/storage", the path "/a/storage2/x"
    // fails the prefix test. The size test refuses "/a/storage/" itself.
    return path.startsWith(folder + QLatin1Char('/'), pathCase) && path.size() > folder.size() + 1;
}

} // namespace

StorageFolder::StorageFolder(QString folderPath)
    : m_path(QDir::cleanPath(QDir(folderPath).absolutePath()))
{ }

bool StorageFolder::isSafeName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(u'\0')) || QDir::isAbsolutePath(name))
        return false;
    // ".", "..", and the names that some systems read as those once trailing dots and blanks
    // are dropped ("...", ".. ").
    qsizetype end = name.size();
    // A name made only of these characters runs down to 0 and is refused, while "a.. " stops at 1
    // and passes. The line feed counts too because storedFormOf turns it into a blank.
    while (end > 0 &&
           (name.at(end - 1) == QLatin1Char('.') || name.at(end - 1) == QLatin1Char(' ') ||
            name.at(end - 1) == QLatin1Char('\n')))
        --end;
    return end > 0;
}

QString StorageFolder::storedFormOf(const QString &name)
{
    QString stored = name;
    stored.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return stored;
}

void StorageFolder::checkName(const QString &name)
{
    if (!isSafeName(name))
        refuse(name, QStringLiteral("it does not name a file inside the attachment store"));
}

void StorageFolder::ensureExists() const
{
    if (!QDir().mkpath(m_path))
        throw FileStorageException(
            QStringLiteral("Cannot create the attachment store folder %1").arg(m_path));
}

QString StorageFolder::pathOf(const QString &name) const
{
    checkName(name);
    return m_path + QLatin1Char('/') + storedFormOf(name);
}

QString StorageFolder::checkedPathOf(const QString &name) const
{
    const QString filePath = pathOf(name);
    checkResolvesInside(filePath);
    return filePath;
}

QString StorageFolder::checkedPath(const QString &filePath) const
{
    // A relative argument is taken from the store folder, an absolute one stays as it is. Cleaning
    // folds the dots first, so "x/../a.png" is judged as "a.png" in the folder.
    const QFileInfo info(QDir::cleanPath(QDir(m_path).absoluteFilePath(filePath)));
    if (!isSafeName(info.fileName()))
        refuse(filePath, QStringLiteral("it does not name a file"));
    const QString folder = QFileInfo(m_path).canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so while the store folder is
    // missing every path is refused here. Comparing canonical parents accepts a path that reaches
    // the folder through a linked directory.
    if (folder.isEmpty() || parent.compare(folder, pathCase) != 0)
        refuse(filePath, QStringLiteral("it lies outside the attachment store"));
    const QString cleaned = m_path + QLatin1Char('/') + info.fileName();
    checkResolvesInside(cleaned);
    return cleaned;
}

void StorageFolder::checkResolvesInside(const QString &filePath) const
{
    const QFileInfo info(filePath);
    // exists follows links and is false for a dangling one, so without the isSymLink test such a
    // link would pass as a new file.
    if (!info.isSymLink() && !info.exists())
        return; // a new file of a checked name lands directly in the folder
    const QString folder = QFileInfo(m_path).canonicalFilePath();
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty()) // a dangling link: where it would create its target
        resolved = QDir::cleanPath(info.symLinkTarget());
    if (folder.isEmpty() || !isInside(resolved, folder))
        refuse(info.fileName(), QStringLiteral("it resolves outside the attachment store"));
}
