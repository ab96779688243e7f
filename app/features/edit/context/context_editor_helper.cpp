/*
 * Turns stored context uuids into list entries for the editors and back again. Loading asks the
 * repository for the whole set in one query and then puts the result into the order of the uuids
 * by way of a hash; the way back just reads the uuids off the entries.
 */
#include "features/edit/context/context_editor_helper.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/icons/icon_helper.h"

#include <QtCore/QHash>

ContextEditorHelper::ContextEditorHelper(std::shared_ptr<TransactionRunner> transactions)
    : m_transactions(std::move(transactions))
{ }

QCoro::Task<QList<SelectionListItem>> ContextEditorHelper::toContextItemList(QStringList uuids) const
{
    QList<SelectionListItem> items;
    if (uuids.isEmpty())
        co_return items;
    // The local copy keeps the runner alive while the coroutine is suspended, even if the helper
    // is destroyed meanwhile. An empty list has already returned, so it needs no runner.
    const std::shared_ptr<TransactionRunner> transactions = m_transactions;
    const QList<QVContext> contexts =
        co_await transactions->repositories().contexts().getContextsByUuids(uuids);
    // The hash points into contexts, which must therefore stay unchanged until the loop below is
    // done.
    QHash<QString, const QVContext *> byUuid;
    for (const QVContext &context : contexts)
        byUuid.insert(context.uuid, &context);
    for (const QString &uuid : std::as_const(uuids)) {
        // For the uuids b, a, b with both stored, the result is b, a: the second b finds its hash
        // entry already taken and gets a null pointer, just as a missing context does.
        const QVContext *context = byUuid.take(uuid); // a repeated uuid gives one entry
        if (!context)
            continue;
        SelectionListItem item;
        item.uuid = uuid;
        item.icon = IconHelper::contextIconBy(uuid);
        item.title = context->title;
        item.isSelectable = true;
        items.append(item);
    }
    co_return items;
}

QStringList ContextEditorHelper::toContextUuids(const QList<SelectionListItem> &items)
{
    QStringList uuids;
    uuids.reserve(items.size());
    for (const SelectionListItem &item : items)
        uuids.append(item.uuid);
    return uuids;
}
