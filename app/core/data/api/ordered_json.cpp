/*
 * Keeps JSON objects in the order their keys were inserted, which QJsonObject does not, and writes
 * them as compact text. An object is a list of members, an array a list of items, and a value a
 * variant that can hold either, so the three types nest. Writing starts in a `toJson` and recurses
 * through the `writeTo` methods, which all append to one buffer. Converting to or from Qt's JSON
 * types walks the same tree, but the order of keys does not survive in a QJsonObject.
 */
#include "core/data/api/ordered_json.h"

#include <QtCore/QJsonDocument>

#include <algorithm>

// Defined here because a member holds a value, and a value can hold an object again.
struct OrderedJsonObject::Member
{
    QString key;
    OrderedJsonValue value;

    bool operator==(const Member &other) const { return key == other.key && value == other.value; }
};

namespace {

// Works on UTF-8 bytes. The bytes of a non-ASCII character are all 0x80 or above, so none is
// mistaken for a quote, a backslash or a control character, and they are copied unchanged.
void writeString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // Where char is signed, such a byte would be negative, pass the test for control
        // characters and index `hex` out of range.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20) {
                out.append("\\u00");
                out.append(hex[byte >> 4]);
                out.append(hex[byte & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void writeDouble(QByteArray &out, double value)
{
    // Qt's own number formatting, so that what we write reads back the same.
    const QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // A QJsonDocument needs an array or object at the top, so the number is wrapped and the
    // brackets are cut off: "[1.5]" has five characters, and the middle three are kept.
    out.append(text.mid(1, text.size() - 2));
}

} // namespace

// ---- OrderedJsonObject

OrderedJsonObject::OrderedJsonObject() = default;
// These members are defaulted here, not in the class, because copying, moving or destroying the
// list needs the complete `Member` type.
OrderedJsonObject::OrderedJsonObject(const OrderedJsonObject &other) = default;
OrderedJsonObject::OrderedJsonObject(OrderedJsonObject &&other) noexcept = default;
OrderedJsonObject &OrderedJsonObject::operator=(const OrderedJsonObject &other) = default;
OrderedJsonObject &OrderedJsonObject::operator=(OrderedJsonObject &&other) noexcept = default;
OrderedJsonObject::~OrderedJsonObject() = default;

OrderedJsonObject OrderedJsonObject::fromJsonObject(const QJsonObject &object)
{
    OrderedJsonObject result;
    // QJsonObject iterates in its own key order, so the order of the text it was parsed from
    // cannot be regained here.
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), OrderedJsonValue(it.value()));
    return result;
}

// Keeps keys unique. An existing key gets the new value but holds its place: inserting a, b and
// then a again leaves the order a, b. The search is linear, as in the other lookups.
void OrderedJsonObject::insert(const QString &key, OrderedJsonValue value)
{
    for (Member &member : m_members) {
        if (member.key == key) {
            member.value = std::move(value);
            return;
        }
    }
    m_members.push_back(Member { key, std::move(value) });
}

void OrderedJsonObject::remove(const QString &key)
{
    // remove_if moves the remaining members forward without reordering them.
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [&key](const Member &member) { return member.key == key; }),
                    m_members.end());
}

bool OrderedJsonObject::contains(const QString &key) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [&key](const Member &member) { return member.key == key; });
}

OrderedJsonValue OrderedJsonObject::value(const QString &key) const
{
    for (const Member &member : m_members) {
        if (member.key == key)
            return member.value;
    }
    // A missing key gives the same null as a stored null; `contains` tells them apart.
    return {};
}

QStringList OrderedJsonObject::keys() const
{
    QStringList keys;
    keys.reserve(int(m_members.size()));
    for (const Member &member : m_members)
        keys.append(member.key);
    return keys;
}

int OrderedJsonObject::size() const
{
    return int(m_members.size());
}

