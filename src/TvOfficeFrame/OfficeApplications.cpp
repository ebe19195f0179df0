/*
 * Maps a document's class ID to the Office application that serves it, by a linear search through
 * a fixed table in which several classes share one application.
 */
#include "TvOfficeFrame/OfficeApplications.h"

#include <objbase.h>

namespace {

struct ClassApplication {
    // Registry form with braces, as CLSIDFromString parses it.
    const wchar_t* clsid;
    OfficeApplication application;
};

const ClassApplication CLASS_TABLE[] = {
    {L"{00020906-0000-0000-C000-000000000046}", OfficeApplication::Word},
    {L"{F4754C9B-64F5-4B40-8AF4-679732AC0607}", OfficeApplication::Word},
    {L"{18A06B6B-2F3F-4E2B-A611-52BE631B2D22}", OfficeApplication::Word},
    {L"{00020820-0000-0000-C000-000000000046}", OfficeApplication::Excel},
    {L"{00020830-0000-0000-C000-000000000046}", OfficeApplication::Excel},
    {L"{00020832-0000-0000-C000-000000000046}", OfficeApplication::Excel},
    {L"{00020833-0000-0000-C000-000000000046}", OfficeApplication::Excel},
    {L"{00020821-0000-0000-C000-000000000046}", OfficeApplication::Excel},
    {L"{64818D10-4F9B-11CF-86EA-00AA00B929E8}", OfficeApplication::PowerPoint},
    {L"{CF4F55F4-8F87-4D47-80BB-5808164BB3F8}", OfficeApplication::PowerPoint},
    {L"{DC020317-E6E2-4A62-B9FA-B3EFE16626F4}", OfficeApplication::PowerPoint},
    {L"{00021A11-0000-0000-C000-000000000046}", OfficeApplication::Visio},
    {L"{00021A12-0000-0000-C000-000000000046}", OfficeApplication::Visio},
    {L"{00021A13-0000-0000-C000-000000000046}", OfficeApplication::Visio},
    {L"{00021A14-0000-0000-C000-000000000046}", OfficeApplication::Visio},
    {L"{00021A20-0000-0000-C000-000000000046}", OfficeApplication::Visio},
};

}  // namespace

// Each row's text is parsed on every call and compared in binary, so letter case in the table
// makes no difference. A row that fails to parse is skipped.
// {00020832-0000-0000-C000-000000000046} passes five rows, matches the sixth and gives Excel.
OfficeApplication ApplicationOfClass(const CLSID& clsid) {
    for (const ClassApplication& entry : CLASS_TABLE) {
        CLSID known;
        if (SUCCEEDED(CLSIDFromString(entry.clsid, &known)) && IsEqualCLSID(known, clsid))
            return entry.application;
    }
    // A class without a row is no error: callers get Other and need a branch for it.
    return OfficeApplication::Other;
}
