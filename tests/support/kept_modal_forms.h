#pragma once
// Keeps the registered modal forms while it lives: forms registered or
// replaced meanwhile are put back as they were when it ends, so a test that
// registers forms leaves none behind for the tests after it.

#include "core/messages/form_registry.h"

#include <QString>

#include <map>

namespace voran::test {

class KeptModalForms {
public:
    KeptModalForms()
    {
        for (const QString& name : registeredModalForms())
            if (const ModalFormOpener* opener = findModalForm(name))
                kept_[name] = *opener;
    }
    ~KeptModalForms()
    {
        for (const QString& name : registeredModalForms()) {
            const auto kept = kept_.find(name);
            registerModalForm(name, kept != kept_.end() ? kept->second : ModalFormOpener {});
        }
    }
    KeptModalForms(const KeptModalForms&) = delete;
    KeptModalForms& operator=(const KeptModalForms&) = delete;

private:
    std::map<QString, ModalFormOpener> kept_;
};

}  // namespace voran::test
