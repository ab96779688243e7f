#pragma once

#include <QtCore/QString>

class QWidget;

// Opens the project picker under `anchor` as a direct editor of the task: choosing a project moves
// the task there at once and closes the picker. `projectUuid` is the task's project (empty without).
void moveToAnotherProject(QWidget *anchor, const QString &taskUuid, const QString &projectUuid);
