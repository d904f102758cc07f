#pragma once
// Many short arrays that grow one element at a time (the rows of the
// elimination, the rows listed under each column) held in one contiguous
// block instead of a heap block each, so that arrays used together share
// cache lines and pages. Every array has a slot in the block; an array that
// outgrows its slot moves to a slot twice as large at the end of the used
// part, and when the block is full every array is copied, in the order of
// the arrays, into a block twice the size of the slots in use, which drops
// the holes left by moved arrays. The block is kept over resets, so that an
// elimination like the last one allocates nothing.
//
// A growing array may move every array: pointers into the block hold until
// the next growth only. T is copied as plain data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace voran::engine {

template <class T>
class SegmentStore {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // `count` empty arrays, with room for `capacity` elements laid out
    // before the block must grow.
    void reset(std::size_t count, std::size_t capacity = 0)
    {
        slots_.assign(count, Slot{});
        end_ = 0;
        if (block_.size() < capacity)
            block_.resize(capacity);
    }

    // `sizes.size()` empty arrays laid out in order, each with room for its
    // size and `slack` more.
    void reset(const std::vector<int>& sizes, std::size_t slack)
    {
        // The slots laid out one after the other in one pass, as large as
        // a growth to the same room would make them.
        slots_.resize(sizes.size());
        std::size_t at = 0;
        for (std::size_t a = 0; a < sizes.size(); ++a) {
            const std::size_t capacity = slotCapacity(static_cast<std::size_t>(sizes[a]) + slack, 0);
            slots_[a] = Slot{at, 0, static_cast<std::uint32_t>(capacity)};
            at += capacity;
        }
        end_ = at;
        if (block_.size() < 2 * at)
            block_.resize(2 * at);
    }

    std::size_t count() const { return slots_.size(); }
    std::size_t size(std::size_t a) const { return slots_[a].size; }
    T* data(std::size_t a) { return block_.data() + slots_[a].begin; }
    const T* data(std::size_t a) const { return block_.data() + slots_[a].begin; }
    std::span<const T> operator[](std::size_t a) const { return {data(a), size(a)}; }

    // Gives array `a` room for `n` elements without moving it again.
    void reserve(std::size_t a, std::size_t n)
    {
        if (slots_[a].capacity < n)
            grow(a, n);
    }
    void push_back(std::size_t a, const T& value)
    {
        if (slots_[a].size == slots_[a].capacity)
            grow(a, static_cast<std::size_t>(slots_[a].size) + 1);
        Slot& s = slots_[a];
        block_[s.begin + s.size++] = value;
    }
    // Shortens array `a` to its first `n` elements.
    void truncate(std::size_t a, std::size_t n) { slots_[a].size = static_cast<std::uint32_t>(n); }
    void clear(std::size_t a) { slots_[a].size = 0; }
    // Array `a` becomes a copy of `n` elements from `first`, which must lie
    // outside the block.
    void assign(std::size_t a, const T* first, std::size_t n)
    {
        reserve(a, n);
        std::copy_n(first, n, data(a));
        slots_[a].size = static_cast<std::uint32_t>(n);
    }

private:
    struct Slot {
        std::size_t begin = 0;
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;
    };

    // The room of a slot that must hold `need` elements and had `capacity`.
    static std::size_t slotCapacity(std::size_t need, std::size_t capacity)
    {
        return std::max<std::size_t>({need, 2 * capacity, 4});
    }

    void grow(std::size_t a, std::size_t need)
    {
        Slot& s = slots_[a];
        const std::size_t capacity = slotCapacity(need, s.capacity);
        if (s.begin + s.capacity == end_ && s.begin + capacity <= block_.size()) {
            // The last slot of the used part grows in place.
            end_ = s.begin + capacity;
            s.capacity = static_cast<std::uint32_t>(capacity);
            return;
        }
        if (end_ + capacity > block_.size()) {
            repack(a, capacity);
            return;
        }
        std::copy_n(block_.data() + s.begin, s.size, block_.data() + end_);
        s.begin = end_;
        s.capacity = static_cast<std::uint32_t>(capacity);
        end_ += capacity;
    }

    // Copies every array into a new block in the order of the arrays, array
    // `a` with a slot of `capacity`.
    void repack(std::size_t a, std::size_t capacity)
    {
        std::size_t used = capacity;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (i != a)
                used += slots_[i].capacity;
        if (spare_.size() < 2 * used)
            spare_.resize(2 * used);
        std::size_t at = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            std::copy_n(block_.data() + s.begin, s.size, spare_.data() + at);
            s.begin = at;
            if (i == a)
                s.capacity = static_cast<std::uint32_t>(capacity);
            at += s.capacity;
        }
        block_.swap(spare_);
        end_ = at;
    }

    std::vector<Slot> slots_;
    std::vector<T> block_;
    // The block before the last repacking, kept as the target of the next.
    std::vector<T> spare_;
    // Elements of the block up to end_ belong to slots or to holes.
    std::size_t end_ = 0;
};

}  // namespace voran::engine
