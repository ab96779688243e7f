/*
 * Creates the expansion flag on first access, so nodes never asked for it hold no notifier.
 */
#include "core/presentation/animated_tree_view/tree_node.h"

ITreeNode::~ITreeNode() = default;

ValueNotifier<bool> &ITreeNode::expansionNotifier()
{
    if (!m_expansion)
        m_expansion = std::make_unique<ValueNotifier<bool>>(false);
    return *m_expansion;
}
