/*
 * Loads the example questions and quotes from JSON resources and draws the order in which they are
 * shown. Both loaders share readList(), which picks the language and yields an empty array on
 * failure, while AiTextRotation knows only the number of entries and deals in indices.
 */
#include "features/ai/ai_texts.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace {

// The code must match exactly: "pt" reads the Portuguese file, "pt_BR" the English one. Malformed
// JSON also gives an empty array.
QJsonArray readList(const QString &kind, const QString &languageCode, const QStringList &ownLists)
{
    const QString language = ownLists.contains(languageCode) ? languageCode : QStringLiteral("en");
    QFile file(QStringLiteral(":/ai/%1_%2.json").arg(kind, language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

} // namespace

QStringList AiTexts::exampleQuestions(const QString &languageCode)
{
    static const QStringList own { QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("de"),
                                   QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("it"),
                                   QStringLiteral("ja"), QStringLiteral("pt") };
    QStringList result;
    // An entry that is not a string becomes an empty one, so the count still equals that of the
    // file.
    for (const QJsonValue value : readList(QStringLiteral("questions"), languageCode, own))
        result.append(value.toString());
    return result;
}

QList<Quote> AiTexts::quotes(const QString &languageCode)
{
    static const QStringList own { QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("de"),
                                   QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("it"),
                                   QStringLiteral("ja"), QStringLiteral("pt") };
    QList<Quote> result;
    for (const QJsonValue value : readList(QStringLiteral("quotes"), languageCode, own)) {
        const QJsonObject object = value.toObject();
        result.append(Quote { object.value(QStringLiteral("text")).toString(),
                              object.value(QStringLiteral("author")).toString() });
    }
    return result;
}

AiTextRotation::AiTextRotation(int count, quint32 seed)
    : m_count(count)
    , m_random(seed)
{
    // An empty list gets index 0, which callers must not use to read an entry.
    m_current = m_count > 0 ? int(m_random.bounded(quint32(m_count))) : 0;
}

AiTextRotation::AiTextRotation(int count)
    : AiTextRotation(count, QRandomGenerator::global()->generate())
{ }

// Redraws until the index differs, which keeps the other entries equally likely. With three
// entries and current 1, draws of 1, 1, 2 give 2. A single entry has to return early, or the loop
// would not end.
int AiTextRotation::next()
{
    if (m_count < 2)
        return m_current;
    int drawn = m_current;
    while (drawn == m_current)
        drawn = int(m_random.bounded(quint32(m_count)));
    m_current = drawn;
    return m_current;
}
