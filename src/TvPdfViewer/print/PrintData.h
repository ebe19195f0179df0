// One print job of the viewer: what the print thread needs, and the drawing
// of the pages onto the printer. The data is made on the UI thread, used on
// the print thread only while the job runs, and deleted on the UI thread
// when the job has ended; nothing in it is shared with the viewer (the
// engine is a copy), so the print thread takes no lock of the viewer's.
#pragma once
#include <windows.h>

#include "TvPdfViewer/select/PageSelection.h"
#include "TvPdfViewer/engine/BaseEngine.h"
#include "base/Vec.h"

// The advanced options of the print dialog.
enum PrintRangeOption { RangeAll = 0, RangeEvenOnly = 1, RangeOddOnly = 2 };
enum PrintScalingOption { ScaleActual = 0, ScaleShrink = 1, ScaleFit = 2 };

struct PrintAdvancedOptions {
    int range = RangeAll;
    int scaling = ScaleShrink;
};

struct PrintPageRange {
    int from;
    int to;
};

class PrintData {
public:
    // Takes the DC and the engine over; copies the lists.
    PrintData(HDC printerDC, BaseEngine* engine, const Vec<PrintPageRange>& ranges,
              const Vec<PageSelection>* selection, int rotation, PrintAdvancedOptions options, short orientation);
    // Deletes the engine copy and the DC.
    ~PrintData();
    PrintData(const PrintData&) = delete;
    PrintData& operator=(const PrintData&) = delete;

    HDC printerDC;
    BaseEngine* engine;
    // Pages to print in this order; empty when a selection is printed.
    Vec<PrintPageRange> ranges;
    // Rectangles to print, one per printer page; empty otherwise.
    Vec<PageSelection> selection;
    // The view's rotation when the job was made; for selections only.
    int rotation;
    int range;
    int scaling;
    // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE as chosen in the dialog; 0 when
    // the dialog did not say.
    short orientation;
    // Stops the page being measured or drawn when the job is stopped (set
    // by the UI thread while the print thread draws).
    mutable RenderCookie cookie;
};

// Reports progress; false asks to stop after the page just printed.
class PrintProgressSink {
public:
    virtual ~PrintProgressSink() = default;
    virtual bool PrintProgress(int current, int total) = 0;
};

// Print thread: prints the job, one printer page per document page (or per
// selection rectangle), calling progress after each page when given. True
// when the whole job went to the spooler; false when it failed or was stopped.
bool PrintPages(PrintData& pd, PrintProgressSink* progress);
