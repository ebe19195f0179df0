// What a link of the engine does, in the terms of PageDestination: its kind,
// the object its page and place are read from, and its value (address or
// file name). Callers hold the engine's document lock.
#pragma once
#include <windows.h>

#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/PdfLinkTargets.h"

// "ScrollTo", "LaunchURL", "LaunchEmbedded", "LaunchFile", "ScrollToEx", the
// name of a named action, or none. A constant string (a named action's name
// lives as long as the link).
const char* LinkKindName(fz_context* ctx, PdfLinkTarget* link);

// Whether `obj` is a /Filespec dictionary (/Type /Filespec, in any
// case).
bool IsFileSpecDict(fz_context* ctx, pdf_obj* obj);

// The object DestinationPage and DestinationRect read: the /D of a remote
// go-to, the embedded file stream of an embedded file, the link's
// destination otherwise.
pdf_obj* LinkPlaceObject(fz_context* ctx, PdfLinkTarget* link);

// Whether the link leads into another document (its page numbers are not
// this document's).
bool IsRemoteLink(fz_context* ctx, PdfLinkTarget* link);

// New string: the address of a URI link (a relative one after the
// document's URI base), the file of a launch or remote go-to link (with
// backslashes), or, for a PDF embedded in the document, `fileName` with the
// ":num:gen" of the stream that holds it; none for other links. `fileName` may be
// none (document loaded from a stream): an embedded PDF then gives its file
// name.
WCHAR* LinkValue(fz_context* ctx, pdf_document* doc, PdfLinkTarget* link, const WCHAR* fileName);
