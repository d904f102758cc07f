#pragma once
// Helpers of the import and export definition listings: the scope the
// listings read from gEdit.Mode, set for the time of one listing, and the
// names of a task list by index.

#include "core/messages/messages.h"
#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The listings read their scope from gEdit.Mode; the dialogs' callers name
// it in gEdit.Kind and may leave their own mode in gEdit.Mode, which comes
// back when the scope ends.
class ScopeOfListing {
public:
    explicit ScopeOfListing(int mode) : kept_(gEdit.Mode) { gEdit.Mode = mode; }
    ~ScopeOfListing() { gEdit.Mode = kept_; }
    ScopeOfListing(const ScopeOfListing&) = delete;
    ScopeOfListing& operator=(const ScopeOfListing&) = delete;

private:
    int kept_;
};

// Names of a task list from index 1, index 0 empty.
inline QStringList ListNamesFromOne(const QList<QString>& names, int count)
{
    QStringList out {QString()};
    for (int i = 1; i <= count; ++i)
        out.append(ValueAt(names, i));
    return out;
}

}  // namespace voran
