/*
 * Maps each favourites filter to a fixed text. The switch has no default, so a compiler can warn
 * about an enumerator left out; a value outside the enumeration gives a null string.
 */
#include "features/lists/common/favorite_list_type.h"

QString toString(FavoriteListType type)
{
    switch (type) {
    case FavoriteListType::all:
        return QStringLiteral("FavoriteListType.all");
    case FavoriteListType::task:
        return QStringLiteral("FavoriteListType.task");
    case FavoriteListType::project:
        return QStringLiteral("FavoriteListType.project");
    case FavoriteListType::context:
        return QStringLiteral("FavoriteListType.context");
    case FavoriteListType::category:
        return QStringLiteral("FavoriteListType.category");
    }
    return {};
}
