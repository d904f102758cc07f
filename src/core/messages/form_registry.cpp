#include "core/messages/form_registry.h"

#include <map>

namespace voran {

namespace {
struct RegisteredForm {
    QString name;
    ModalFormOpener opener;
    QString file;
};
std::map<QString, RegisteredForm>& registry()
{
    static std::map<QString, RegisteredForm> forms;
    return forms;
}
QString formKey(const QString& formName) { return formName.trimmed().toCaseFolded(); }
}  // namespace

void registerModalForm(const QString& formName, ModalFormOpener opener, std::source_location where)
{
    // The compiler names the file as the build gave it (absolute or relative).
    QString file = QString::fromUtf8(where.file_name());
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype src = file.lastIndexOf(QLatin1String("src/"));
    if (src >= 0)
        file = file.mid(src + 4);
    registry()[formKey(formName)] = RegisteredForm{formName.trimmed(), std::move(opener), file};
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

QString registeredFormFile(const QString& formName)
{
    const auto it = registry().find(formKey(formName));
    return it == registry().end() ? QString() : it->second.file;
}

}  // namespace voran
