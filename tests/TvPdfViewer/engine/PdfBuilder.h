// Writes small PDF files for the engine tests: numbered objects, streams, a
// page tree and a correct cross-reference table.
#pragma once
#include <string>
#include <vector>

std::string Ref(int num);

struct TestPage {
    std::string content;
    std::string resources = "<< >>";
    // Further entries of the page dictionary.
    std::string extra = "/MediaBox [0 0 612 792]";
};

class PdfBuilder {
public:
    // A number for an object whose body is set later.
    int Reserve();
    void Set(int num, const std::string& body);
    int Add(const std::string& body);
    // A stream object; `dictEntries` go into its dictionary besides /Length.
    int AddStream(const std::string& dictEntries, const std::string& data);
    // The file with a catalog over the given pages; `pagesExtra` goes into the
    // root Pages dictionary, `catalogExtra` into the catalog.
    std::string BuildPages(const std::vector<TestPage>& pages, const std::string& pagesExtra = "",
                           const std::string& catalogExtra = "");
    // The file with the given catalog object (all objects must be set).
    std::string Build(int root, const std::string& trailerExtra = "");

private:
    std::vector<std::string> bodies;  // index = number - 1
};

// A one-page file (US Letter unless the page says otherwise).
std::string OnePagePdf(const TestPage& page);
