/*
 * Tells whether an attachment counts as chosen by matching record row ids across the carried,
 * picked and un-picked lists.
 */
#include "features/file_selection/file_selection_state.h"

bool FileSelectionState::sameAttachment(const ResourceFileContainer &a, const ResourceFileContainer &b)
{
    // Without the check on the id, two records that both lack one would compare equal.
    return a.resource && b.resource && a.resource->internalId &&
        a.resource->internalId == b.resource->internalId;
}

bool FileSelectionState::contains(const QList<ResourceFileContainer> &files,
                                  const ResourceFileContainer &file)
{
    return std::any_of(files.cbegin(), files.cend(),
                       [&file](const ResourceFileContainer &other) { return sameAttachment(other, file); });
}

bool FileSelectionState::isSelected(const ResourceFileContainer &file) const
{
    return (contains(initialFiles, file) || contains(attachedFiles, file)) && !contains(detachedFiles, file);
}
