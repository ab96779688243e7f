#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/file_selection/file_selection_source.h"

#include <optional>

// The attachment picker's state holder. It writes nothing: the caller attaches and detaches what
// the picks say.
class FileSelectionBloc : public Bloc<FileSelectionEvent, FileSelectionState>
{
public:
    // `initialFiles`, when given, is what the caller says the task carries now (an editor's pending
    // view); otherwise the task's stored attachments are read (none without a task).
    FileSelectionBloc(FileSelectionListType listType, std::optional<qint64> taskId,
                      FileSelectionSource source,
                      std::optional<QList<ResourceFileContainer>> initialFiles = std::nullopt,
                      QObject *parent = nullptr);

    FileSelectionListType kind() const { return m_listType; }

    // The picks after a toggle of `file`, first matching rule: a new pick is taken back, an un-pick
    // is taken back, a carried attachment is un-picked, anything else is picked.
    static FileSelectionState toggled(const FileSelectionState &state, const ResourceFileContainer &file);

protected:
    QCoro::Task<> onEvent(FileSelectionEvent event) override;

private:
    QCoro::Task<> requestData();

    FileSelectionListType m_listType;
    std::optional<qint64> m_taskId;
    FileSelectionSource m_source;
    std::optional<QList<ResourceFileContainer>> m_initialFiles;
};
