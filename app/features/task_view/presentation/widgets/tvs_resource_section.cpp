#include "features/task_view/presentation/widgets/tvs_resource_section.h"

#include "core/presentation/widgets/task_card/task_view_section.h"

TvsResourceSection::TvsResourceSection(QString title, QChar icon, QWidget *content, QWidget *parent)
    : TaskSectionContainer(new TaskViewSection(icon, std::move(title), {}, content, 16, QMargins(), true),
                           parent)
{ }
