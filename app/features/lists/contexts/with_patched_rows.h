#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <optional>
#include <utility>

// `current`, a state that holds a list's sections and rows, with the rows `changed` read again put
// in place by `patch(held, changed)`; nullopt when they were not read or the patch cannot place
// them, so that the list is read whole.
template<typename State, typename Changed, typename Patch>
std::optional<State> withPatchedRows(State current, const std::optional<Changed> &changed, const Patch &patch)
{
    if (!changed)
        return std::nullopt;
    std::optional<ListInfo> patched = patch(ListInfo { current.sections, current.items }, *changed);
    if (!patched)
        return std::nullopt;
    current.sections = std::move(patched->sections);
    current.items = std::move(patched->items);
    return current;
}
