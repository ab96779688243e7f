/*
 * Decides from a route path whether the held object may be pasted there, and starts the paste
 * under the matching parent. Two tables keyed by the first path segment hold the rules: one
 * answers yes or no, the other returns the paste task. Both are filled on first use by
 * buildTables. The pastes end in ClipboardManager, which owns the held object and checks the
 * parent type once more in pasteToParent.
 */
#include "features/clipboard/clipboard_helper.h"

#include "core/domain/model/qv_object.h"
#include "features/clipboard/clipboard_manager.h"

#include <QtCore/QTime>

namespace {

const QString oneStepActions = QStringLiteral("1_step_actions");
const QString vornBox = QStringLiteral("vorn_box");
const QString colorGroup = QStringLiteral("color");

// False when nothing is held or the location has no id, so a missing id never counts as a match.
bool isHeld(const ClipboardManager &manager, const std::optional<QString> &uuid)
{
    const std::shared_ptr<const QVObject> held = manager.heldObject();
    return held && uuid && held->uuid == *uuid;
}

QCoro::Task<> pasteToDailyPlan(std::shared_ptr<ClipboardManager> manager,
                               ClipboardHelper::Dependencies services)
{
    if (!manager->canPasteToDailyPlan())
        co_return;
    const QDateTime endTime = co_await services.defaultEndTime();
    QDateTime day = services.dailyPlanDate();
    // Joins the plan's day with the hour and minute of the default end time: a default of 09:30:45
    // gives 09:30:00 on that day.
    day.setTime(QTime(endTime.time().hour(), endTime.time().minute()));
    // A task needs a project as its parent and goes under a fixed id. A project goes to the top
    // level, with folder as the parent type because that is the only type canPaste accepts for it.
    if (manager->heldObject()->objectType() == QVObjectType::task)
        co_await manager->pasteToParent(oneStepActions, QVObjectType::project, day);
    else
        co_await manager->pasteToParent(std::nullopt, QVObjectType::folder, day);
}

// Pastes under the object a location shows; a location without an id takes nothing.
QCoro::Task<> pasteUnderId(std::shared_ptr<ClipboardManager> manager, std::optional<QString> id,
                           QVObjectType type)
{
    if (id && *id != colorGroup)
        co_await manager->pasteToParent(std::move(id), type);
}

} // namespace

ClipboardHelper::ClipboardHelper(std::shared_ptr<ClipboardManager> manager, Dependencies services)
    : m_manager(std::move(manager))
    , m_services(std::move(services))
{ }

QString ClipboardHelper::locationKey(const QString &location)
{
    // The search starts at index 1 to pass over the leading slash: in "/folder/abc" it finds 7,
    // and the first 7 characters are the key.
    const int end = location.indexOf(QLatin1Char('/'), 1);
    return end < 0 ? location : location.left(end);
}

std::optional<QString> ClipboardHelper::locationId(const QString &location)
{
    // The leading slash produces an empty first part, so "/folder/abc" splits into three parts
    // with the id at index 2. "/folder" has only two parts and "/folder/" has an empty third, so
    // both give none.
    const QStringList segments = location.split(QLatin1Char('/'));
    if (segments.size() < 3 || segments.at(2).isEmpty())
        return std::nullopt;
    return segments.at(2);
}

void ClipboardHelper::buildTables()
{
    // The two tables are filled together, so testing one of them is enough.
    if (!m_pasteHandlers.isEmpty())
        return;
    // The handlers capture the shared manager and not `this`, so a paste in progress keeps the
    // manager alive by itself.
    const std::shared_ptr<ClipboardManager> manager = m_manager;
    const auto pasteUnder = [manager](std::optional<QString> parent, QVObjectType type) {
        return manager->pasteToParent(std::move(parent), type);
    };
    m_canPasteHandlers = {
        { QStringLiteral("/daily_plan"),
          [manager](const QString &) { return manager->canPasteToDailyPlan(); } },
        { QStringLiteral("/vorn_box"),
          [manager](const QString &) { return manager->canPaste(QVObjectType::project); } },
        { QStringLiteral("/projects"),
          [manager](const QString &) { return manager->canPaste(QVObjectType::folder); } },
        { QStringLiteral("/project"),
          [manager](const QString &) { return manager->canPaste(QVObjectType::project); } },
        { QStringLiteral("/folder"),
          [manager](const QString &location) {
              // Answers no on the page of the held folder itself, so a folder is not offered for
              // pasting into itself. The context rule below does the same.
              return !isHeld(*manager, locationId(location)) && manager->canPaste(QVObjectType::folder);
          } },
        { QStringLiteral("/contexts"),
          [manager](const QString &) { return manager->canPaste(QVObjectType::context); } },
        { QStringLiteral("/context"),
          [manager](const QString &location) {
              const std::optional<QString> id = locationId(location);
              return id != colorGroup && !isHeld(*manager, id) && manager->canPaste(QVObjectType::context);
          } },
        { QStringLiteral("/priority_context"), [](const QString &) { return false; } },
    };
    const Dependencies services = m_services;
    m_pasteHandlers = {
        { QStringLiteral("/daily_plan"),
          [manager, services](QString) { return pasteToDailyPlan(manager, services); } },
        { QStringLiteral("/vorn_box"),
          [pasteUnder](QString) { return pasteUnder(vornBox, QVObjectType::project); } },
        { QStringLiteral("/projects"),
          [pasteUnder](QString) { return pasteUnder(std::nullopt, QVObjectType::folder); } },
        { QStringLiteral("/project"),
          [manager](QString location) {
              return pasteUnderId(manager, locationId(location), QVObjectType::project);
          } },
        { QStringLiteral("/folder"),
          [manager](QString location) {
              return pasteUnderId(manager, locationId(location), QVObjectType::folder);
          } },
        { QStringLiteral("/contexts"),
          [pasteUnder](QString) { return pasteUnder(std::nullopt, QVObjectType::context); } },
        // The group of colour contexts ("color") is no context of its own.
        { QStringLiteral("/context"),
          [manager](QString location) {
              return pasteUnderId(manager, locationId(location), QVObjectType::context);
          } },
    };
}

QCoro::Task<> ClipboardHelper::pasteTo(QWidget *, QString location)
{
    buildTables();
    // For a key without a rule, value returns an empty function. The copy lives in the coroutine
    // frame, so the handler outlasts the await even if the table changes.
    const PasteHandler handler = m_pasteHandlers.value(locationKey(location));
    if (handler)
        co_await handler(std::move(location));
}

bool ClipboardHelper::canPaste(const QString &location)
{
    buildTables();
    const CanPasteHandler handler = m_canPasteHandlers.value(locationKey(location));
    return handler && handler(location);
}
