#pragma once
// A memory of the last few answers of a function of unit texts that always
// gives the same answer for the same texts (the unit tables never change).
// The balances ask for the factors and texts of one or two units for every
// stream of every node; the answers met last are kept, the oldest making way.
// Not shared between threads: each keeps its own (thread_local).

#include <algorithm>
#include <array>
#include <utility>

namespace voran {

template <typename Key, typename Value, int N>
class RecentValues {
public:
    // The answer kept for a key that `matches`, or null.
    template <typename Matches>
    const Value* findIf(const Matches& matches) const
    {
        for (int i = 0; i < used_; ++i) {
            if (matches(slots_[i].key))
                return &slots_[i].value;
        }
        return nullptr;
    }
    const Value* find(const Key& key) const
    {
        return findIf([&key](const Key& kept) { return kept == key; });
    }
    // Keeps the answer in place of the oldest one; returns it.
    const Value& remember(Key key, Value value)
    {
        Slot& slot = slots_[next_];
        slot.key = std::move(key);
        slot.value = std::move(value);
        next_ = (next_ + 1) % N;
        used_ = std::min(used_ + 1, N);
        return slot.value;
    }

private:
    struct Slot {
        Key key {};
        Value value {};
    };
    std::array<Slot, N> slots_ {};
    int next_ = 0;
    int used_ = 0;
};

}  // namespace voran
