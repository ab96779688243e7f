#pragma once

#include "core/presentation/bloc/bloc.h"
#include "core/presentation/icons/icon_helper.h"

#include <QtCore/QList>

#include <variant>

struct IconSelectionState
{
    QList<ProjectIconItem> items;
};

// Fills the items with the whole project icon table, in table order.
struct IconSelectionRequestData
{ };

using IconSelectionEvent = std::variant<IconSelectionRequestData>;

// The state holder of the project icon picker; it keeps no selection of its own.
class IconSelectionBloc : public Bloc<IconSelectionEvent, IconSelectionState>
{
    Q_OBJECT

public:
    explicit IconSelectionBloc(QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(IconSelectionEvent event) override;
};
