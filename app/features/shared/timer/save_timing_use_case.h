#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_timing.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DataChangeNotifier;
class TimingRepository;

// Every write of a single timing: saving one as it is (the editor, a deletion), starting a new
// one and stopping running ones. Each stamps the rows with the local now in whole seconds, marks
// them unsynchronised and, after the caller has had the result, broadcasts one timing change.
class SaveTimingUseCase
{
public:
    // The loose values of the timing editor and the timing lists.
    struct RawData
    {
        std::optional<qint64> internalId;
        QVObjectType parentType = QVObjectType::task;
        QString parentUuid;
        QDateTime startDate;
        QVObjectState state = QVObjectState::active;
        std::optional<QDateTime> stopDate;
        QString uuid;
    };

    SaveTimingUseCase(std::shared_ptr<TimingRepository> timings, std::shared_ptr<DataChangeNotifier> changes,
                      QVTiming timing);
    static SaveTimingUseCase fromRawData(std::shared_ptr<TimingRepository> timings,
                                         std::shared_ptr<DataChangeNotifier> changes, const RawData &data);

    // Inserts (no row id) or overwrites the timing; gives its row id. A failure reaches the caller
    // and nothing is broadcast.
    QCoro::Task<qint64> exec(bool notifyListeners = true) const;

    // Stops every running timing and starts a new one on the object, in one transaction; gives the
    // new timing with its row id.
    static QCoro::Task<QVTiming> start(std::shared_ptr<TimingRepository> timings,
                                       std::shared_ptr<DataChangeNotifier> changes, QVObjectType parentType,
                                       QString parentUuid);
    // Stops those of the timings that are stored, running and active, in one transaction; gives
    // the ones stopped. Broadcasts only when one was stopped.
    static QCoro::Task<QList<QVTiming>> stop(std::shared_ptr<TimingRepository> timings,
                                             std::shared_ptr<DataChangeNotifier> changes, QStringList uuids);

    // The local now without milliseconds.
    static QDateTime now();

    const QVTiming &timing() const { return m_timing; }

private:
    std::shared_ptr<TimingRepository> m_timings;
    std::shared_ptr<DataChangeNotifier> m_changes;
    QVTiming m_timing;
};
