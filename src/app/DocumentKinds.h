// Document kind codes. The frame keeps the kind as a signed value, -1 meaning
// no document; the high byte groups the kinds.
#pragma once

namespace app {

enum DocumentKind : int {
    KindNone = -1,
    KindText = 0x0001,
    KindWord = 0x0101,
    KindExcel = 0x0102,
    KindPowerPoint = 0x0104,
    KindProject = 0x0108,
    KindVisio = 0x0110,
    KindImage = 0x0201,
    KindPdf = 0x0301,
    KindXps = 0x0303,  // also OpenXPS
};

inline bool IsOfficeKind(int kind) { return kind >= 0x0100 && kind <= 0x01FF; }
// The kinds the PDF/XPS viewer shows.
inline bool IsPagedKind(int kind) { return kind == KindPdf || kind == KindXps; }

// The application an Office kind's messages name; empty for other kinds.
inline const wchar_t* OfficeApplicationName(int kind) {
    switch (kind) {
    case KindWord:
        return L"Word";
    case KindExcel:
        return L"Excel";
    case KindPowerPoint:
        return L"PowerPoint";
    case KindProject:
        return L"Project";
    case KindVisio:
        return L"Visio";
    default:
        return L"";
    }
}

}  // namespace app
