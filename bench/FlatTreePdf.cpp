#include "FlatTreePdf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

namespace {

class PdfWriter {
public:
    // Starts object `num` (numbers must come in order from 1).
    void Begin(int num) {
        offsets.push_back(text.size());
        Append(std::to_string(num) + " 0 obj\n");
    }
    void Append(const std::string& s) { text += s; }
    void End() { Append("\nendobj\n"); }

    std::string Finish(int root) {
        size_t xref = text.size();
        char line[32];
        Append("xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
        for (size_t offset : offsets) {
            snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
            Append(line);
        }
        Append("trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root " + std::to_string(root) +
               " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        return text;
    }

private:
    std::string text = "%PDF-1.4\n";
    std::vector<size_t> offsets;
};

}  // namespace

DocumentBytes MakeFlatTreePdf(int pages) {
    // 1 catalog, 2 the page tree, 3 the content, 4.. the pages.
    PdfWriter w;
    w.Begin(1);
    w.Append("<< /Type /Catalog /Pages 2 0 R >>");
    w.End();
    w.Begin(2);
    std::string kids;
    kids.reserve(static_cast<size_t>(pages) * 10);
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(4 + i) + " 0 R ";
    w.Append("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [ " + kids + "] >>");
    w.End();
    const std::string content = "0.2 0.4 0.8 rg 72 72 468 648 re f 1 g 144 144 324 504 re f";
    w.Begin(3);
    w.Append("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    w.End();
    for (int i = 0; i < pages; ++i) {
        w.Begin(4 + i);
        w.Append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R >>");
        w.End();
    }
    std::string text = w.Finish(1);
    DocumentBytes doc;
    doc.path = L"flat-tree-" + std::to_wstring(pages) + L".pdf";
    doc.bytes.assign(text.begin(), text.end());
    return doc;
}

}  // namespace bench
