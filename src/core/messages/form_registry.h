#pragma once
// Modal forms by name. Each window library registers an opener for every form
// it builds (usually from one registerXxxForms() function that the program's
// start-up calls); the window message service opens a form by looking it up
// here. The caller's request record carries the form's answer, so an opener
// only has to show the form modally and return when it is closed.

#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>

namespace voran {

using ModalFormOpener = std::function<void()>;

// Registers (or replaces) the opener of a form; names compare without regard
// to case. The registry keeps the source file of the registration.
void registerModalForm(const QString& formName, ModalFormOpener opener,
                       std::source_location where = std::source_location::current());
// The opener of a form, or nullptr when no window library registered it.
const ModalFormOpener* findModalForm(const QString& formName);
// Every registered form name, sorted (for diagnostics and tests).
QStringList registeredModalForms();
// The source file that registered a form, from its folder below src/ on
// ("ui/editors/editor_forms.cpp"); empty when none did.
QString registeredFormFile(const QString& formName);

}  // namespace voran
