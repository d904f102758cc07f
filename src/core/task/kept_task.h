#pragma once
// A copy of the task record that is put back when the scope ends, however it
// ends: for computations that work on the task in place (property look-ups
// that cache generated variables, copies of reconciled results) and must
// leave it as they found it.

#include "core/task/task_model.h"

namespace voran {

class KeptTaskRecord {
public:
    KeptTaskRecord() : kept_(gTask) {}
    ~KeptTaskRecord() { gTask = kept_; }
    KeptTaskRecord(const KeptTaskRecord&) = delete;
    KeptTaskRecord& operator=(const KeptTaskRecord&) = delete;

private:
    TaskModel kept_;
};

}  // namespace voran
