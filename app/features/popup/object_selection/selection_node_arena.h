#pragma once

#include <cstddef>
#include <memory>

// Memory for the nodes of one large picker tree: one block whose pages are put in place when it is
// mapped, handed out in order, and given back as a whole when the last node made in it is gone.
// Made one by one, tens of thousands of nodes fault their fresh pages in one at a time, which took
// about half of the build of a tree of 20,000 projects.
class SelectionNodeArena
{
public:
    explicit SelectionNodeArena(std::size_t bytes);
    ~SelectionNodeArena();
    SelectionNodeArena(const SelectionNodeArena &) = delete;
    SelectionNodeArena &operator=(const SelectionNodeArena &) = delete;

    // Null when the block is used up (or could not be mapped). One thread at a time.
    void *allocate(std::size_t bytes, std::size_t alignment);
    // Any thread.
    bool owns(const void *pointer) const;

private:
    char *m_begin = nullptr;
    std::size_t m_size = 0;
    std::size_t m_used = 0;
};

// Allocates in an arena while it has room, else on the heap. Each node keeps the arena alive.
template<typename T> class SelectionNodeAllocator
{
public:
    using value_type = T;

    explicit SelectionNodeAllocator(std::shared_ptr<SelectionNodeArena> arena)
        : m_arena(std::move(arena))
    { }
    template<typename U>
    SelectionNodeAllocator(const SelectionNodeAllocator<U> &other)
        : m_arena(other.arena())
    { }

    T *allocate(std::size_t count)
    {
        if (void *memory = m_arena->allocate(count * sizeof(T), alignof(T)))
            return static_cast<T *>(memory);
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T *pointer, std::size_t count)
    {
        if (!m_arena->owns(pointer))
            std::allocator<T>().deallocate(pointer, count);
    }

    const std::shared_ptr<SelectionNodeArena> &arena() const { return m_arena; }
    template<typename U> bool operator==(const SelectionNodeAllocator<U> &other) const
    {
        return m_arena == other.arena();
    }

private:
    std::shared_ptr<SelectionNodeArena> m_arena;
};
