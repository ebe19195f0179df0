/*
 * Builds small PDFs in memory as strings for the tests: pages of plain content, with either an
 * outline tree or a grid of links on page 1. Both kinds start from the same page maker and take
 * their targets as raw PDF dictionary text, in which page placeholders are replaced by real
 * references. Objects that point at each other get their numbers reserved first and their bodies
 * set later.
 */
#include "TocDocuments.h"

#include "TvPdfViewer/engine/PdfBuilder.h"
#include "TvPdfViewer/engine/links/StructuredPdf.h"

namespace {

// Replaces every "{n}" by the reference of page n.
std::string WithPages(const StructuredPdf& pdf, std::string text) {
    // The number must parse, since std::stoi throws otherwise. The search resumes after the
    // inserted reference, so replaced text is not scanned again.
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at)) {
        size_t end = text.find('}', at);
        std::string ref = pdf.Page(std::stoi(text.substr(at + 1, end - at - 1)));
        text.replace(at, end - at + 1, ref);
        at += ref.size();
    }
    return text;
}

StructuredPdf PagesWithBars(int pageCount, const std::string& content = "") {
    StructuredPdf pdf(pageCount);
    for (int n = 1; n <= pageCount; n++)
        pdf.SetPageContent(n, content.empty() ? "0 0 0.6 rg 100 300 400 200 re f" : content);
    return pdf;
}

// Objects of one sibling list under `parent`; returns {first, last, count}.
struct ListRefs {
    int first = 0, last = 0, count = 0;
};

// Titles go in as they are, so the caller supplies the PDF string delimiters, as in "(A)".
ListRefs AddList(StructuredPdf& pdf, const std::vector<OutlineEntry>& entries, int parent) {
    ListRefs refs;
    std::vector<int> nums;
    // Numbers for the whole list come first, because /Next names a sibling whose body is not
    // written yet.
    for (size_t i = 0; i < entries.size(); i++)
        nums.push_back(pdf.Reserve());
    for (size_t i = 0; i < entries.size(); i++) {
        const OutlineEntry& e = entries[i];
        // Children are written before their parent's body, which needs their first and last
        // numbers.
        ListRefs kids = AddList(pdf, e.kids, nums[i]);
        std::string body = "<< /Parent " + Ref(parent) + " /Title " + e.title + " " + WithPages(pdf, e.target);
        if (i > 0)
            body += " /Prev " + Ref(nums[i - 1]);
        if (i + 1 < entries.size())
            body += " /Next " + Ref(nums[i + 1]);
        // The sign of /Count tells a reader whether the entry starts open: three children give 3
        // when open, -3 when closed.
        if (kids.count > 0)
            body += " /First " + Ref(kids.first) + " /Last " + Ref(kids.last) + " /Count " +
                    std::to_string(e.open ? kids.count : -kids.count);
        pdf.Set(nums[i], body + " >>");
    }
    if (!nums.empty()) {
        refs.first = nums.front();
        refs.last = nums.back();
        refs.count = static_cast<int>(nums.size());
    }
    return refs;
}

}  // namespace

std::string OutlinedPdf(int pageCount, const std::vector<OutlineEntry>& outline, const std::string& content) {
    StructuredPdf pdf = PagesWithBars(pageCount, content);
    // Reserved before the entries, which name it as their /Parent.
    int root = pdf.Reserve();
    ListRefs top = AddList(pdf, outline, root);
    pdf.Set(root, "<< /Type /Outlines /First " + Ref(top.first) + " /Last " + Ref(top.last) + " /Count " +
                      std::to_string(top.count) + " >>");
    return pdf.Build("/Outlines " + Ref(root));
}

// Five links to a row, rows going down the page as PDF y grows upwards: i = 7 is column 2, row 1,
// so x = 250 and y = 640.
void LinkRect(int i, double* x, double* y, double* dx, double* dy) {
    *x = 20 + (i % 5) * 115;
    *y = 700 - (i / 5) * 60;
    *dx = 100;
    *dy = 40;
}

std::string LinkedPdf(int pageCount, const std::vector<std::string>& targets) {
    StructuredPdf pdf = PagesWithBars(pageCount);
    std::string annots;
    for (size_t i = 0; i < targets.size(); i++) {
        double x, y, dx, dy;
        LinkRect(static_cast<int>(i), &x, &y, &dx, &dy);
        annots += "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + std::to_string(int(x)) + " " +
                  std::to_string(int(y)) + " " + std::to_string(int(x + dx)) + " " + std::to_string(int(y + dy)) +
                  "] " + WithPages(pdf, targets[i]) + " >>\n";
    }
    pdf.SetPageExtra(1, "/Annots [" + annots + "]");
    return pdf.Build();
}

// 120 by 150 gives 18000 separate fills, which makes the page slow to render.
std::string ManySquaresContent() {
    std::string content = "0 0 1 rg\n";
    for (int y = 0; y < 150; y++) {
        for (int x = 0; x < 120; x++)
            content += std::to_string(5 + x * 5) + " " + std::to_string(5 + y * 5) + " 1.5 1.5 re f\n";
    }
    return content;
}
