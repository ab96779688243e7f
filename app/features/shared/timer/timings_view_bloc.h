#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/bloc.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <variant>

class QVObject;

// One row of a timings list.
struct TimingsViewItem
{
    QString uuid;
    std::optional<qint64> internalId;
    QDateTime start;
    // None while the timing runs.
    std::optional<QDateTime> stop;
    QVObjectType parentType = QVObjectType::task;
    QString parentUuid;
    // The start time; the stop time or "now" while running; the plain duration.
    QString name;
    QString stopTitle;
    QString secondaryText;

    bool operator==(const TimingsViewItem &) const = default;
};

// The rows of one calendar day that follow each other in a timings list.
struct TimingsViewSection
{
    QDate day;
    QString dateTitle;
    // The day's overlap-free total of the object's timings that started on it.
    QString durationTitle;
    int firstIndex = 0;

    bool operator==(const TimingsViewSection &) const = default;
};

struct TimingsViewState
{
    QList<TimingsViewSection> sections;
    QList<TimingsViewItem> items;

    bool operator==(const TimingsViewState &) const = default;
};

struct TVRequestDataEvent
{ };
struct TVDeleteEvent
{
    TimingsViewItem timingInfo;
};
using TimingsViewEvent = std::variant<TVRequestDataEvent, TVDeleteEvent>;

// The own timings of one object, running first, then by stop, latest first, in sections of the
// calendar day they started on. It loads when asked (no ticker, no broadcasts): its page asks when
// it opens, when the time card turns active or inactive and after an edit.
class TimingsViewBloc : public Bloc<TimingsViewEvent, TimingsViewState>
{
    Q_OBJECT

public:
    TimingsViewBloc(TimerDependencies services, QVObjectType objectType, QString objectUuid,
                    QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(TimingsViewEvent event) override;

private:
    QCoro::Task<> requestData();
    QCoro::Task<> deleteTiming(TimingsViewItem row);

    TimerDependencies m_services;
    QVObjectType m_objectType;
    QString m_objectUuid;
    std::shared_ptr<QVObject> m_object;
};
