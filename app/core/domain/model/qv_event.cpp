/*
 * Derives an event's uuid from `objectUuid` and `date` alone; `type` plays no part, and changing
 * the text format changes every identity.
 */
#include "core/domain/model/qv_event.h"

#include "core/domain/util/date_time_ext.h"

#include <QtCore/QCryptographicHash>

QString QVEvent::eventHash() const
{
    const QString text =
        objectUuid + QLatin1Char('_') + QString::number(DateTimeExt::secondsSinceEpochUtc(date));
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
