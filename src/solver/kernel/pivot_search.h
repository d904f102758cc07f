#pragma once
// Search structure of the elimination: the largest entry magnitude of every
// candidate row, kept in a max tree over row positions, so that the largest
// magnitude of the remaining rows and the first row that reaches a threshold
// are found in logarithmic time. Rows that are no candidates hold -1.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace voran::engine {

class PivotSearch {
public:
    // Uses `storage` as the tree (kept by the caller between calls).
    PivotSearch(std::vector<double>& storage, int positions);

    // Inline: the elimination calls it once for every row it reduces.
    void set(int position, double magnitude)
    {
        std::size_t i = static_cast<std::size_t>(leaves_ + position);
        tree_[i] = magnitude;
        for (i /= 2; i >= 1; i /= 2) {
            const double m = std::max(tree_[2 * i], tree_[2 * i + 1]);
            if (tree_[i] == m)
                break;
            tree_[i] = m;
        }
    }
    double at(int position) const { return tree_[static_cast<std::size_t>(leaves_ + position)]; }
    // Largest value over all positions.
    double largest() const { return tree_[1]; }
    // First position >= from whose value lies within `tolerance` of
    // `largest` (largest - value < tolerance), -1 when none.
    int firstNear(int from, double largest, double tolerance) const;

private:
    int descend(int node, int nodeLow, int nodeHigh, int from, double largest, double tolerance) const;

    std::vector<double>& tree_;
    int leaves_ = 1;
};

}  // namespace voran::engine
