/*
 * Turns a record's raw bytes into the text to show and words the notices for a text that was cut.
 * PrepareShownText must run first, because it sets shownWhole and shownBytes, which both notices
 * read.
 */
#include "app/TextShownPart.h"

#include <new>

#include "app/PropertyText.h"
#include "app/ResourceIds.h"
#include "app/Strings.h"
#include "views/TextDecoding.h"

namespace app {

namespace {

// "4 MB" of the properties' "4 MB (4194304 字节)".
std::wstring ShortSize(uint32_t size) {
    // Relies on SizeText putting the exact count after a space and a bracket. SizeText is empty
    // for 0, hence the separate text.
    std::wstring text = SizeText(size);
    return text.empty() ? L"0 字节" : text.substr(0, text.find(L" ("));
}

// The string with its "%1" and "%2" replaced.
std::wstring Filled(unsigned id, const std::wstring& first, const std::wstring& second) {
    std::wstring text = LoadResString(id);
    // Replaces the first occurrence of each mark; a string without the mark stays as it is.
    for (const auto& [mark, value] : {std::make_pair(L"%1", first), std::make_pair(L"%2", second)}) {
        size_t at = text.find(mark);
        if (at != std::wstring::npos)
            text.replace(at, 2, value);
    }
    return text;
}

}  // namespace

LoadResult PrepareShownText(DocumentRecord& record, size_t maxUnits) {
    try {
        views::ShownText shown =
            views::DecodeShownText(record.bytes.get(), record.size, record.textFormat == 1, maxUnits);
        record.shownText = std::move(shown.text);
        record.shownBytes = static_cast<uint32_t>(shown.bytesShown);
        record.shownWhole = shown.complete;
    } catch (const std::bad_alloc&) {
        // Decoding needs the bytes and the text in memory together, so this is where a large
        // document can run out.
        record.ReleaseBytes();
        return LoadResult::OutOfMemory;
    }
    // Only the bytes go: record.size is still needed for the notices.
    record.bytes.reset();  // the view needs only the text
    return LoadResult::Loaded;
}

std::wstring PartialTextNotice(const DocumentRecord& record) {
    if (record.shownWhole)
        return std::wstring();
    return Filled(IDS_TEXT_SHOWN_IN_PART, ShortSize(record.shownBytes), ShortSize(record.size));
}

std::wstring PartialTextTitle(const DocumentRecord& record) {
    if (record.shownWhole)
        return std::wstring();
    return Filled(IDS_TEXT_SHOWN_IN_PART_TITLE, ShortSize(record.shownBytes), ShortSize(record.size));
}

}  // namespace app
