#include "core/data/database/query_support.h"
#include "database_fixture.h"

#include <limits>

namespace {

class QuerySupportTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    // The values a set gives back when the database reads it.
    QVariantList valuesRead(const QVariant &set)
    {
        const SqlFragment fragment = set.value<SqlFragment>();
        QVariantList values;
        for (const QVariantMap &row : rows(fragment.sql, fragment.values))
            values.append(row.value(QStringLiteral("value")));
        return values;
    }
};

// Every text comes back as it was, in its place: quotes, backslashes, control characters, text
// beyond ASCII and empty text alike; and so do whole numbers to both ends of their range.
TEST_F(QuerySupportTest, ValueSetsGiveBackEveryValueInOrder)
{
    const QList<QStringList> texts = {
        {},
        { QString() },
        { QStringLiteral("task-00001"), QStringLiteral("vorn_box") },
        { QStringLiteral("say \"hi\""), QStringLiteral("C:\\dir\\"), QStringLiteral("a\nb\tc\r"),
          QString(QChar(1)) + QStringLiteral("x") + QChar(0x1f), QStringLiteral("\\u0041") },
        { QString::fromUtf8("Zoë ✓ 日本語 𝄞"), QStringLiteral("'; DROP TABLE Task; --"),
          QStringLiteral("],[") },
    };
    for (const QStringList &set : texts) {
        QVariantList expected;
        for (const QString &text : set)
            expected.append(text);
        EXPECT_EQ(valuesRead(query_support::valueSet(set)), expected) << set.join(u'|').toStdString();
    }
    const QList<qint64> numbers = { 0, -1, 42, std::numeric_limits<qint64>::max(),
                                    std::numeric_limits<qint64>::min() };
    QVariantList expected;
    for (const qint64 number : numbers)
        expected.append(number);
    EXPECT_EQ(valuesRead(query_support::valueSet(numbers)), expected);
    EXPECT_EQ(valuesRead(query_support::valueSet(QList<int> { 3, -7 })),
              (QVariantList { qint64(3), qint64(-7) }));
}

} // namespace
