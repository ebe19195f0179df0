/*
 * Assembles small PDF documents for tests from fragments the caller writes. The constructor
 * reserves object numbers for the page tree and the pages, so other objects can refer to a page
 * before it is written; Build then fills those numbers in, adds the catalog and sets the header's
 * version. Two helpers turn text into PDF strings.
 */
#include "StructuredPdf.h"

#include <cstdio>

StructuredPdf::StructuredPdf(int pageCount) : pages(static_cast<size_t>(pageCount)) {
    pagesNum = builder.Reserve();
    for (int i = 0; i < pageCount; i++)
        pageNums.push_back(builder.Reserve());
}

std::string StructuredPdf::Page(int pageNo) const { return Ref(pageNums[static_cast<size_t>(pageNo) - 1]); }

std::string StructuredPdf::Build(const std::string& catalogExtra, const std::string& trailerExtra,
                                 const char* version) {
    std::string kids;
    for (size_t i = 0; i < pages.size(); i++) {
        int content = builder.AddStream("", pages[i].content);
        builder.Set(pageNums[i], "<< /Type /Page /Parent " + Ref(pagesNum) + " /MediaBox [0 0 612 792] /Contents " +
                                     Ref(content) + " " + pages[i].extra + " >>");
        kids += Ref(pageNums[i]) + " ";
    }
    builder.Set(pagesNum, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    int root = builder.Add("<< /Type /Catalog /Pages " + Ref(pagesNum) + " " + catalogExtra + " >>");
    std::string file = builder.Build(root, trailerExtra);
    // The version must have three characters: another length would shift everything behind it, and
    // with it the offsets counted from the start of the file.
    file.replace(5, 3, version);  // "%PDF-1.7"
    return file;
}

std::string Utf16Hex(const std::wstring& text) {
    std::string hex = "<FEFF";
    char unit[8];
    // With a 16-bit wchar_t, as on Windows, U+1F600 arrives as two units and becomes D83DDE00.
    for (wchar_t c : text) {
        snprintf(unit, sizeof(unit), "%04X", static_cast<unsigned>(c) & 0xFFFF);
        hex += unit;
    }
    return hex + ">";
}

std::string LiteralBytes(const std::string& bytes) {
    std::string literal = "(";
    char escape[8];
    for (unsigned char c : bytes) {
        // Escaping every byte spares parentheses and backslashes special treatment, and three
        // fixed digits keep a following digit out of the escape: 0xE9 becomes \351.
        snprintf(escape, sizeof(escape), "\\%03o", c);
        literal += escape;
    }
    return literal + ")";
}
