#include "FuzzTargets.h"

#include <windows.h>
#include <objidl.h>

#include <cstring>
#include <memory>

#include "FuzzEngine.h"
#include "TvPdfViewer/engine/WebLinkDetector.h"
#include "app/DocumentSource.h"
#include "views/ImageDecoding.h"
#include "views/ImageFrames.h"
#include "views/TextDecoding.h"
#include "winkit/Image.h"

namespace {

bool AnyKind(DocKind) { return true; }
bool PdfKind(DocKind kind) { return kind == DocKind::Pdf; }
bool XpsKind(DocKind kind) { return kind == DocKind::Xps; }
bool ImageKind(DocKind kind) { return kind == DocKind::Image; }
bool TextKind(DocKind kind) { return kind == DocKind::Text; }

// The one read of a document and what is told from its bytes (kind,
// soundness, properties), as the loader does it.
void RunSource(const std::string&, const std::wstring& path) {
    app::DocumentRecord record;
    app::LoadDocumentFile(path, record);
}

void RunPdf(const std::string& bytes, const std::wstring&) { ExercisePdfEngine(bytes); }
void RunXps(const std::string& bytes, const std::wstring&) { ExerciseXpsEngine(bytes); }

// The text view's decoding: detection with the Chinese code page, and the
// piecewise reading it does for large documents, in small pieces so that
// every piece boundary is crossed.
void RunText(const std::string& bytes, const std::wstring&) {
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    views::DecodeDocumentText(data, bytes.size(), 936);
    views::TextDecoder decoder = views::TextDecoder::Detect(data, bytes.size(), 936);
    wchar_t piece[7];
    while (decoder.Read(piece, 7) > 0) {
    }
    views::TextDecoder utf8 = views::TextDecoder::Detect(data, bytes.size(), CP_UTF8);
    while (utf8.Read(piece, 7) > 0) {
    }
}

// The web-link detector over the bytes read as a page's text, one box per
// character as an engine gives them (zero boxes for the line ends).
void RunWebLinks(const std::string& bytes, const std::wstring&) {
    std::wstring text = views::DecodeDocumentText(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), CP_UTF8);
    std::vector<RectI> boxes(text.size() + 1);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != L'\n')
            boxes[i] = RectI(static_cast<int>(i % 80) * 6, static_cast<int>(i / 80) * 12, 6, 10);
    }
    std::unique_ptr<DetectedLinks> links(DetectLinks(text.c_str(), boxes.data()));
    if (links && links->rects.Count() > 1)
        Overlaps(links->rects.At(0), links->rects.Last());
}

// As the image view decodes: an animation's frames too.
void RunImage(const std::string& bytes, const std::wstring&) {
    winkit::Image image;
    views::ImageFrames frames;
    views::DecodeImage(bytes.data(), bytes.size(), image, &frames);
}

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"source", AnyKind, RunSource},   {"pdf", PdfKind, RunPdf},       {"xps", XpsKind, RunXps},
        {"weblink", TextKind, RunWebLinks}, {"text", TextKind, RunText}, {"image", ImageKind, RunImage},
    };
    return targets;
}

const FuzzTarget* FindFuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name)
            return &t;
    return nullptr;
}
