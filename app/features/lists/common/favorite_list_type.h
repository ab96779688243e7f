#pragma once

#include <QtCore/QString>

// The favourites' filter; held in memory only. `category` stands for folders.
enum class FavoriteListType { all, task, project, context, category };

// "FavoriteListType.<value>".
QString toString(FavoriteListType type);
