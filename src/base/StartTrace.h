// The start-up trace: with the environment variable TAVREL_TRACE_START set,
// each milestone between the process entry and the first page on screen is
// told to the debugger (and appended to the file the variable names, when it
// names one rather than being "1") with its time since the process was
// created and since the entry. Unset or "0": nothing is recorded, and a
// milestone costs one check of a flag.
//
// Any thread may mark a milestone; each is recorded once, the first time it
// is reached. Begin runs first, on the main thread, before any other thread
// exists.
#pragma once

namespace starttrace {

enum class Milestone {
    Entry,
    ComReady,
    RichEditLoaded,
    ControlsReady,
    RenderCacheStarted,
    FrameCreated,
    FrameShown,
    FramePainted,
    OpenStarted,
    KindKnown,
    LoadingPanelShown,
    BytesRead,
    ViewCreated,
    EngineOpened,
    DocumentLaidOut,
    DocumentInView,
    PrinterOpened,
    FirstPageRendered,
    FirstPagePainted,
    Count
};

// Reads the variable and takes the entry's time; marks Entry.
void Begin();
void Mark(Milestone milestone);

// The document's first page is on screen, in full (the viewer, the text and
// the image view call this once per document). The benchmark times start-up
// by the line this tells the debugger, traced or not.
void ReportFirstPagePainted();

}  // namespace starttrace
