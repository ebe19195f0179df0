// The document structure read once at load (outline, embedded files,
// information dictionary, page labels) and freed with the document.
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfOutline.h"
#include "TvPdfViewer/PdfEngine/PdfPageLabels.h"

// FinishLoading calls this with docLock held and catches what MuPDF throws. A failure part way
// therefore keeps the fields already set, and the document still loads.
void CPdfEngine::LoadDocumentStructure() {
    pdf_obj* trailer = pdf_trailer(ctx, doc);
    pdf_obj* root = pdf_dict_get(ctx, trailer, PDF_NAME(Root));
    pdf_obj* first = pdf_dict_getl(ctx, root, PDF_NAME(Outlines), PDF_NAME(First), nullptr);
    // Only the first entry is kept at load; EnsureOutline builds the outline from it on first
    // demand. The lookup gives a borrowed object, hence the reference of its own, which
    // FreeDocumentStructure drops.
    if (pdf_is_dict(ctx, first))
        outlineFirst = pdf_keep_obj(ctx, first);
    pdf_obj* files = pdf_dict_getl(ctx, root, PDF_NAME(Names), PDF_NAME(EmbeddedFiles), nullptr);
    if (pdf_is_dict(ctx, files))
        LoadAttachmentEntries(ctx, files, &attachments);
    pdf_obj* infoDict = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
    if (pdf_is_dict(ctx, infoDict))
        info = pdf_keep_obj(ctx, pdf_resolve_indirect(ctx, infoDict));
    if (pdf_obj* labelTree = pdf_dict_gets(ctx, root, "PageLabels"))
        pageLabels = LoadPageLabels(ctx, labelTree, pageCount);
}

void CPdfEngine::EnsureOutline() {
    ScopedLock lock(&docLock);
    if (outlineLoaded)
        return;
    if (outlineFirst)
        LoadOutlineEntries(ctx, doc, outlineFirst, &outline);
    // Set for a document without an outline too, so later calls return at once.
    outlineLoaded = true;
}

void CPdfEngine::FreeDocumentStructure() {
    FreeOutlineEntries(ctx, outline);
    outline = nullptr;
    pdf_drop_obj(ctx, outlineFirst);
    outlineFirst = nullptr;
    // Left set, this would make EnsureOutline skip the outline of a document loaded afterwards.
    outlineLoaded = false;
    FreeOutlineEntries(ctx, attachments);
    attachments = nullptr;
    pdf_drop_obj(ctx, info);
    info = nullptr;
    delete pageLabels;
    pageLabels = nullptr;
}
