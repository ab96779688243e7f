/*
 * Translates picker kinds into object and file-folder types and builds the row for no parent. The
 * three file-folder pickers share one object type, so the folder kind is needed to tell them
 * apart.
 */
#include "features/shared/popup/selection_list_item.h"

QVObjectType objectTypeOf(SelectionType type)
{
    switch (type) {
    case SelectionType::context:
        return QVObjectType::context;
    case SelectionType::folder:
        return QVObjectType::folder;
    case SelectionType::project:
        return QVObjectType::project;
    case SelectionType::fileFolderFile:
    case SelectionType::fileFolderMedia:
    case SelectionType::fileFolderAudio:
        break;
    }
    return QVObjectType::fileFolder;
}

std::optional<QVFileFolderType> fileFolderTypeOf(SelectionType type)
{
    switch (type) {
    case SelectionType::fileFolderFile:
        return QVFileFolderType::file;
    case SelectionType::fileFolderMedia:
        return QVFileFolderType::media;
    case SelectionType::fileFolderAudio:
        return QVFileFolderType::audio;
    // Context, folder and project pickers have no file-folder kind.
    default:
        return std::nullopt;
    }
}

SelectionListItem SelectionListItem::noCategory()
{
    SelectionListItem item;
    item.icon = QChar(0xE84B);
    // The kind is what marks this row, since its uuid stays empty.
    item.kind = Kind::noCategory;
    return item;
}
