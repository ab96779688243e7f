#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

class DataSource;

namespace crash {

// Writes one line to the standard output at once (no buffer survives a kill or is copied by fork).
void writeLine(const QByteArray &line);

// The child's stream of saves: from `seed`, saves through the repositories and use cases one after
// the other on the database at `databasePath` and reports each one as "B <n> <op>" before it starts
// and "C <n>" once it has committed; "ready" once the database is open. Runs until killed (or after
// `maxOps` saves). The objects are new ones whose uuids start with "r<seed>-".
class SaveStream
{
public:
    SaveStream(std::shared_ptr<DataSource> source, quint32 seed);
    ~SaveStream();

    // Runs `count` saves, calling `afterEach` (when given) after each committed one.
    void run(int count, const std::function<void()> &afterEach = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace crash
