#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class TransactionRunner;

// The conversion between the stored context uuids of a task or project and the editors' list of
// context entries.
class ContextEditorHelper
{
public:
    explicit ContextEditorHelper(std::shared_ptr<TransactionRunner> transactions);

    // One entry per active stored context of the uuids, in the order of the uuids (so opening and
    // saving an object never reorders its contexts); missing and inactive contexts give none.
    QCoro::Task<QList<SelectionListItem>> toContextItemList(QStringList uuids) const;
    // The uuids of the entries, in order.
    static QStringList toContextUuids(const QList<SelectionListItem> &items);

private:
    std::shared_ptr<TransactionRunner> m_transactions;
};
