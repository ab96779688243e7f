/*
 * Keeps callbacks in shared entries and runs them synchronously, in the order they were added.
 * Each entry carries an active flag that removal and disposal clear, and notifying walks a copy of
 * the list and checks that flag. This lets a callback add or remove listeners, itself included,
 * while the walk goes on.
 */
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
    if (!m_listeners)
        m_listeners = std::make_unique<Listeners>();
    auto entry = std::make_shared<Entry>();
    // Ids start at 1 and are not reused, even after disposal, so 0 is free to mean no
    // registration.
    entry->id = m_listeners->nextId++;
    entry->callback = std::move(listener);
    m_listeners->entries.push_back(entry);
    return entry->id;
}

ChangeNotifier::ListenerId ChangeNotifier::addListener(QObject *context, std::function<void()> listener)
{
    const ListenerId id = addListener(std::move(listener));
    // Tells an entry whose context is gone from one that never had a context, as both hold a null
    // pointer.
    m_listeners->entries.back()->hasContext = true;
    m_listeners->entries.back()->context = context;
    return id;
}

void ChangeNotifier::removeListener(ListenerId id)
{
    if (!m_listeners)
        return;
    auto &entries = m_listeners->entries;
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [id](const std::shared_ptr<Entry> &entry) { return entry->id == id; });
    if (it == entries.end())
        return;
    (*it)->active = false;
    entries.erase(it);
}

bool ChangeNotifier::hasListeners() const
{
    return m_listeners &&
        std::any_of(m_listeners->entries.begin(), m_listeners->entries.end(),
                    [](const std::shared_ptr<Entry> &entry) { return !entry->hasContext || entry->context; });
}

void ChangeNotifier::notifyListeners()
{
    if (!m_listeners)
        return;
    std::erase_if(m_listeners->entries, [](const std::shared_ptr<Entry> &entry) {
        if (entry->hasContext && !entry->context) {
            entry->active = false;
            return true;
        }
        return false;
    });
    // With A, B and C listed, if A removes B and adds D, this round skips B, still calls C and
    // leaves D for the next.
    const auto snapshot = m_listeners->entries;
    for (const auto &entry : snapshot) {
        if (entry->active && (!entry->hasContext || entry->context))
            entry->callback();
    }
}

void ChangeNotifier::disposeListeners()
{
    if (!m_listeners)
        return;
    for (const auto &entry : m_listeners->entries)
        entry->active = false;
    m_listeners->entries.clear();
}
