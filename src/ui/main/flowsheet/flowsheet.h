#pragma once
// What the flowsheet offers: the view state and its transforms, the canvas,
// the drawing routines, the colours, the text measuring and the widget.

#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/node_extras.h"
#include "ui/main/flowsheet/text_measure.h"
