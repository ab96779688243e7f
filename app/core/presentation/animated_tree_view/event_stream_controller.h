#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A cancellable registration of a listener on an EventStream.
class EventSubscription
{
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    { }

    void cancel()
    {
        if (m_cancel)
            std::exchange(m_cancel, nullptr)();
    }

private:
    std::function<void()> m_cancel;
};

namespace event_stream_detail {

template<typename E> struct Channel
{
    struct Listener
    {
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void(const E &)> callback;
        bool active = true;
    };

    std::vector<std::shared_ptr<Listener>> listeners;
    bool closed = false;

    // The listeners that will receive an event emitted now.
    std::vector<std::shared_ptr<Listener>> receivers()
    {
        std::erase_if(listeners, [](const std::shared_ptr<Listener> &listener) {
            return !listener->active || (listener->hasContext && !listener->context);
        });
        return listeners;
    }

    static void deliver(const std::vector<std::shared_ptr<Listener>> &receivers, const E &event)
    {
        for (const auto &listener : receivers) {
            if (listener->active && (!listener->hasContext || listener->context))
                listener->callback(event);
        }
    }
};

} // namespace event_stream_detail

// The listening side of an EventStreamController: a broadcast stream of events. A listener added
// with a context object is dropped when that object is destroyed.
template<typename E> class EventStream
{
public:
    EventStream() = default;

    EventSubscription listen(std::function<void(const E &)> callback) const
    {
        return add(nullptr, false, std::move(callback));
    }
    EventSubscription listen(QObject *context, std::function<void(const E &)> callback) const
    {
        return add(context, true, std::move(callback));
    }

private:
    template<typename> friend class EventStreamController;
    using Channel = event_stream_detail::Channel<E>;

    explicit EventStream(std::shared_ptr<Channel> channel)
        : m_channel(std::move(channel))
    { }

    EventSubscription add(QObject *context, bool hasContext, std::function<void(const E &)> callback) const
    {
        if (!m_channel || m_channel->closed)
            return {};
        auto listener = std::make_shared<typename Channel::Listener>();
        listener->hasContext = hasContext;
        listener->context = context;
        listener->callback = std::move(callback);
        m_channel->listeners.push_back(listener);
        return EventSubscription([weak = std::weak_ptr<typename Channel::Listener>(listener)] {
            if (const auto locked = weak.lock())
                locked->active = false;
        });
    }

    std::shared_ptr<Channel> m_channel;
};

// One broadcast channel of events of one type. The channel is created on first use. Events are
// delivered asynchronously: `emit` queues the event on the event loop for the listeners present at
// that moment, and they receive it after the operation that emitted it has returned, in the order
// emitted. Events still queued when the controller is destroyed are dropped; events queued before
// `close` are still delivered.
template<typename E> class EventStreamController
{
public:
    EventStreamController() = default;
    EventStreamController(const EventStreamController &) = delete;
    EventStreamController &operator=(const EventStreamController &) = delete;

    void emit(E event)
    {
        ensureChannel();
        if (m_channel->closed)
            return;
        auto receivers = m_channel->receivers();
        if (receivers.empty())
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = std::weak_ptr<Channel>(m_channel), receivers = std::move(receivers),
             event = std::move(event)] {
                if (weak.lock())
                    Channel::deliver(receivers, event);
            },
            Qt::QueuedConnection);
    }

    EventStream<E> stream()
    {
        ensureChannel();
        return EventStream<E>(m_channel);
    }

    // Stops accepting listeners and events. Only a channel that was ever created is closed.
    void close()
    {
        if (m_channel)
            m_channel->closed = true;
    }

    bool isCreated() const { return m_channel != nullptr; }
    bool isClosed() const { return m_channel && m_channel->closed; }

private:
    using Channel = event_stream_detail::Channel<E>;

    void ensureChannel()
    {
        if (!m_channel)
            m_channel = std::make_shared<Channel>();
    }

    std::shared_ptr<Channel> m_channel;
};
