/*
 * Stacks a caption over a bordered box and lays the given children out in one column inside that
 * box, all in the constructor.
 */
#include "features/shared/edit/titled_container.h"

#include "features/shared/edit/border_container.h"
#include "features/shared/edit/edit_header.h"

#include <QtWidgets/QBoxLayout>

TitledContainer::TitledContainer(const QString &caption, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
    , m_header(new EditHeader(caption))
{
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    for (QWidget *child : children)
        contentLayout->addWidget(child);
    m_box = new BorderContainer(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_box);
    // Maximum makes the size hint the upper limit of the height, so spare room in the surrounding
    // layout does not stretch the box.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
