#include "ui/main/flowsheet/stream_parameters.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

namespace voran {

bool IsStreamParametersAction(int action)
{
    return action == ActParameters || action == ActViewParameters || action == ActVariantParameters;
}

void OpenStreamParameters(FlowsheetMouse& mouse, const MouseInput& at)
{
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    const int stream = FindStreamLabelAt(scene, at.X, at.Y);
    if (stream < 1 || stream > gTask.Streams.Count)
        return;
    mouse.HitStream = stream;
    OpenStreamEditor(mouse.widget(), stream);
}

void OpenStreamEditor(FlowsheetWidget& widget, int stream)
{
    const VariableList& s = gTask.Streams;
    const bool accepted = EditStream(ValueAt(s.Name, stream), ValueAt(s.Type, stream),
                                     StrSingle(float(ValueAt(s.MeasuredValue, stream))).trimmed(), stream,
                                     gGuiMode, ValueAt(s.MaxError, stream));
    if (!accepted)
        return;
    SetStreamDrawStyle(gTask, stream);
    widget.redraw();
}

}  // namespace voran
