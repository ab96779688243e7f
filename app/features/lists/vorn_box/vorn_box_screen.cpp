/*
 * Puts the inbox together on first show: state holder, panel, body, then the first data request.
 * The holder has no parent widget, so the destructor disposes of it.
 */
#include "features/lists/vorn_box/vorn_box_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "features/lists/common/rounded_list_panel.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"
#include "features/lists/vorn_box/vorn_box_body.h"

#include <QtWidgets/QHBoxLayout>

VornBoxScreen::VornBoxScreen(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QWidget *parent)
    : QWidget(parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

VornBoxScreen::~VornBoxScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

void VornBoxScreen::ensureBuilt()
{
    // A living holder marks the screen as built, so later shows add no second panel or layout.
    if (m_bloc)
        return;
    m_bloc = new VornBoxBloc(m_deps, m_actions);
    auto *panel = new RoundedListPanel(this);
    m_body = new VornBoxBody(m_bloc, m_deps.currentAppBloc(), panel);
    panel->contentLayout()->addWidget(m_body);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Requested last, when the body already listens for the result.
    m_bloc->add(VornBoxRequestDataEvent {});
}

VornBoxBloc *VornBoxScreen::bloc() const
{
    return m_bloc;
}

void VornBoxScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}
