#pragma once

// Which kind of object the search lists; the filter bar's buttons stand for these in this order.
enum class SearchFilter { all, folders, contexts, projects, tasks };
