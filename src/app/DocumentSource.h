// Documents that are plain files: a path gives a document's kind, name and
// properties, and later its bytes.
#pragma once
#include <string>

#include "app/DocumentRecord.h"

namespace app {

// Fills record.kind, textFormat, size, displayName, creationTime, creator,
// creatorEmail and contact from the file's name, its metadata and the first
// parts of its content (a header, a ZIP directory, a compound file's directory,
// a PDF trailer); never the whole file. False, with the record unchanged, for
// missing, unreadable or unknown files, folders and files of 4 GiB or more.
bool ReadDocumentInfo(const std::wstring& path, DocumentRecord& record);

// Fills record.bytes with record.size bytes of the file; false, with no bytes,
// when the file cannot be read or no longer has that size. Safe to call on a
// worker thread.
bool PrepareDocumentBytes(const std::wstring& path, DocumentRecord& record);

// The open dialog's filter as OPENFILENAME wants it: pairs of NUL-terminated
// label and pattern strings, ending with an extra NUL.
std::wstring OpenDialogFilter();

}  // namespace app
