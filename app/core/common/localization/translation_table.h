#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

// One language's translation table: translation keys mapped to a text, to a plural group (plural
// category -> text) or to a named group (sub-key -> text). Keys of a named group are addressed as
// "group.sub_key".
class TranslationTable
{
public:
    TranslationTable() = default;
    explicit TranslationTable(QJsonObject entries)
        : m_entries(std::move(entries))
    { }

    // Parses the JSON text of a table; none when it is not a JSON object.
    static std::optional<TranslationTable> fromJson(const QByteArray &json);

    // The entry of `key` (a text, a plural group or a named group); undefined when absent.
    QJsonValue entry(const QString &key) const;

    // True when `value` is a plural group: an object whose keys are all plural categories and
    // that holds "other".
    static bool isPluralGroup(const QJsonValue &value);

    const QJsonObject &entries() const { return m_entries; }

private:
    QJsonObject m_entries;
};
