/*
 * Builds the titled section that the container frames, for an icon given either as a font
 * character or as a drawn icon.
 */
#include "features/task_view/presentation/widgets/tvs_resource_section.h"

#include "core/presentation/widgets/task_card/task_view_section.h"

TvsResourceSection::TvsResourceSection(QString title, QChar icon, QWidget *content, QWidget *parent)
    : TaskSectionContainer(new TaskViewSection(icon, std::move(title), {}, content, 16, QMargins(), true),
                           parent)
{ }

namespace {

// The base constructor needs a finished section, so the drawn icon is set here, after construction
// with a null character in the icon's place.
TaskViewSection *drawnSection(QString title, DesktopIcons::Icon icon, QWidget *content)
{
    auto *section = new TaskViewSection(QChar(), std::move(title), {}, content, 16, QMargins(), true);
    section->setDrawnIcon(icon);
    return section;
}

} // namespace

TvsResourceSection::TvsResourceSection(QString title, DesktopIcons::Icon icon, QWidget *content,
                                       QWidget *parent)
    : TaskSectionContainer(drawnSection(std::move(title), icon, content), parent)
{ }
