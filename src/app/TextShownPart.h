// The part of a text document that the text view shows. The rich-edit control
// takes far more memory and time than its text (under Wine about 65 bytes per
// Latin and 170 per Chinese character, 0.6 s per million), so a long text is
// shown up to a fixed number of characters, and the user is told how much.
#pragma once
#include <cstddef>
#include <string>

#include "app/DocumentProvider.h"
#include "app/DocumentRecord.h"

namespace app {

// Characters (UTF-16 code units) the view is given at most, a little more to
// end with a whole piece of the decoding: a long Chinese text then takes the
// reader about 500 MB and shows within 3 s.
constexpr size_t SHOWN_TEXT_UNITS = 2u << 20;

// Decodes the record's bytes into record.shownText (at most `maxUnits`) and
// releases the bytes; on the preparation worker. OutOfMemory, with neither
// bytes nor text, when there is no memory for the text.
LoadResult PrepareShownText(DocumentRecord& record, size_t maxUnits = SHOWN_TEXT_UNITS);

// The warning that a text is shown in part, naming how much of how much;
// empty when it is shown whole.
std::wstring PartialTextNotice(const DocumentRecord& record);
// What the window title adds for a text shown in part; empty when whole.
std::wstring PartialTextTitle(const DocumentRecord& record);

}  // namespace app
