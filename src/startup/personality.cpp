#include "startup/personality.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"

namespace voran {

QString PersonalityOfName(const QString& executableName)
{
    const QString name = executableName.toUpper();
    for (const QString& word : {kPersonalityMain, kPersonalityWhatIf, kPersonalityErrorManagement}) {
        if (name.contains(word))
            return word;
    }
    Beep();
    return name;
}

QString GetProgramPersonality()
{
    return PersonalityOfName(ExecutableName());
}

}  // namespace voran
