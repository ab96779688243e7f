#pragma once

#include "core/common/required.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/presentation/bloc/bloc.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>

class AppSettings;

// A date picked in a row's dates row: the start or the end date, or none to clear it.
struct QVDatesRowEvent
{
    enum class Kind { startDateChanged, endDateChanged };

    static QVDatesRowEvent startDateChanged(std::optional<QDateTime> value)
    {
        return { Kind::startDateChanged, value };
    }
    static QVDatesRowEvent endDateChanged(std::optional<QDateTime> value)
    {
        return { Kind::endDateChanged, value };
    }

    QString toString() const;
    bool operator==(const QVDatesRowEvent &other) const = default;

    Kind kind = Kind::endDateChanged;
    std::optional<QDateTime> newDateTime;
};

// The holder has nothing to show: its state is always this one value.
struct QVDatesRowState
{
    bool operator==(const QVDatesRowState &) const = default;
};

// What the dates row's holder stores through.
struct DatesRowDependencies
{
    ObjectCommandDependencies commands;
    Required<AppSettings> settings;
};

// Lives only while a date chip's picker is open and runs the date command for each pick, with the
// picked date and time as they are.
class QVDatesRowBloc : public Bloc<QVDatesRowEvent, QVDatesRowState>
{
    Q_OBJECT

public:
    QVDatesRowBloc(QVObjectType objectType, QString objectUuid, DatesRowDependencies services,
                   QObject *parent = nullptr);

    // The holder provided to `widget` or to one of the views around it, or none.
    static QVDatesRowBloc *of(const QWidget *widget);
    // A view around `child` that provides `bloc` to it and to the views inside it.
    static QWidget *provide(QVDatesRowBloc *bloc, QWidget *child);

    const QVObjectType objectType;
    const QString objectUuid;

protected:
    QCoro::Task<> onEvent(QVDatesRowEvent event) override;

private:
    DatesRowDependencies m_services;
};
