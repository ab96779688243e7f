/*
 * Builds the folder editor from its state holder and its body, and settles the order in which they
 * go. The body is deleted first, then the holder is released and ends itself once no save needs
 * it.
 */
#include "features/edit/folder/edit_folder_screen.h"

#include "features/edit/folder/edit_folder_body.h"

#include <QtWidgets/QBoxLayout>

EditFolderScreen::EditFolderScreen(ObjectEditorDependencies services, std::optional<QVFolder> folder,
                                   std::optional<QVFolder> parentFolder, bool isFavorite,
                                   EditFolderBloc::OnSaved onSaved, bool showMemo, QWidget *parent)
    : QWidget(parent)
{
    // Copied before `services` is moved into the holder.
    ObjectSelectionDialog picker = services.pickObject;
    // Created without a QObject parent, so that deleting the screen does not cut off a running
    // save.
    m_bloc = new EditFolderBloc(std::move(services), std::move(folder), std::move(parentFolder), isFavorite,
                                std::move(onSaved), showMemo);
    m_body = new EditFolderBody(m_bloc, std::move(picker));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
}

EditFolderScreen::~EditFolderScreen()
{
    // The body may still raise the silent save while it goes; the holder is handed over after it.
    delete m_body;
    if (m_bloc)
        m_bloc->release();
}
