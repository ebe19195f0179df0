// The document structure (outline, embedded files, information dictionary,
// page labels): each part is read when it is first asked for, so that
// opening a document reads only what showing its first page needs. Freed
// with the document.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfOutline.h"
#include "TvPdfViewer/engine/PdfPageLabels.h"

// docLock held. Only whether there is an outline: reading it resolves every
// entry's destination.
void CPdfEngine::LoadDocumentStructure() {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* first = pdf_dict_getl(ctx, root, PDF_NAME(Outlines), PDF_NAME(First), nullptr);
    if (pdf_is_dict(ctx, first))
        outlineFirst = pdf_keep_obj(ctx, first);
}

void CPdfEngine::EnsureOutline() {
    ScopedLock lock(&docLock);
    if (outlineLoaded)
        return;
    if (outlineFirst)
        LoadOutlineEntries(ctx, doc, outlineFirst, &outline);
    outlineLoaded = true;
}

// Asked on the UI thread (HasOutline): once read, answered without docLock,
// which a page's first drawing holds for its whole run.
void CPdfEngine::EnsureAttachments() {
    if (attachmentsLoaded.load(std::memory_order_acquire))
        return;
    ScopedLock lock(&docLock);
    if (attachmentsLoaded.load(std::memory_order_relaxed))
        return;
    fz_try(ctx) {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* files = pdf_dict_getl(ctx, root, PDF_NAME(Names), PDF_NAME(EmbeddedFiles), nullptr);
        if (pdf_is_dict(ctx, files))
            LoadAttachmentEntries(ctx, files, &attachments);
    }
    fz_catch(ctx) { fz_warn(ctx, "cannot read the embedded files: %s", fz_caught_message(ctx)); }
    attachmentsLoaded.store(true, std::memory_order_release);
}

void CPdfEngine::EnsureInfo() {
    ScopedLock lock(&docLock);
    if (infoLoaded)
        return;
    fz_try(ctx) {
        pdf_obj* infoDict = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Info));
        if (pdf_is_dict(ctx, infoDict))
            info = pdf_keep_obj(ctx, pdf_resolve_indirect(ctx, infoDict));
    }
    fz_catch(ctx) { info = nullptr; }
    infoLoaded = true;
}

PageLabels* CPdfEngine::Labels() {
    if (labelsLoaded.load(std::memory_order_acquire))
        return pageLabels;
    ScopedLock lock(&docLock);
    if (!labelsLoaded.load(std::memory_order_relaxed)) {
        fz_try(ctx) {
            pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
            if (pdf_obj* labelTree = pdf_dict_gets(ctx, root, "PageLabels"))
                pageLabels = LoadPageLabels(ctx, labelTree, pageCount);
        }
        fz_catch(ctx) { fz_warn(ctx, "cannot read the page labels: %s", fz_caught_message(ctx)); }
        labelsLoaded.store(true, std::memory_order_release);
    }
    return pageLabels;
}

void CPdfEngine::FreeDocumentStructure() {
    FreeOutlineEntries(ctx, outline);
    outline = nullptr;
    pdf_drop_obj(ctx, outlineFirst);
    outlineFirst = nullptr;
    outlineLoaded = false;
    FreeOutlineEntries(ctx, attachments);
    attachments = nullptr;
    attachmentsLoaded.store(false, std::memory_order_relaxed);
    pdf_drop_obj(ctx, info);
    info = nullptr;
    infoLoaded = false;
    delete pageLabels;
    pageLabels = nullptr;
    labelsLoaded.store(false, std::memory_order_relaxed);
}
