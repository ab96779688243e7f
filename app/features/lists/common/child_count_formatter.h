#pragma once

#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <map>
#include <optional>

class ContextRepository;
class FolderRepository;
class ProjectRepository;
class TaskRepository;

// What the count lines of one object read; the lines of the row fields need none of it.
struct ChildCountReads
{
    Required<TaskRepository> tasks;
    Required<ProjectRepository> projects;
    Required<ContextRepository> contexts;
    Required<FolderRepository> folders;
    // The project line counts the rows its list shows, built from these.
    ListRowDependencies rows;
};

// The count line of folder, context and project rows, and the same line for one object given by
// its uuid. Create one when needed and drop it afterwards.
class ChildCountFormatter
{
public:
    ChildCountFormatter() = default;
    explicit ChildCountFormatter(ChildCountReads reads)
        : m_reads(std::move(reads))
    { }

    // "no tasks" below 1, else the task count.
    QString formatProjectCountTitle(qint64 taskCount) const;
    // The non-zero counts of child contexts, projects and tasks joined with ", "; "no tasks" when
    // all are zero.
    QString formatContextCountTitle(qint64 contextCount, qint64 projectCount, qint64 taskCount) const;
    // The non-zero counts of sub-folders and projects; "no projects" when both are zero.
    QString formatFolderCountTitle(qint64 folderCount, qint64 projectCount) const;

    // The lines of one object read through the repositories given at construction; a formatter
    // made without them only formats.
    // The open tasks of the project, counted as the project rows of the lists count them.
    QCoro::Task<QString> projectCountTitle(QString uuid) const;
    // For "no_context" only the tasks without any context count.
    QCoro::Task<QString> contextCountTitle(QString uuid) const;
    QCoro::Task<QString> folderCountTitle(QString uuid) const;

private:
    std::optional<ChildCountReads> m_reads;
};

// The count lines of the rows of one build: rows with the same counts share one text, formatted
// once. Made for one build and dropped with it, so a text never outlives a change of language.
class CountTitles
{
public:
    explicit CountTitles(const ChildCountFormatter &formatter)
        : m_formatter(formatter)
    { }

    const QString &project(qint64 taskCount);
    const QString &context(qint64 contextCount, qint64 projectCount, qint64 taskCount);
    const QString &folder(qint64 folderCount, qint64 projectCount);

private:
    enum Kind : qint64 { projectLine, contextLine, folderLine };

    const ChildCountFormatter &m_formatter;
    // The kind of line and its counts -> the text.
    std::map<std::array<qint64, 4>, QString> m_titles;
};
