#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

// The kind of an object picker: which tree it shows.
enum class SelectionType { context, folder, project, fileFolderFile, fileFolderMedia, fileFolderAudio };

// The object type whose objects a picker of `type` offers.
QVObjectType objectTypeOf(SelectionType type);
// The attachment-folder kind of an attachment picker; none for the others.
std::optional<QVFileFolderType> fileFolderTypeOf(SelectionType type);

// One row of an object picker, and the value the editors hold for a chosen context, folder or
// project. Rows are told apart by uuid only; the special uuids are below.
struct SelectionListItem
{
    // The row that stands for "no parent": a pick of a no-folder row hands one of these back.
    enum class Kind { object, noCategory };

    static inline const QString createItemUuid = QStringLiteral("create_item");
    static inline const QString noContextUuid = QStringLiteral("no_context");

    QString uuid;
    QChar icon;
    std::optional<QColor> color;
    std::optional<QString> svg; // a vector image shown instead of the glyph
    QString title;
    bool isSelectable = true;
    Kind kind = Kind::object;

    // Empty uuid and title, the no-category glyph, selectable.
    static SelectionListItem noCategory();
    bool isNoCategory() const { return kind == Kind::noCategory; }
};
