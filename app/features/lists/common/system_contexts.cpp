/*
 * Recognises built-in contexts by comparing a uuid with ten colour words and four priority words.
 * The match is exact and case-sensitive, so any other string, the empty one included, belongs to
 * neither group.
 */
#include "features/lists/common/system_contexts.h"

#include <array>
#include <utility>

namespace SystemContexts {

namespace {
// Views, so that a comparison knows each name's length without measuring it.
constexpr std::array<std::pair<QStringView, quint32>, 10> colors { {
    { u"aqua", 0xFF00E5FF },
    { u"blue", 0xFF448AFF },
    { u"brown", 0xFF8A5645 },
    { u"deep_purple", 0xFF7C4DFF },
    { u"gold", 0xFFFFEA00 },
    { u"grey", 0xFF9E9E9E },
    { u"light_green", 0xFF76FF03 },
    { u"orange", 0xFFFF9100 },
    { u"purple", 0xFFE040FB },
    { u"red", 0xFFFF1744 },
} };
} // namespace

std::optional<quint32> colorOf(const QString &uuid)
{
    // The alpha byte comes first: "aqua" gives 0xFF00E5FF, which is opaque.
    for (const auto &[name, color] : colors) {
        if (uuid == name)
            return color;
    }
    return std::nullopt;
}

bool isColorContext(const QString &uuid)
{
    return colorOf(uuid).has_value();
}

bool isPriorityContext(const QString &uuid)
{
    return uuid == u"priority1" || uuid == u"priority2" || uuid == u"priority3" || uuid == u"priority4";
}

} // namespace SystemContexts
