#include "startup/personality.h"

#include "core/appinfo/program_identity.h"
#include "core/messages/message_service.h"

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
