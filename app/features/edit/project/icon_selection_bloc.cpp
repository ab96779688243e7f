/*
 * Starts with an empty list, which the single request event replaces in one emit.
 */
#include "features/edit/project/icon_selection_bloc.h"

IconSelectionBloc::IconSelectionBloc(QObject *parent)
    : Bloc(IconSelectionState {}, parent)
{ }

QCoro::Task<> IconSelectionBloc::onEvent(IconSelectionEvent)
{
    emit(IconSelectionState { IconHelper::allProjectIcons() });
    co_return;
}
