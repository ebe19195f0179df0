// Documents for the link, outline and label tests: their destinations,
// outlines and trees name page objects, so the pages are numbered before
// anything else is added.
#pragma once
#include <string>
#include <vector>

#include "TvPdfViewer/engine/PdfBuilder.h"

class StructuredPdf {
public:
    explicit StructuredPdf(int pageCount);

    // Objects besides the pages.
    int Add(const std::string& body) { return builder.Add(body); }
    int Reserve() { return builder.Reserve(); }
    void Set(int num, const std::string& body) { builder.Set(num, body); }
    int AddStream(const std::string& dictEntries, const std::string& data) {
        return builder.AddStream(dictEntries, data);
    }

    // "n 0 R" of a page (1-based).
    std::string Page(int pageNo) const;
    // Further entries of the page dictionary (/Annots, /Resources, ...).
    void SetPageExtra(int pageNo, const std::string& extra) { pages[pageNo - 1].extra = extra; }
    void SetPageContent(int pageNo, const std::string& content) { pages[pageNo - 1].content = content; }

    // The file: `catalogExtra` goes into the catalog, `trailerExtra` into the
    // trailer; `version` (three characters, "1.4") into the header.
    std::string Build(const std::string& catalogExtra = "", const std::string& trailerExtra = "",
                      const char* version = "1.7");

private:
    struct PageParts {
        std::string content;
        std::string extra;
    };
    PdfBuilder builder;
    int pagesNum;
    std::vector<int> pageNums;
    std::vector<PageParts> pages;
};

// A PDF text string as UTF-16BE with its byte order mark, in hexadecimal.
std::string Utf16Hex(const std::wstring& text);
// A PDF literal string of raw bytes (every byte as an octal escape).
std::string LiteralBytes(const std::string& bytes);
