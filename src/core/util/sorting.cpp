#include "core/util/sorting.h"

#include <algorithm>
#include <vector>

namespace voran {

void QuickSortStrings(int low, int high, QStringList& texts)
{
    low = std::max(low, 0);
    high = std::min(high, int(texts.size()) - 1);
    if (low >= high)
        return;
    std::sort(texts.begin() + low, texts.begin() + high + 1,
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
}

QList<int> SortIndex(int start, const QStringList& texts)
{
    const int upper = int(texts.size()) - 1;
    QList<int> order(texts.size(), 0);
    start = std::max(start, 0);
    if (start > upper)
        return order;
    QStringList work = texts;
    QuickSortStrings(start, upper, work);
    // Each sorted text takes the next unused original position of its
    // case-folded text, in the original order. The positions are grouped by
    // case-folded text once (a stable sort keeps each group in the original
    // order), so that a long list costs no more than its sort.
    const int n = upper - start + 1;
    std::vector<QString> folded(static_cast<std::size_t>(n));
    std::vector<int> positions(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        folded[static_cast<std::size_t>(i)] = texts.at(start + i).toUpper();
        positions[static_cast<std::size_t>(i)] = i;
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [&folded](int a, int b) { return folded[std::size_t(a)] < folded[std::size_t(b)]; });
    std::vector<QString> groupKeys;
    std::vector<int> next;  // per group: the index into positions of its next unused position
    for (int i = 0; i < n; ++i) {
        const QString& key = folded[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])];
        if (groupKeys.empty() || groupKeys.back() != key) {
            groupKeys.push_back(key);
            next.push_back(i);
        }
    }
    for (int i = start; i <= upper; ++i) {
        const QString key = work.at(i).toUpper();
        const auto group = std::lower_bound(groupKeys.begin(), groupKeys.end(), key);
        int& unused = next[static_cast<std::size_t>(group - groupKeys.begin())];
        order[i] = start + positions[static_cast<std::size_t>(unused++)];
    }
    return order;
}

void SortStrings(int start, QStringList& texts)
{
    const int upper = int(texts.size()) - 1;
    start = std::clamp(start, 0, std::max(upper, 0));
    const QList<int> order = SortIndex(start, texts);
    QStringList result;
    for (int i = start; i <= upper; ++i)
        result.append(texts.at(order.at(i)));
    texts = result;
}

namespace {

template <typename List, typename Value>
int binarySearch(int low, int high, const List& sorted, const Value& value)
{
    if (low < 0 || high >= sorted.size() || low > high)
        return -1;
    if (sorted.at(high) < value)
        return -(high + 1);
    if (value < sorted.at(low))
        return -1;
    if (value == sorted.at(low))
        return low;
    if (value == sorted.at(high))
        return high;
    do {
        const int mid = (low + high) / 2;
        if (value < sorted.at(mid))
            high = mid;
        else if (value == sorted.at(mid))
            return mid;
        else
            low = mid;
    } while (high != low + 1);
    return -high;
}

}  // namespace

int BinarySearchIntegers(int low, int high, const QList<qint16>& sorted, int value)
{
    return binarySearch(low, high, sorted, value);
}

int BinarySearchIntegers(int low, int high, const QList<int>& sorted, int value)
{
    return binarySearch(low, high, sorted, value);
}

int BinarySearchStrings(int low, int high, const QStringList& sorted, const QString& text)
{
    return binarySearch(low, high, sorted, text);
}

}  // namespace voran
