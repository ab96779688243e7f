#pragma once

#include <memory>

class ListObjectActions;
class SearchReads;

// What the search works with; the shell fills it from its registrations.
struct SearchServices
{
    std::shared_ptr<SearchReads> reads;
    // The row actions (delete, completion, favourite, skip); none leaves the rows without them.
    std::shared_ptr<ListObjectActions> actions;
};
