#pragma once
// What the solver settings dialog (frmSolver) shows and what its OK applies,
// without widgets: the balance switches proposed from the task, the residue
// norm, quadratic programming and its steps, the iteration limit and the
// variant to solve. The window lays these out and forwards its events here.

#include "core/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

struct SolverSwitch {
    bool checked = false;
    bool enabled = true;
};

class SolverSettingsForm {
public:
    // Fills every control from the task and the settings of the task's
    // configuration (gSolverLimits through gSolver). Outside the variant
    // view the stored variants are offered only when `variantsCanRun`;
    // otherwise the base task alone.
    void Load(bool variantsCanRun);

    // cboResidue and lblResidue follow chkHydraulic, chkKinetic follows chkHeat.
    void UpdateControlStates();

    // Applies the dialog. Every setting is checked first; the changed keys of
    // the task configuration's [SOLVER] section are then written in one go.
    // When they cannot be written, text 790 is shown and nothing at all is
    // applied (false): the dialog stays open.
    bool Accept();

    // The path of the configuration file OK writes (the task's ".CFG").
    static QString ConfigPath();
    // A setting as the configuration file holds it: "." as decimal point and
    // a blank before a number that is not negative (" 0.001", "-1").
    static QString SettingText(double value);

    QList<VariantLine> variants;
    int variantIndex = -1;  // -1: no entry selected
    bool variantEnabled = true;

    SolverSwitch components;
    SolverSwitch noNorm;
    SolverSwitch heat;
    SolverSwitch kinetic;
    SolverSwitch hydraulic;
    SolverSwitch users;
    bool quadratic = false;

    QStringList residueItems;
    int residueIndex = -1;
    bool residueEnabled = true;
    QStringList sqpItems;
    int sqpIndex = -1;

    bool twice = false;  // optTwice selected, else optDefault
    int iterMax = 0;

    // The text a drop-down list shows for its selection ("" when none).
    QString ResidueText() const;
    QString SqpText() const;
};

}  // namespace voran
