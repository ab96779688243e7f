#pragma once

#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/widgets/task_card/task_section_container.h"

// The frame of the card's attachment sections: a bordered box holding a titled section with
// full-width content, no content inset and 16 below.
class TvsResourceSection : public TaskSectionContainer
{
    Q_OBJECT

public:
    TvsResourceSection(QString title, QChar icon, QWidget *content, QWidget *parent = nullptr);
    TvsResourceSection(QString title, DesktopIcons::Icon icon, QWidget *content, QWidget *parent = nullptr);
};
