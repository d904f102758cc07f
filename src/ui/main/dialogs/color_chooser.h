#pragma once
// The colour chooser frmColor: 48 colour swatches in 6 rows of 8. The caller
// sets gCfg.ColorCaption (the window's caption) and gCfg.ColorValue; the swatch
// of that colour is marked. A click marks another swatch, a double click takes
// it at once. OK leaves the chosen colour in gCfg.ColorValue and clears
// gCancelled; Cancel and the close box set gCancelled and leave ColorValue as
// it was. A colour outside the palette marks no swatch and comes back
// unchanged unless another is chosen.

#include "core/config/config.h"
#include "ui/main/form_base.h"

#include <array>

class QLabel;

namespace voran {

class frmColor : public FormBase {
    Q_OBJECT
public:
    explicit frmColor(QWidget* parent = nullptr);

    WinColor chosenColor() const { return chosen_; }
    // The marked swatch, -1 when none is.
    int markedSwatch() const { return marked_; }

    // Marks the first swatch of the colour (none when the palette lacks it).
    void FindColorLabel(WinColor colour);
    void lblColor_Click(int index);

protected:
    void DescForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark(int index);
    void cmdOK_Click();

    std::array<QLabel*, 48> lblColor_ {};
    WinColor chosen_ = 0;
    int marked_ = -1;
};

}  // namespace voran
