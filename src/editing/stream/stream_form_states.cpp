/*
 * Builds a table of control states in two passes over one input record. The first pass sets
 * visibility from the sorts, the stream and component counts and the count balance; the second
 * sets enabling, mainly from the calling mode. The second pass starts from the names the first one
 * put in the table, so the order of the two matters. No widget or task is touched here.
 */
#include "editing/stream/stream_form_states.h"

#include "editing/stream/stream_rows.h"

namespace voran {

namespace {

constexpr const char* kHeadings[] = {"lblStrmName", "lblStrmName1", "lblFromNode",
                                     "lblFromNode1", "lblIntoNode",  "lblIntoNode1"};
// What view and variant modes leave enabled for reading the stream.
constexpr const char* kReadable[] = {"lblMVAL", "lblCVAL", "cboMBase", "cboCBase", "grdRate", "grdConc"};

QString Indexed(const char* name, int index)
{
    return QLatin1String(name) + u'(' + QString::number(index) + u')';
}

}  // namespace

QMap<QString, ControlState> StreamFormStates(const StreamFormInput& in)
{
    QMap<QString, ControlState> s;
    const bool energy = in.sort == kSortEnergy;
    const bool hydraulic = in.sort == kSortHydraulic;
    const bool material = in.sort == kSortMaterial;
    // Indexing the map inserts a missing name with both flags true, so each helper changes one
    // flag and leaves the other as it was.
    auto show = [&s](const QString& name, bool visible) { s[name].visible = visible; };
    auto enable = [&s](const QString& name, bool enabled) { s[name].enabled = enabled; };

    for (const char* name : kHeadings)
        show(QLatin1String(name), true);
    for (const char* name : {"lblMVAL", "lblMVAL1", "grdRate", "cmdOK"})
        show(QLatin1String(name), true);
    show(QStringLiteral("chkReduct"), hydraulic);
    // With one stream or one component the box and the master controls stay hidden, even when
    // in.dependent is set.
    const bool dependable = !energy && in.streams > 1 && in.components > 1;
    show(QStringLiteral("chkDepend"), dependable);
    for (const char* name : {"lblMaster", "cmdMaster"})
        show(QLatin1String(name), dependable && in.dependent);
    for (const char* name : {"lblCVAL", "lblCVAL1", "grdConc", "fraModel", "fraDens", "chkWater", "chkSteam",
                             "lblWater", "txtWater", "cmdWater"})
        show(QLatin1String(name), !energy);
    for (const char* name : {"cboMBase", "cboCBase"})
        show(QLatin1String(name), !energy && !in.countBalance);
    for (const char* name : {"lblCSum1", "lblCSum2"})
        show(QLatin1String(name), !energy && in.components > 1);
    for (const char* name : {"chkDiam", "lblDiam", "txtDiam"})
        show(QLatin1String(name), material);
    // The hydraulic layout keeps only the model row of the model frame.
    for (int k = 1; k <= 3; ++k)
        for (const char* name : {"lblModel", "txtModel", "cmdModel"})
            show(Indexed(name, k), !energy && !hydraulic);
    show(QStringLiteral("fraVisc"), hydraulic);
    for (const char* name : {"lblPipe", "grdPipe", "lblPump", "lblPump1", "lblPump2", "lblPump3", "grdPump"})
        show(QLatin1String(name), hydraulic);
    // A stock stream's density is a variable, never an equation.
    for (const char* name : {"optDens", "txtDens", "cmdDens"})
        show(Indexed(name, 1), in.storedSort != kSortStock);

    // Taken after the last show call: a control first named further down would miss the blanket
    // enabling or disabling.
    const QStringList names = s.keys();
    // Editing enables everything first and then takes back what the state forbids, so the
    // exceptions must follow the loop.
    if (in.mode == 3) {
        for (const QString& name : names)
            enable(name, true);
        for (const char* name : {"chkDiam", "lblDiam", "txtDiam", "fraModel", "fraDens", "fraVisc"})
            enable(QLatin1String(name), !in.countBalance);
        enable(QStringLiteral("cboCBase"), in.components >= 2 && !in.dependent);
        const bool water = in.dryBasis && in.waterComponent;
        for (const char* name : {"chkWater", "lblWater", "txtWater", "cmdWater"})
            enable(QLatin1String(name), water);
        // Steam goes by the stored sort, not the one shown, so choosing another sort in the list
        // does not change it by itself.
        enable(QStringLiteral("chkSteam"), water && in.storedSort != kSortStock);
        return s;
    }
    for (const QString& name : names)
        enable(name, false);
    enable(QStringLiteral("cmdOK"), in.mode != 6);
    // These modes reopen headings and reading controls after the blanket disabling. Visibility is
    // untouched: grdConc of an energy stream becomes enabled but stays hidden.
    if (in.mode == 6 || in.mode == 7) {
        for (const char* name : kHeadings)
            enable(QLatin1String(name), true);
        for (const char* name : kReadable)
            enable(QLatin1String(name), true);
    }
    return s;
}

}  // namespace voran
