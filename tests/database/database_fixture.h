#pragma once

#include "core/data/datasource/database_data_source.h"
#include "support/test_support.h"

#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <memory>

// A data source over a fresh database file in a temporary folder, opened by the test.
class DatabaseTest : public ::testing::Test
{
protected:
    void openDatabase() { testing_support::await(source->init()); }

    // Rows of a raw statement, run through the database handle.
    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
    {
        return testing_support::await(source->executor().rawQuery({ sql, values }));
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const QList<QVariantMap> result = rows(sql, values);
        return result.isEmpty() ? QVariant() : result.first().first();
    }

    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        testing_support::await(source->executor().execute({ sql, values }));
    }

    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("quorvel_2.db")));
};
