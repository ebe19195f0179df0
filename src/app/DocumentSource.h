// Documents that are plain files: one read of a file gives a document's
// bytes, and its kind, name and properties are told from those bytes.
#pragma once
#include <string>

#include "app/DocumentProvider.h"
#include "app/DocumentRecord.h"

namespace app {

// Reads the whole file into record.bytes, in pieces (`progress`, when set,
// hears of each), then fills record.kind, textFormat, size, displayName,
// creationTime, creator, creatorEmail and contact from the name, the file's
// times and those bytes (a PDF's creator is left empty: the viewer's engine
// reads it with the one parse of the open). Anything but Loaded leaves the
// record unchanged: NotADocument for missing files, folders, devices, files
// of 4 GiB or more and bytes of no kind the reader knows. Safe on a worker thread without COM.
LoadResult LoadDocumentFile(const std::wstring& path, DocumentRecord& record, const ReadProgress& progress = {});

// The kind, text format and creator of a document's bytes; `path` gives only
// the hints of the file's name. False for bytes of no kind the reader knows.
struct ContentInfo {
    int kind = 0;
    uint16_t textFormat = 0;
    std::wstring creator;
};
bool DescribeDocumentBytes(const std::wstring& path, const unsigned char* bytes, uint32_t size,
                           ContentInfo& content);

// The open dialog's filter as OPENFILENAME wants it: pairs of NUL-terminated
// label and pattern strings, ending with an extra NUL.
std::wstring OpenDialogFilter();

}  // namespace app
