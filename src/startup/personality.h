#pragma once
// The three applications of the one executable, chosen by the name it is
// started under.

#include <QString>

namespace voran {

// Personality words.
inline const QString kPersonalityMain = QStringLiteral("VORAN");
inline const QString kPersonalityWhatIf = QStringLiteral("QIR");
inline const QString kPersonalityErrorManagement = QStringLiteral("TALVER");

// The personality of an executable name (without folder and extension),
// compared without regard to case: "VORAN" when the name contains VORAN
// (tested first), "QIR" when it contains QIR, "TALVER" when it contains
// TALVER; otherwise the upper-cased name itself, after a beep, which the
// program treats as the main program.
QString PersonalityOfName(const QString& executableName);

// The personality of the running program (PersonalityOfName of
// ExecutableName()).
QString GetProgramPersonality();

}  // namespace voran
