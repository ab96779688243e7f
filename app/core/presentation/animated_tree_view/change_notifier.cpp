#include "core/presentation/animated_tree_view/change_notifier.h"

#include <QtCore/QObject>

#include <algorithm>

ChangeNotifier::ChangeNotifier() = default;

ChangeNotifier::~ChangeNotifier()
{
    disposeListeners();
}

ChangeNotifier::ListenerId ChangeNotifier::addListener(std::function<void()> listener)
{
    auto entry = std::make_shared<Entry>();
    entry->id = m_nextId++;
    entry->callback = std::move(listener);
    m_listeners.push_back(entry);
    return entry->id;
}

ChangeNotifier::ListenerId ChangeNotifier::addListener(QObject *context, std::function<void()> listener)
{
    const ListenerId id = addListener(std::move(listener));
    m_listeners.back()->hasContext = true;
    m_listeners.back()->context = context;
    return id;
}

void ChangeNotifier::removeListener(ListenerId id)
{
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                 [id](const std::shared_ptr<Entry> &entry) { return entry->id == id; });
    if (it == m_listeners.end())
        return;
    (*it)->active = false;
    m_listeners.erase(it);
}

bool ChangeNotifier::hasListeners() const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(), [](const std::shared_ptr<Entry> &entry) {
        return !entry->hasContext || entry->context;
    });
}

void ChangeNotifier::notifyListeners()
{
    std::erase_if(m_listeners, [](const std::shared_ptr<Entry> &entry) {
        if (entry->hasContext && !entry->context) {
            entry->active = false;
            return true;
        }
        return false;
    });
    const auto snapshot = m_listeners;
    for (const auto &entry : snapshot) {
        if (entry->active && (!entry->hasContext || entry->context))
            entry->callback();
    }
}

void ChangeNotifier::disposeListeners()
{
    for (const auto &entry : m_listeners)
        entry->active = false;
    m_listeners.clear();
}
