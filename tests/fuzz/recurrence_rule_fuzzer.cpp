// A stored recurrence rule (its text form, and the same JSON through the map form) with the dates
// of a task: read, written back, and walked by the recurrence engine.
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/repetition.h"
#include "core/domain/util/repetition_helper.h"
#include "fuzz_support.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QDateTime dayFrom(FuzzedDataProvider &input, const QDateTime &base)
{
    // Mostly near today, now and then at the ends of the calendar.
    const qint64 days = input.ConsumeBool() ? input.ConsumeIntegralInRange<qint64>(-800, 800)
                                            : input.ConsumeIntegralInRange<qint64>(-4000000, 4000000);
    return base.addDays(days).addSecs(input.ConsumeIntegralInRange<qint64>(0, 86399));
}

void walk(const Repetition &rule, FuzzedDataProvider &input)
{
    const QDateTime base(QDate(2024, 3, 5), QTime(9, 30));
    QVTask task;
    task.uuid = QStringLiteral("task");
    task.repetition = rule;
    task.endDate = dayFrom(input, base);
    task.startDate = task.endDate->addSecs(-input.ConsumeIntegralInRange<qint64>(0, 40 * 86400));
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    const QDateTime date = dayFrom(input, base);
    QList<QVEvent> events;
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i) {
        QVEvent event;
        event.objectUuid = task.uuid;
        event.date = dayFrom(input, base);
        events.append(event);
    }
    const RepetitionHelper helper;
    fuzz::acceptOrRefuse([&] { helper.getNextRepetitionDate(date, task); });
    fuzz::acceptOrRefuse([&] { helper.getPreviousRepetitionDate(date, task); });
    fuzz::acceptOrRefuse([&] { helper.getRepetitionDeadlineDateByTask(task); });
    fuzz::acceptOrRefuse([&] { helper.getRepetitionCountBeforeDateByTask(date, task, input.ConsumeBool()); });
    fuzz::acceptOrRefuse([&] { helper.isScheduledFor(date, *task.endDate, rule, *task.startDate); });
    fuzz::acceptOrRefuse([&] { helper.getEventCountInfo(events, date, task); });
    fuzz::acceptOrRefuse([&] { helper.getFirstRepetitionDate(events, task, date); });
    fuzz::acceptOrRefuse([&] { helper.adjustTaskDatesBy(date, task); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int dateBytes = 48;
    const std::vector<uint8_t> dates = input.ConsumeBytes<uint8_t>(dateBytes);
    const QByteArray text = fuzz::bytes(data + dates.size(), size - dates.size());

    std::optional<Repetition> rule;
    fuzz::acceptOrRefuse([&] { rule = repetitionFromString(QString::fromUtf8(text)); });
    // The map form reads the same rules. It is parsed from the same characters the text form reads:
    // raw bytes that are not UTF-8 would reach the JSON parser, which reads them otherwise.
    const QJsonDocument document = QJsonDocument::fromJson(QString::fromUtf8(text).toUtf8());
    if (document.isObject()) {
        std::optional<Repetition> fromMap;
        fuzz::acceptOrRefuse([&] { fromMap = repetitionFromMap(document.object().toVariantMap()); });
        fuzz::require(fromMap.has_value() == rule.has_value());
    }
    if (!rule)
        return 0;
    // What was read is written back in a form that reads as the same rule.
    fuzz::acceptOrRefuse([&] {
        fuzz::require(repetitionFromString(repetitionToString(rule)) == rule);
        fuzz::require(repetitionFromJson(rule->toJson()) == *rule);
    });
    FuzzedDataProvider dateInput(dates.data(), dates.size());
    walk(*rule, dateInput);
    return 0;
}
