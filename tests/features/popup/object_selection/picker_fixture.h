/*
 * Gives the picker tests short ways to make folders and to reduce a selection tree to lists of
 * strings, so that an expected tree can be written as a literal. The writing helpers save one
 * object at a time and return it as saved; the reading helpers are static and walk nodes from a
 * root handed in, whose own row they leave out.
 */
#pragma once

#include "core/domain/model/qv_file_folder.h"
#include "features/popup/object_selection/selection_data_helper_mixin.h"
#include "support/commands_fixture.h"

// The pickers over a fresh database (its built-in projects, folders and contexts included).
class PickerTest : public CommandsTest
{
protected:
    // The uuids of the node's children, the random keys of fixed rows shown by their title.
    static QStringList childUuids(const NodePtr &node)
    {
        QStringList uuids;
        for (const NodePtr &child : node->childrenAsList()) {
            const auto *typed = dynamic_cast<const SelectionNode *>(child.get());
            const SelectionListItem item = typed->data().value();
            // Of the fixed rows, the create row turns into "+" and one with an empty uuid into
            // "-", as in { "+", "-", "a" }; one with a uuid of its own, such as no_context, keeps
            // it.
            uuids.append(item.uuid == SelectionListItem::createItemUuid ? QStringLiteral("+")
                             : item.uuid.isEmpty()                      ? QStringLiteral("-")
                                                                        : item.uuid);
        }
        return uuids;
    }
    static QStringList itemUuids(const QList<SelectionListItem> &items)
    {
        QStringList uuids;
        for (const SelectionListItem &item : items)
            uuids.append(item.uuid);
        return uuids;
    }
    // Every object uuid anywhere in the tree.
    static QStringList allUuids(const NodePtr &node)
    {
        QStringList uuids;
        for (const NodePtr &child : node->childrenAsList()) {
            // Taken from the key, not from the item, with a parent always listed before its
            // descendants.
            uuids.append(child->key());
            uuids.append(allUuids(child));
        }
        return uuids;
    }
    QVFolder titled(const QString &uuid, const QString &title, std::optional<QString> parent = std::nullopt)
    {
        QVFolder value = object<QVFolder>(uuid);
        value.title = title;
        value.parentUuid = parent;
        return save(value);
    }
    QVFileFolder fileFolder(const QString &uuid, QVFileFolderType type, std::optional<QString> parent = {})
    {
        QVFileFolder value = object<QVFileFolder>(uuid);
        value.type = type;
        value.parentUuid = parent;
        return save(value);
    }
};
