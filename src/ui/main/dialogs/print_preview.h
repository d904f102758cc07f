#pragma once
// The print preview (frmPrintPreview): Qt's preview of the pages a caller
// paints, whose Print button opens Qt's print dialog, which on Linux always
// offers to print into a PDF file. Without a printer queue this is how a
// drawing still reaches paper-sized pages.

#include <QString>

#include <functional>

class QPrinter;

namespace voran {

// What the preview shows: `paint` draws every page onto the printer it is
// given (the preview's, then the chosen printer's or PDF file's) and returns
// false when a page failed.
struct PrintPreviewRequest {
    QString title;
    std::function<bool(QPrinter&)> paint;
};
extern PrintPreviewRequest gPrintPreview;

// The name the preview is registered under.
inline constexpr const char* kPrintPreviewForm = "frmPrintPreview";
void registerPrintPreview();

}  // namespace voran
