#pragma once

#include <QtCore/QPointer>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

// Synchronous change notification to a list of listeners. A listener added with a context object is
// dropped when that object is destroyed. Listeners may be added or removed while notifying; one
// removed during a notification is not called any more.
class ChangeNotifier
{
public:
    using ListenerId = quint64;

    ChangeNotifier();
    virtual ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;

    ListenerId addListener(std::function<void()> listener);
    ListenerId addListener(QObject *context, std::function<void()> listener);
    void removeListener(ListenerId id);
    bool hasListeners() const;

    void notifyListeners();

    // Releases every listener.
    void disposeListeners();

private:
    struct Entry
    {
        ListenerId id = 0;
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void()> callback;
        bool active = true;
    };

    struct Listeners
    {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId nextId = 1;
    };

    // Made with the first listener: most notifiers (the nodes of a large tree) never get one.
    std::unique_ptr<Listeners> m_listeners;
};

// Equal values of types that can be compared count as unchanged; values of other types always count
// as changed.
template<typename T> bool sameValue(const T &a, const T &b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// A value that notifies its listeners when a different value is set.
template<typename T> class ValueNotifier : public ChangeNotifier
{
public:
    explicit ValueNotifier(T value = T())
        : m_value(std::move(value))
    { }

    const T &value() const { return m_value; }
    void setValue(T value)
    {
        if (sameValue(m_value, value))
            return;
        m_value = std::move(value);
        notifyListeners();
    }

private:
    T m_value;
};
