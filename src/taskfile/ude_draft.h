#pragma once
// The hand-over record between the user-equation editor and the dialogs that
// generate equation texts (the equation wizards, the property dialogs, the
// several-instruments dialog), with the context the editor sets for the
// wizards. Each field has three elements, one per generated equation.

#include <QString>

#include <array>

namespace voran {

struct UdeDraft {
    // The generated equation's name; element 0 also carries a request code
    // into the property dialogs.
    std::array<QString, 3> Name;
    std::array<QString, 3> Description;
    // The equation of that name that is to be overwritten; 0 a new one.
    std::array<int, 3> ExistingIndex {0, 0, 0};
    // The wizards return stored form; the property and several-instruments
    // dialogs return display form.
    std::array<QString, 3> Code;
    // The suffix after "&" of a grouped name; the wizards empty it.
    std::array<QString, 3> NameSuffix;

    bool operator==(const UdeDraft&) const = default;
};

extern UdeDraft gUdeDraft;
// What gUdeDraft held before a wizard ran; put back afterwards.
extern UdeDraft gUdeDraftSaved;

// The node picked for the turbine and Stodola wizards and the heat node that
// stands at it (0 none).
extern QString gWizardNodeName;
extern int gWizardHeatNode;
// The heat stream picked for the heat-transfer coefficient wizard and its
// position in the task's streams.
extern QString gWizardStreamName;
extern int gWizardStream;

}  // namespace voran
