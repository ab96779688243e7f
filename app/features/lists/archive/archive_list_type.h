#pragma once

#include <QtCore/QString>

// The archive's filter; held in memory only. `category` stands for folders.
enum class ArchiveListType { all, task, project, category };

// "ArchiveListType.<value>".
QString toString(ArchiveListType type);
