#pragma once

#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>

class AppBloc;
class DataChangeNotifier;
class TransactionRunner;
class TrashBinReads;

// What the trash works with; the shell fills it from the program's services.
struct TrashBinDependencies
{
    Required<TrashBinReads> reads;
    Required<TransactionRunner> transactions;
    // The program's hub of data changes, where restores are announced.
    Required<DataChangeNotifier> changes;
    // What the rows are built from.
    ListRowDependencies rows;
    // The heading of a day: the device's long date pattern in the app language.
    std::function<QString(const QDateTime &)> dayTitle;
    // The application's state holder once it is made: its synchronisations and logouts reload the
    // trash; without it the trash reloads only on its own changes.
    std::function<AppBloc *()> appBloc;
};
