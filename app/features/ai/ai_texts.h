#pragma once

#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A waiting quote and its author.
struct Quote
{
    QString text;
    QString author;
};

// The example questions and waiting quotes of an interface language, read from the resources;
// a language without its own list takes the English one.
namespace AiTexts {
QStringList exampleQuestions(const QString &languageCode);
QList<Quote> quotes(const QString &languageCode);
} // namespace AiTexts

// Picks indices of a list uniformly at random, never the same index twice in a row (for a list
// of at least two entries).
class AiTextRotation
{
public:
    AiTextRotation(int count, quint32 seed);
    explicit AiTextRotation(int count);

    int current() const { return m_current; }
    int next();

private:
    int m_count;
    QRandomGenerator m_random;
    int m_current = 0;
};
