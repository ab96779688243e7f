/*
 * Hands out memory from one block, mapped up front on Linux. Elsewhere, or when mapping fails,
 * m_begin stays null: allocate then returns null and owns is false for every pointer.
 */
#include "features/popup/object_selection/selection_node_arena.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

SelectionNodeArena::SelectionNodeArena(std::size_t bytes)
{
#if defined(__linux__)
    void *block =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block != MAP_FAILED) {
        m_begin = static_cast<char *>(block);
        m_size = bytes;
    }
#else
    (void)bytes;
#endif
}

SelectionNodeArena::~SelectionNodeArena()
{
#if defined(__linux__)
    if (m_begin)
        munmap(m_begin, m_size);
#endif
}

void *SelectionNodeArena::allocate(std::size_t bytes, std::size_t alignment)
{
    // Rounds up to the alignment: with 20 bytes used and an alignment of 16, start becomes 32.
    const std::size_t start = (m_used + alignment - 1) / alignment * alignment;
    // Subtracting once start is known to fit avoids the wraparound that start + bytes could have.
    if (!m_begin || start > m_size || bytes > m_size - start)
        return nullptr;
    m_used = start + bytes;
    return m_begin + start;
}

bool SelectionNodeArena::owns(const void *pointer) const
{
    const char *at = static_cast<const char *>(pointer);
    return m_begin && at >= m_begin && at < m_begin + m_size;
}
