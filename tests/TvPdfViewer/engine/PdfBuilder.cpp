/*
 * Collects object bodies in memory, then writes them out as one PDF, noting byte offsets as the
 * text grows. Objects refer to each other by number, so a body may name one that is set later.
 * BuildPages adds the page tree and catalog and passes the catalog's number to Build.
 */
#include "PdfBuilder.h"

#include <cstdio>

std::string Ref(int num) { return std::to_string(num) + " 0 R"; }

int PdfBuilder::Reserve() {
    // A body that is never set is written as null, so its number stays valid.
    bodies.emplace_back("null");
    return static_cast<int>(bodies.size());
}

void PdfBuilder::Set(int num, const std::string& body) { bodies[num - 1] = body; }

int PdfBuilder::Add(const std::string& body) {
    int num = Reserve();
    Set(num, body);
    return num;
}

int PdfBuilder::AddStream(const std::string& dictEntries, const std::string& data) {
    // /Length counts the data alone, not the newline before endstream.
    return Add("<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream");
}

std::string PdfBuilder::BuildPages(const std::vector<TestPage>& pages, const std::string& pagesExtra,
                                   const std::string& catalogExtra) {
    // Reserved first because each page names its parent before the kids are known: in a fresh
    // builder one page gives tree 1, content 2, page 3, catalog 4.
    int pagesNum = Reserve();
    std::string kids;
    for (const TestPage& page : pages) {
        int content = AddStream("", page.content);
        kids += Ref(Add("<< /Type /Page /Parent " + Ref(pagesNum) + " " + page.extra + " /Resources " +
                        page.resources + " /Contents " + Ref(content) + " >>")) +
                " ";
    }
    Set(pagesNum, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " " +
                      pagesExtra + " >>");
    int root = Add("<< /Type /Catalog /Pages " + Ref(pagesNum) + " " + catalogExtra + " >>");
    return Build(root);
}

std::string PdfBuilder::Build(int root, const std::string& trailerExtra) {
    std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); i++) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // Ten digits, five digits, a letter, three spaces and the newline make the 20 bytes every
        // entry must have.
        snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root " + Ref(root) + " " + trailerExtra +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string OnePagePdf(const TestPage& page) {
    PdfBuilder builder;
    return builder.BuildPages({page});
}
