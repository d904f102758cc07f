#include "core/messages/form_registry.h"

#include <map>

namespace voran {

namespace {
struct RegisteredForm {
    QString name;
    ModalFormOpener opener;
};
std::map<QString, RegisteredForm>& registry()
{
    static std::map<QString, RegisteredForm> forms;
    return forms;
}
QString formKey(const QString& formName) { return formName.trimmed().toCaseFolded(); }
}  // namespace

void registerModalForm(const QString& formName, ModalFormOpener opener)
{
    registry()[formKey(formName)] = RegisteredForm{formName.trimmed(), std::move(opener)};
}

const ModalFormOpener* findModalForm(const QString& formName)
{
    const auto it = registry().find(formKey(formName));
    return it == registry().end() || !it->second.opener ? nullptr : &it->second.opener;
}

QStringList registeredModalForms()
{
    QStringList names;
    for (const auto& entry : registry())
        names << entry.second.name;
    return names;
}

}  // namespace voran
