#include "ui/equations/wizards/wizard_forms.h"

#include "core/messages/form_registry.h"
#include "ui/equations/wizards/frm_avgt.h"
#include "ui/equations/wizards/frm_conc.h"
#include "ui/equations/wizards/frm_htc2.h"
#include "ui/equations/wizards/frm_turbine.h"

namespace voran {

void registerEquationWizardForms()
{
    registerModalForm(QStringLiteral("frmHTC2"), [] {
        frmHTC2 form(WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmTE"), [] {
        frmTurbine form(false, WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmStod"), [] {
        frmTurbine form(true, WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmConc"), [] {
        frmConc form(WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmAVGT"), [] {
        frmAVGT form(WizardParent());
        form.exec();
    });
}

}  // namespace voran
