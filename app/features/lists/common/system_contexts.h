#pragma once

#include <QtCore/QString>

#include <optional>

// The built-in contexts whose uuids are fixed words, as row building recognises them.
namespace SystemContexts {

// The pseudo-context of the tasks without context (never stored).
inline constexpr char16_t noContextUuid[] = u"no_context";
// The inbox project.
inline constexpr char16_t inboxUuid[] = u"vorn_box";

// The ARGB colour of a colour context ("aqua", "blue", …); none for any other uuid.
std::optional<quint32> colorOf(const QString &uuid);

bool isColorContext(const QString &uuid);
// "priority1" to "priority4".
bool isPriorityContext(const QString &uuid);

} // namespace SystemContexts
