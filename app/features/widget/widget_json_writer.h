#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Compact JSON text of one object whose keys keep the order they were added in (the widgets'
// documents fix their key order).
class WidgetJsonWriter
{
public:
    void add(const QString &key, const QJsonValue &value);
    // `json` is already JSON text (an object or an array).
    void addRaw(const QString &key, const QString &json);
    QString text() const;

    // A JSON array of texts that are JSON already.
    static QString array(const QStringList &elements);

private:
    QStringList m_members;
};
