#include "core/data/api/repetition_record.h"

#include "core/domain/model/repetition.h"

#include <QtCore/QJsonObject>

namespace repetition_record {

OrderedJsonObject toJson(const Repetition &rule)
{
    // The rule decides which keys it writes and their values; only their order is set here.
    const QJsonObject members = rule.toJson();
    OrderedJsonObject record;
    for (const QString &key : { QStringLiteral("type"), QStringLiteral("period"),
                                QStringLiteral("repetitions"), QStringLiteral("days") }) {
        if (members.contains(key))
            record.insert(key, members.value(key));
    }
    return record;
}

} // namespace repetition_record