bool OrderedJsonObject::isEmpty() const
{
    return m_members.empty();
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

QJsonObject OrderedJsonObject::toJsonObject() const
{
    QJsonObject object;
    for (const Member &member : m_members)
        object.insert(member.key, member.value.toJsonValue());
    return object;
}

// Order counts: {"a":1,"b":2} and {"b":2,"a":1} are not equal.
bool OrderedJsonObject::operator==(const OrderedJsonObject &other) const
{
    return m_members == other.m_members;
}

void OrderedJsonObject::writeTo(QByteArray &out) const
{
    out.append('{');
    bool first = true;
    for (const Member &member : m_members) {
        // The comma goes before every member but the first, so none trails and an empty object is
        // written as "{}".
        if (!first)
            out.append(',');
        first = false;
        writeString(out, member.key);
        out.append(':');
        member.value.writeTo(out);
    }
    out.append('}');
}

// ---- OrderedJsonArray

OrderedJsonArray::OrderedJsonArray() = default;
OrderedJsonArray::OrderedJsonArray(const OrderedJsonArray &other) = default;
OrderedJsonArray::OrderedJsonArray(OrderedJsonArray &&other) noexcept = default;
OrderedJsonArray &OrderedJsonArray::operator=(const OrderedJsonArray &other) = default;
OrderedJsonArray &OrderedJsonArray::operator=(OrderedJsonArray &&other) noexcept = default;
OrderedJsonArray::~OrderedJsonArray() = default;

OrderedJsonArray OrderedJsonArray::fromJsonArray(const QJsonArray &array)
{
    OrderedJsonArray result;
    for (const QJsonValue &value : array)
        result.append(OrderedJsonValue(value));
    return result;
}

void OrderedJsonArray::append(OrderedJsonValue value)
{
    m_items.push_back(std::move(value));
}

int OrderedJsonArray::size() const
{
    return int(m_items.size());
}

bool OrderedJsonArray::isEmpty() const
{
    return m_items.empty();
}

const OrderedJsonValue &OrderedJsonArray::at(int index) const
{
    // A negative index becomes a huge unsigned number and so fails the range check of `at`, like
    // one past the end.
    return m_items.at(std::size_t(index));
}

QByteArray OrderedJsonArray::toJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

QJsonArray OrderedJsonArray::toJsonArray() const
{
    QJsonArray array;
    for (const OrderedJsonValue &value : m_items)
        array.append(value.toJsonValue());
    return array;
}

bool OrderedJsonArray::operator==(const OrderedJsonArray &other) const
{
    return m_items == other.m_items;
}

void OrderedJsonArray::writeTo(QByteArray &out) const
{
    out.append('[');
    bool first = true;
    for (const OrderedJsonValue &value : m_items) {
        if (!first)
            out.append(',');
        first = false;
        value.writeTo(out);
    }
    out.append(']');
}

// ---- OrderedJsonValue

OrderedJsonValue::OrderedJsonValue(OrderedJsonObject value)
    : m_value(std::move(value))
{ }

OrderedJsonValue::OrderedJsonValue(OrderedJsonArray value)
    : m_value(std::move(value))
{ }

OrderedJsonValue::OrderedJsonValue(const QJsonObject &value)
    : m_value(OrderedJsonObject::fromJsonObject(value))
{ }

OrderedJsonValue::OrderedJsonValue(const QJsonArray &value)
    : m_value(OrderedJsonArray::fromJsonArray(value))
{ }

// Copies a Qt value deeply: arrays and objects are converted element by element through this same
// constructor.
OrderedJsonValue::OrderedJsonValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        m_value = value.toBool();
        break;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        const qint64 integer = value.toInteger();
        // Whole numbers are kept as qint64, so they are written without a fraction or exponent and
        // large ones stay exact. For 3.0 both reads agree and 3 is stored; for 2.5 `toInteger`
        // returns its default 0, which differs, so the double is kept.
        if (double(integer) == number)
            m_value = integer;
        else
            m_value = number;
        break;
    }
    case QJsonValue::String:
        m_value = value.toString();
        break;
    case QJsonValue::Array:
        m_value = OrderedJsonArray::fromJsonArray(value.toArray());
        break;
    case QJsonValue::Object:
        m_value = OrderedJsonObject::fromJsonObject(value.toObject());
        break;
    // Both leave the variant in its initial state, so an undefined value turns into null.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
}

QJsonValue OrderedJsonValue::toJsonValue() const
{
    return std::visit(
        [](const auto &value) -> QJsonValue {
            using T = std::decay_t<decltype(value)>;
            // Null needs its own branch because std::monostate has no conversion to QJsonValue.
            // The last branch takes bool, qint64, double and QString, which QJsonValue accepts
            // directly.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QJsonValue(QJsonValue::Null);
            else if constexpr (std::is_same_v<T, OrderedJsonObject>)
                return value.toJsonObject();
            else if constexpr (std::is_same_v<T, OrderedJsonArray>)
                return value.toJsonArray();
            else
                return QJsonValue(value);
        },
        m_value);
}

QByteArray OrderedJsonValue::toJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

void OrderedJsonValue::writeTo(QByteArray &out) const
{
    std::visit(
        [&out](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            // The types are compared exactly, so a bool is never written as a number. Only the
            // nested object and array reach the last branch, where the recursion goes on; a new
            // alternative without a `writeTo` would not compile.
            if constexpr (std::is_same_v<T, std::monostate>)
                out.append("null");
            else if constexpr (std::is_same_v<T, bool>)
                out.append(value ? "true" : "false");
            else if constexpr (std::is_same_v<T, qint64>)
                out.append(QByteArray::number(value));
            else if constexpr (std::is_same_v<T, double>)
                writeDouble(out, value);
            else if constexpr (std::is_same_v<T, QString>)
                writeString(out, value);
            else
                value.writeTo(out);
        },
        m_value);
}
