#pragma once
// Puts the task's component list back when a property method that rewrites
// it for the moment of a call (mixture expansion, a substituted pure
// component) ends, whatever the outcome.

#include "core/task/task.h"

namespace voran {

class ComponentListGuard {
public:
    ComponentListGuard() : saved_(gTask.Components) {}
    ~ComponentListGuard() { restore(); }
    // Puts the list back now; the guard puts it back again when it ends.
    void restore() { gTask.Components = saved_; }
    ComponentListGuard(const ComponentListGuard&) = delete;
    ComponentListGuard& operator=(const ComponentListGuard&) = delete;

private:
    ComponentList saved_;
};

}  // namespace voran
