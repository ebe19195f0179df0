// Helpers of the link tests: owned results of the engine as plain values.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "TvPdfViewer/engine/PageDestination.h"
#include "TvPdfViewer/engine/PageElement.h"

class PdfEngine;

// A new wide string of the engine (or none) as text; none becomes "<none>".
std::wstring Take(WCHAR* s);
// A constant narrow string; none becomes "<none>".
std::string KindText(const char* kind);

// Everything a destination says, for comparing with a table.
struct DestFacts {
    std::string kind;
    int page = 0;
    RectD rect;
    std::wstring value;
};
DestFacts FactsOf(PageDestination* dest);

// Rectangles compare field by field within 0.01.
bool SameRect(const RectD& a, const RectD& b);
std::string RectText(const RectD& r);

// Element and destination owners.
struct ElementsDeleter {
    void operator()(Vec<PageElement*>* elements) const { DeletePageElements(elements); }
};
using ElementList = std::unique_ptr<Vec<PageElement*>, ElementsDeleter>;

// Runs `call` on a thread of its own while another thread holds the engine's
// document lock, as a page's first drawing does. False when the call did not
// answer within the deadline (it waited for the lock); it has ended either way.
bool AnswersWhileTheDocumentIsHeld(PdfEngine* engine, const std::function<void()>& call);
