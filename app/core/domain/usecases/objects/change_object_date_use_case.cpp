/*
 * Changes or clears one date of a task or project and carries the effects over to the other date,
 * the repetition rule and the passed-over occurrences. `run` rejects kinds without dates and reads
 * the default time, `change` does all edits inside one transaction, and the broadcast follows once
 * that has ended. `change` keeps the loaded values beside the edited ones, because the skip
 * decision and the list of changed fields both come from comparing them.
 */
#include "core/domain/usecases/objects/change_object_date_use_case.h"

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/usecases/objects/skip_repetitions_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/dates_validator.h"
#include "core/domain/util/repetition_helper.h"

#include <algorithm>

namespace {

// The command's fields as a copy that travels by value through the coroutines, so later edits of
// the command do not reach a running change.
struct Request
{
    QString uuid;
    QVObjectType type;
    QVDateType dateType;
    std::optional<QDateTime> newDate;
    bool cloneOldTime;
    // The time of day a date without a stored value takes when `cloneOldTime` is set.
    QDateTime defaultTime;
};

// The candidate of the changed side: the new day at the old time of day, or the new value itself.
QDateTime changedSide(const Request &request, const std::optional<QDateTime> &old)
{
    // Needs a set `newDate`; the clearing branch in `change` does not come here.
    if (!request.cloneOldTime)
        return *request.newDate;
    // With a stored 3 May 18:30 and a new date of 10 May 00:00 the result is 10 May 18:30.
    return DateTimeExt::cloneWithTimeFrom(*request.newDate, old ? *old : request.defaultTime);
}

// The rule moved along with a new end date: a weekday rule takes the end's weekday, a last-day
// rule whose end is no longer a month's last day becomes monthly.
Repetition adapted(const Repetition &rule, const QDateTime &end)
{
    // The new weekday joins the old ones and does not replace them: a rule on days 1 and 3 whose
    // end moves to a Friday (5) gets 1, 3 and 5.
    if (rule.type() == RepetitionType::byDaysOfWeek) {
        const int weekday = end.date().dayOfWeek();
        if (rule.daysOfWeek().contains(weekday))
            return rule;
        QList<int> days = rule.daysOfWeek();
        days.append(weekday);
        std::sort(days.begin(), days.end());
        return rule.copyWith({ .daysOfWeek = days });
    }
    // An end on 30 April keeps the last-day rule, one on 29 April turns it into a monthly rule.
    if (rule.type() == RepetitionType::lastDayOfMonth && end.date().day() != DateTimeExt::daysInMonth(end))
        return rule.copyWith({ .type = RepetitionType::monthly });
    return rule;
}

QCoro::Task<> change(Repositories &tx, Request request)
{
    const std::unique_ptr<ObjectRepository> repository = repositoryByType(tx, request.type);
    const std::shared_ptr<QVObject> object = co_await repository->getObject(request.uuid);
    if (!object)
        throw UnsupportedOperationException(QStringLiteral("Object not found: ") + request.uuid);
    auto *dates = dynamic_cast<QVDatesContainer *>(object.get());
    if (!dates)
        throw UnsupportedOperationException(QStringLiteral("Object without dates: ") + request.uuid);
    // Null for a project, which turns off every step that concerns the rule.
    auto *task = dynamic_cast<QVTask *>(object.get());
    // Copied before any edit, since `dates` and `task` point into the object that is changed
    // below.
    const std::optional<QDateTime> loadedStart = dates->startDate;
    const std::optional<QDateTime> loadedEnd = dates->endDate;
    const std::optional<Repetition> loadedRule = task ? task->repetition : std::nullopt;
    const bool endEdited = request.dateType == QVDateType::end;

    if (!request.newDate) {
        if (task)
            task->repetition.reset();
        (endEdited ? dates->endDate : dates->startDate).reset();
    } else {
        std::optional<QDateTime> start = loadedStart;
        std::optional<QDateTime> end = loadedEnd;
        (endEdited ? end : start) = changedSide(request, endEdited ? loadedEnd : loadedStart);
        // With a single date there is no pair to keep in order, so the validator is left out. It
        // is told which side was edited and may move the other one.
        if (start && end) {
            const DatesValidationResult valid =
                DatesValidator().validate(*end, endEdited, *start, loadedRule);
            start = valid.startDate;
            end = valid.endDate;
        }
        dates->startDate = start;
        dates->endDate = end;
        if (task && task->repetition && end) {
            // Adapted to the validated end, not to the requested one. Occurrences are skipped only
            // if the end moves to a later day; a later time on the same day passes none over.
            task->repetition = adapted(*task->repetition, *end);
            // Runs before the save, so the walk starts at the stored, older end date.
            if (loadedEnd && DateTimeExt::startOfDay(*end) > DateTimeExt::startOfDay(*loadedEnd))
                co_await SkipRepetitionsUseCase::skipIn(tx, request.uuid, *end);
        }
    }

    // Names come from comparing values, not from the request, so a start moved by the validator is
    // recorded along with the edited end. If nothing differs the list is empty, yet the object is
    // still saved with a new change date.
    QList<FieldName> names;
    if (dates->startDate != loadedStart)
        names.append(field_names::startDate);
    if (dates->endDate != loadedEnd)
        names.append(field_names::endDate);
    if (task && task->repetition != loadedRule)
        names.append(field_names::repetition);
    recordChangedFields(*object, names);
    object->changedDate = co_await tx.clock().now();
    co_await repository->saveObject(*object);
}

QCoro::Task<> run(ObjectCommandDependencies services, std::shared_ptr<AppSettings> settings, Request request)
{
    // Checked before the settings are read and a transaction is opened.
    if (request.type != QVObjectType::task && request.type != QVObjectType::project)
        throw UnsupportedOperationException(QStringLiteral("Object without dates: ") + request.uuid);
    // Read before the transaction, which therefore does not wait for the settings. Clearing a date
    // or taking the new value whole needs no default time.
    if (request.newDate && request.cloneOldTime && settings) {
        request.defaultTime = request.dateType == QVDateType::end
            ? co_await settings->value(AppSettingKeys::defaultEndTime)
            : co_await settings->value(AppSettingKeys::defaultStartTime);
    }
    // Without settings or a valid default, the new date supplies its own time of day, so a date
    // without a stored value keeps the time it was given.
    if (!request.defaultTime.isValid() && request.newDate)
        request.defaultTime = *request.newDate;
    co_await services.transactions->transaction(
        TransactionRunner::Action([request](Repositories &tx) { return change(tx, request); }));
    services.changes->notify(DataChange(request.type, request.uuid));
}

} // namespace

ChangeObjectDateUseCase::ChangeObjectDateUseCase(ObjectCommandDependencies services,
                                                 std::shared_ptr<AppSettings> settings, QVDateType dateType_,
                                                 std::optional<QDateTime> newDate_, QVObjectType type_,
                                                 QString uuid_, bool cloneOldTime_)
    : uuid(std::move(uuid_))
    , type(type_)
    , dateType(dateType_)
    , newDate(std::move(newDate_))
    , cloneOldTime(cloneOldTime_)
    , m_services(std::move(services))
    , m_settings(std::move(settings))
{ }

QCoro::Task<> ChangeObjectDateUseCase::call() const
{
    // The empty last member is the default time, which `run` fills in.
    return run(m_services, m_settings, { uuid, type, dateType, newDate, cloneOldTime, {} });
}
