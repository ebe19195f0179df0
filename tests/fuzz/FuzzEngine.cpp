#include "FuzzEngine.h"

#include <windows.h>
#include <objidl.h>

#include <cstdlib>
#include <memory>

#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/XpsEngine.h"
#include "base/MemoryStream.h"
#include "support/Deadline.h"

namespace {

// A wrong password once, then cancel: both of the loader's paths.
class FuzzPasswords : public PasswordUI {
public:
    // The count lives in the object, so each document needs its own, as ExercisePdfEngine makes
    // it.
    WCHAR* AskPassword(const WCHAR*, const unsigned char*, unsigned char*, bool*) override {
        return asked++ == 0 ? _wcsdup(L"wrong") : nullptr;
    }

private:
    int asked = 0;
};

struct ReleaseStream {
    void operator()(IStream* s) const { s->Release(); }
};

// The bytes in a memory stream, as the viewer hands documents over.
std::unique_ptr<IStream, ReleaseStream> StreamOnBytes(const std::string& bytes) {
    return std::unique_ptr<IStream, ReleaseStream>(CreateMemoryStream(bytes.data(), bytes.size()));
}

// Siblings are followed by the loop and children by recursion, so the depth limit of 64 bounds the
// stack, not the number of entries.
void WalkOutline(DocToCItem* item, int depth) {
    for (; item && depth < 64; item = item->next) {
        if (PageDestination* dest = item->Destination())
            free(dest->DestinationValue());
        WalkOutline(item->child, depth + 1);
    }
}

// Page work stops once an input has had this long, as the viewer stops it
// when the user closes the document: a page may take minutes to interpret.
constexpr DWORD PAGE_WORK_BUDGET_MS = 2000;

// A cookie that aborts itself when the budget is spent.
struct PageWorkBudget {
    RenderCookie cookie;
    testsupport::Deadline deadline{PAGE_WORK_BUDGET_MS, [this] { cookie.abort = 1; }};
};

void ExercisePage(BaseEngine* engine, int pageNo, HDC dc, RenderCookie* cookie) {
    engine->PageBounds(pageNo);
    engine->PageContentBounds(pageNo, RenderPurpose::View, cookie);
    delete engine->RenderPageBitmap(pageNo, 0.25f, 90, nullptr, RenderPurpose::View, cookie);
    RectI screen(0, 0, 160, 200);
    engine->DrawPage(dc, screen, pageNo, 0.2f, 0, nullptr, RenderPurpose::Print, cookie);
    RectI* boxes = nullptr;
    free(engine->PageText(pageNo, L"\r\n", &boxes, RenderPurpose::View, cookie));
    free(boxes);
    engine->PageIsSingleImage(pageNo);
    // Completing the links extracts the text again; the element list has no
    // cookie of its own and is asked only while the budget lasts.
    engine->CompletePage(pageNo, cookie);
    if (!cookie->abort)
        DeletePageElements(engine->PageElements(pageNo));
    RectD box = engine->PageBounds(pageNo);
    delete engine->ElementAt(pageNo, PointD(box.x + box.dx / 2, box.y + box.dy / 3));
    free(engine->PageLabel(pageNo));
}

void Exercise(BaseEngine* engine) {
    if (!engine)
        return;
    int pages = engine->PageCount();
    engine->WaitForPageSizes(60000);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 160, 200);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    PageWorkBudget budget;
    ExercisePage(engine, 1, dc, &budget.cookie);
    if (pages > 1)
        ExercisePage(engine, pages, dc, &budget.cookie);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    for (int p = 1; p <= pages && p <= 64; p++)
        engine->PageRotation(p);
    if (engine->HasOutline()) {
        DocToCItem* outline = engine->BuildOutline();
        WalkOutline(outline, 0);
        delete outline;
    }
    engine->HasPageLabels();
    engine->PageNumberForLabel(L"iii");
    for (const char* name : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate",
                             "ModDate", "FontList"})
        free(engine->DocumentProperty(name));
    delete engine->FindNamedDestination(L"chapter.1");
    free(engine->DecryptionKey());
    size_t size = 0;
    free(engine->CopyFileData(&size));
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    if (copy)
        delete copy->RenderPageBitmap(1, 0.1f, 0, nullptr, RenderPurpose::View, &budget.cookie);
    engine->TrimMemory();
}

}  // namespace

void ExercisePdfEngine(const std::string& bytes) {
    auto stream = StreamOnBytes(bytes);
    FuzzPasswords passwords;
    // Declared after the stream and the password source, so it is destroyed before both. A null
    // stream gives a null engine, which Exercise skips.
    std::unique_ptr<BaseEngine> engine(stream ? CreatePdfEngine(stream.get(), &passwords) : nullptr);
    Exercise(engine.get());
}

void ExerciseXpsEngine(const std::string& bytes) {
    auto stream = StreamOnBytes(bytes);
    std::unique_ptr<BaseEngine> engine(stream ? CreateXpsEngine(stream.get()) : nullptr);
    Exercise(engine.get());
}
