#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

class OrderedJsonValue;

// A JSON object that keeps its keys in the order they were inserted (QJsonObject sorts them). The
// bodies the application sends are built with it so that keys go out in the documented order.
class OrderedJsonObject
{
public:
    OrderedJsonObject();
    OrderedJsonObject(const OrderedJsonObject &other);
    OrderedJsonObject(OrderedJsonObject &&other) noexcept;
    OrderedJsonObject &operator=(const OrderedJsonObject &other);
    OrderedJsonObject &operator=(OrderedJsonObject &&other) noexcept;
    ~OrderedJsonObject();

    // Keys of a QJsonObject come in its (sorted) order.
    static OrderedJsonObject fromJsonObject(const QJsonObject &object);

    // Adds the key at the end; a key that is already present keeps its place and takes the value.
    void insert(const QString &key, OrderedJsonValue value);
    void remove(const QString &key);
    bool contains(const QString &key) const;
    // The value under the key, or null when absent.
    OrderedJsonValue value(const QString &key) const;
    QStringList keys() const;
    int size() const;
    bool isEmpty() const;

    // Compact JSON text, UTF-8.
    QByteArray toJson() const;
    QJsonObject toJsonObject() const;

    bool operator==(const OrderedJsonObject &other) const;

private:
    friend class OrderedJsonValue;
    struct Member;
    void writeTo(QByteArray &out) const;

    std::vector<Member> m_members;
};

class OrderedJsonArray
{
public:
    OrderedJsonArray();
    OrderedJsonArray(const OrderedJsonArray &other);
    OrderedJsonArray(OrderedJsonArray &&other) noexcept;
    OrderedJsonArray &operator=(const OrderedJsonArray &other);
    OrderedJsonArray &operator=(OrderedJsonArray &&other) noexcept;
    ~OrderedJsonArray();

    static OrderedJsonArray fromJsonArray(const QJsonArray &array);

    void append(OrderedJsonValue value);
    int size() const;
    bool isEmpty() const;
    const OrderedJsonValue &at(int index) const;

    QByteArray toJson() const;
    QJsonArray toJsonArray() const;

    bool operator==(const OrderedJsonArray &other) const;

private:
    friend class OrderedJsonValue;
    void writeTo(QByteArray &out) const;

    std::vector<OrderedJsonValue> m_items;
};

// One JSON value: null, boolean, integer, floating-point number, text, ordered object or array.
class OrderedJsonValue
{
public:
    OrderedJsonValue() = default;
    OrderedJsonValue(std::nullptr_t) { }
    OrderedJsonValue(bool value)
        : m_value(value)
    { }
    OrderedJsonValue(int value)
        : m_value(qint64(value))
    { }
    OrderedJsonValue(qint64 value)
        : m_value(value)
    { }
    OrderedJsonValue(double value)
        : m_value(value)
    { }
    OrderedJsonValue(QString value)
        : m_value(std::move(value))
    { }
    OrderedJsonValue(const char *) = delete; // say QStringLiteral
    OrderedJsonValue(OrderedJsonObject value);
    OrderedJsonValue(OrderedJsonArray value);
    OrderedJsonValue(const QJsonValue &value);
    OrderedJsonValue(const QJsonObject &value);
    OrderedJsonValue(const QJsonArray &value);
    // An absent optional value is written as null.
    template<typename T> OrderedJsonValue(const std::optional<T> &value)
    {
        if (value)
            *this = OrderedJsonValue(*value);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    QJsonValue toJsonValue() const;
    QByteArray toJson() const;

    bool operator==(const OrderedJsonValue &other) const { return m_value == other.m_value; }

private:
    friend class OrderedJsonObject;
    friend class OrderedJsonArray;
    void writeTo(QByteArray &out) const;

    std::variant<std::monostate, bool, qint64, double, QString, OrderedJsonObject, OrderedJsonArray> m_value;
};
