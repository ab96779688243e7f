#pragma once

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class DataSource;

namespace crash {

// One save of the stream that the killed child runs, as one line of text:
// "<kind> <a> <b> <c1,c2,...>".
struct CrashOp
{
    enum Kind {
        context, // a: context
        project, // a: project
        task, // a: task, b: project, list: contexts
        checklist, // a: item, b: task
        resource, // a: attachment
        attach, // a: attachment, b: task
        synced, // a: task (as a finished sync leaves it)
        complete, // a: task
        completeProject, // a: project (its tasks follow)
        deleteProject, // a: project (its tasks follow)
        order, // a: project, list: its task order
    };

    Kind kind = context;
    QString a;
    QString b;
    QStringList list;

    QString toLine() const;
    static std::optional<CrashOp> fromLine(const QString &line);
};

// What the database must hold after a sequence of committed saves; compared with the file after
// the kill. Only objects named by the saves are looked at.
class CrashModel
{
public:
    struct Task
    {
        QString project;
        int state = 0; // QVObjectState code
        QStringList contexts;
        bool synced = false;
        QStringList attachments;
        // An attachment was linked since the task was last sent: its next upload carries the links.
        bool linksUnsent = false;
    };

    void apply(const CrashOp &op);

    // The uuids of a kind the model knows.
    QStringList activeProjects() const;
    QStringList activeTasks() const;
    QStringList contexts() const { return m_contexts; }
    QStringList loneAttachments() const;
    QStringList tasksOf(const QString &project) const;

    // Compares the database with the model for every object named in `universe` (a model of the
    // same saves or of more): what the model lacks must be absent. Empty when they agree, else the
    // first difference.
    // Without `syncFlags` the tasks' sync flags are not compared (a sync run sets them).
    QString compare(std::shared_ptr<DataSource> source, const CrashModel &universe,
                    bool syncFlags = true) const;

    const QMap<QString, int> &projects() const { return m_projects; }

    const QMap<QString, Task> &tasks() const { return m_tasks; }

private:
    QStringList m_contexts;
    QMap<QString, int> m_projects; // uuid → state code
    QMap<QString, Task> m_tasks;
    QMap<QString, QString> m_checklists; // item → task
    QMap<QString, QString> m_resources; // attachment → task ("" while unlinked)
    QMap<QString, QStringList> m_orders; // project → task order
};

} // namespace crash
