#pragma once

// The four branches of the navigation shell, by index in the route table.
namespace AppRoutes {
enum Branch { mainBranch = 0, projectsBranch = 1, contextsBranch = 2, filesBranch = 3 };
constexpr int branchCount = 4;
} // namespace AppRoutes
