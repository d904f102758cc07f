#include "core/db/security_settings.h"

#include "core/config/ini_file.h"
#include "core/db/users_db.h"
#include "core/platform/cipher.h"

namespace voran {

namespace {

// The default fallback password of sheet protection in report templates.
const char* const kDefaultReportPassword = "KELPO";

QString& reportPasswordCipher()
{
    static QString cipher;
    return cipher;
}

}  // namespace

QString ReportFallbackPassword()
{
    const QString& cipher = reportPasswordCipher();
    return cipher.isEmpty() ? QString::fromLatin1(kDefaultReportPassword) : DecryptText(cipher);
}

void SetReportFallbackPassword(const QString& password)
{
    reportPasswordCipher() = password.isEmpty() ? QString() : EncryptText(password);
}

bool LoadSecuritySettings(const QString& configPath)
{
    QString key;
    ReadIniValue(configPath, QStringLiteral("CIPHER"), QStringLiteral("KEY"), key);
    QString admin;
    ReadIniValue(configPath, QStringLiteral("USERS"), QStringLiteral("ADMINPSW"), admin);
    gAdministratorInitialPassword = admin.trimmed().isEmpty() ? QString::fromLatin1(kDefaultAdministratorPassword)
                                                              : admin.trimmed();
    const bool keyUsable = !key.trimmed().isEmpty() && InitCipherKey(key.trimmed());
    if (!keyUsable)
        InitCipherKey(QString::fromLatin1(kDefaultCipherKey));
    QString reportPassword;
    ReadIniValue(configPath, QStringLiteral("REPORTS"), QStringLiteral("PASSWORD"), reportPassword);
    SetReportFallbackPassword(reportPassword.trimmed());
    return keyUsable || key.trimmed().isEmpty();
}

}  // namespace voran
