/*
 * Joins the state holder and the form of the context editor in one widget and fixes the order of
 * their end: the form is deleted first, then the holder is released.
 */
#include "features/edit/context/edit_context_screen.h"

#include "features/edit/context/edit_context_body.h"

#include <QtWidgets/QBoxLayout>

EditContextScreen::EditContextScreen(ObjectEditorDependencies services, std::optional<QVContext> context,
                                     std::optional<QVContext> parentContext, bool isFavorite,
                                     EditContextBloc::OnSaved onSaved, bool showMemo, QWidget *parent)
    : QWidget(parent)
{
    // Copied before services is moved into the holder by the next statement; after that move its
    // picker could be empty.
    ObjectSelectionDialog picker = services.pickObject;
    m_bloc = new EditContextBloc(std::move(services), std::move(context), std::move(parentContext),
                                 isFavorite, std::move(onSaved), showMemo);
    m_body = new EditContextBody(m_bloc, std::move(picker));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
}

EditContextScreen::~EditContextScreen()
{
    // The body may still raise the silent save while it goes; the holder is handed over after it.
    delete m_body;
    if (m_bloc)
        m_bloc->release();
}
