#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/animated_tree_view/tree_node.h"

#include <QtCore/QChar>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <memory>
#include <optional>

// One row of a side-bar tree: an object (folder, project, context or file folder) or one of the
// fixed rows ("no_context", the three attachment categories). Rows compare by value, so a rebuilt
// tree updates only the rows whose values changed.
struct TreeItemData
{
    QString uuid;
    QChar icon;
    // The glyph's colour; the row's text colour when absent.
    std::optional<QColor> color;
    // A vector image drawn in place of the glyph.
    std::optional<QString> assetPath;
    QString title;
    // Absent for the fixed rows.
    std::optional<bool> isFavorite;
    QVObjectType objectType = QVObjectType::folder;
    std::optional<QVFileFolderType> fileFolderType;

    friend bool operator==(const TreeItemData &, const TreeItemData &) = default;
};

using TreeItemNode = IndexedTreeNode<TreeItemData>;
using TreeItemNodePtr = std::shared_ptr<TreeItemNode>;
// uuid -> node of every object placed in a build (also of the hidden ones).
using TreeNodeMap = QHash<QString, TreeItemNodePtr>;

// A built tree: a new one for every completed build.
struct TreeData
{
    TreeItemNodePtr root;
};

// A built tree with its nodes by uuid.
struct BuiltTree
{
    TreeItemNodePtr root;
    TreeNodeMap nodes;
};

enum class NavigationTreeType { project = 0, context = 1, fileFolder = 2 };

// The fixed keys of the trees.
namespace TreeKeys {
inline constexpr char16_t noContext[] = u"no_context";
inline constexpr char16_t mediaRoot[] = u"media_root";
inline constexpr char16_t audioRoot[] = u"audio_root";
inline constexpr char16_t fileRoot[] = u"file_root";
inline constexpr char16_t oneStepActions[] = u"1_step_actions";
inline constexpr char16_t inbox[] = u"vorn_box";
inline constexpr char16_t priority[] = u"priority";
inline constexpr char16_t color[] = u"color";
inline constexpr char16_t rootFolders[] = u"root_folders";
inline constexpr char16_t rootContexts[] = u"root_contexts";

// Whether `uuid` is one of the three attachment categories.
bool isCategory(const QString &uuid);
// A category key stands for "no folder" wherever a parent is stored.
std::optional<QString> storedParent(const std::optional<QString> &uuid);
} // namespace TreeKeys
