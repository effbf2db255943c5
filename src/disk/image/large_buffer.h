#pragma once
// Room for a whole disk image (up to 16 MB) in a vector, backed by huge pages where the system
// offers them: a fresh buffer is otherwise filled one 4 KB page fault at a time, which on a
// virtual machine costs more than everything else a write of a large image does.
//
// ZeroBytes is a byte vector whose fresh room is zero without being written: a large block
// comes straight from the system (mmap), whose pages read as zero and cost nothing until
// written, so a blank 16 MB disk costs only the sectors that are put on it.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace korvel::disk::inline image {

// Reserves `bytes` in the empty vector `v` and asks for huge pages for that room before it is
// touched; only a hint (nothing changes where the system has none).
void reserveLarge(std::vector<uint8_t>& v, std::size_t bytes);

// `bytes` of zeros (from the system, not written); nullptr when there is no memory.
void* allocateZeroed(std::size_t bytes);
// Gives back what allocateZeroed(bytes) gave.
void releaseZeroed(void* p, std::size_t bytes);

// Hands out zeroed memory, and leaves an element made without a value as it is: resize(n) of a
// fresh vector then writes nothing. A vector that shrank and grows again must be given a value
// (resize(n, 0)), as the room it takes back still holds its old bytes.
template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* p = allocateZeroed(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept { releaseZeroed(p, n * sizeof(T)); }

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;
using ZeroBytes = ZeroedVector<uint8_t>;

}  // namespace korvel::disk::inline image
