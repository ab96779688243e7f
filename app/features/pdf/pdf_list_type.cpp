/*
 * Translates between list types, their names and the file names of their documents. `nameOf` is
 * the one source of names: `fromRouteName` searches by it, so renaming a type also changes the
 * route text that is accepted. An unmatched name ends as the project list, while a daily plan
 * argument that is not a date throws.
 */
#include "features/pdf/pdf_list_type.h"

#include "core/common/qv_exception.h"
#include "core/domain/util/date_time_string_formatter.h"

#include <array>

namespace {

// A type left out here cannot be found by `fromRouteName`, which would then answer `project` for
// that type's own name.
constexpr std::array<PdfListType, 6> allTypes { PdfListType::dailyPlan, PdfListType::vornBox,
                                                PdfListType::project,   PdfListType::context,
                                                PdfListType::favorites, PdfListType::timeTracker };

} // namespace

QString PdfListTypes::nameOf(PdfListType type)
{
    switch (type) {
    case PdfListType::dailyPlan:
        return QStringLiteral("dailyPlan");
    case PdfListType::vornBox:
        return QStringLiteral("vornBox");
    case PdfListType::project:
        return QStringLiteral("project");
    case PdfListType::context:
        return QStringLiteral("context");
    case PdfListType::favorites:
        return QStringLiteral("favorites");
    case PdfListType::timeTracker:
        return QStringLiteral("timeTracker");
    }
    // Reached only by a value outside the enum, since each of the six cases returns.
    return QStringLiteral("project");
}

PdfListType PdfListTypes::fromRouteName(const QString &name)
{
    const QString lower = name.toLower();
    for (PdfListType type : allTypes)
        if (nameOf(type).toLower() == lower)
            return type;
    return PdfListType::project;
}

QString PdfListTypes::fileName(PdfListType type, const QStringList &arguments, const QDateTime &now)
{
    switch (type) {
    case PdfListType::dailyPlan: {
        // `now` counts only when there is no argument at all; a first argument that does not parse
        // throws instead of falling back to it.
        QDateTime day = now;
        if (!arguments.isEmpty()) {
            const std::optional<QDateTime> parsed = DateTimeStringFormatter::fromIso8601(arguments.first());
            if (!parsed)
                throw QVException(QStringLiteral("Not a date: ") + arguments.first());
            day = *parsed;
        }
        return QStringLiteral("DailyPlan_") + DateTimeStringFormatter::toDateString(day) +
            QStringLiteral(".pdf");
    }
    case PdfListType::vornBox:
        return QStringLiteral("VornBox.pdf");
    case PdfListType::project:
        return QStringLiteral("Project.pdf");
    case PdfListType::context:
        return QStringLiteral("Context.pdf");
    case PdfListType::favorites:
        return QStringLiteral("Favorites.pdf");
    case PdfListType::timeTracker:
        return QStringLiteral("TimeTracker.pdf");
    }
    return QStringLiteral("Project.pdf");
}
