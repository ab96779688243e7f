/*
 * Gives the stored time difference in seconds, read in one of two ways fixed at construction: a
 * statement on the given executor, or else a data source's configuration read. Both end in the
 * same conversion, so a missing row or a null value gives no difference, while text that is not a
 * number throws.
 */
#include "core/data/datasource/config_server_time_diff_source.h"

#include "core/data/datasource/data_source.h"

ConfigServerTimeDiffSource::ConfigServerTimeDiffSource(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

ConfigServerTimeDiffSource::ConfigServerTimeDiffSource(DbExecutor executor)
    : m_executor(std::move(executor))
{ }

QString ConfigServerTimeDiffSource::key()
{
    return QStringLiteral("ServerTimeDiff");
}

QCoro::Task<std::optional<qint64>> ConfigServerTimeDiffSource::serverTimeDiff()
{
    QVariant value;
    if (m_executor) {
        // This copy lives in the coroutine frame, so the read does not need the member while it
        // waits.
        const DbExecutor database = *m_executor;
        const QList<QVariantMap> rows = co_await database.rawQuery(
            { QStringLiteral("SELECT \"value\" FROM \"Config\" WHERE \"key\" = ? LIMIT 1"), { key() } });
        if (!rows.isEmpty())
            value = rows.first().value(QStringLiteral("value"));
    } else {
        const std::shared_ptr<DataSource> source = m_dataSource;
        value = co_await source->getConfigValue(key());
    }
    if (value.isNull())
        co_return std::nullopt;
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    if (!ok)
        throw QVException(QStringLiteral("The stored server time difference is not a number"));
    co_return seconds;
}
