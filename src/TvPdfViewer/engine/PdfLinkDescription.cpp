/*
 * Describes what following a link does by branching on the target's kind and reading its dest
 * object. The kind name, the place object and the value are worked out separately, each straight
 * from the PDF objects, with nothing cached between calls. The strings built for a value are
 * allocated with malloc and pass to the caller, while returned objects are borrowed from the
 * document. Launch links need the most care, since their file may be embedded in the document
 * itself.
 */
#include "TvPdfViewer/engine/PdfLinkDescription.h"

#include <cstdlib>

#include "TvPdfViewer/engine/PdfStringText.h"
#include "base/StrUtil.h"

// Only for the Action kind is dest the action dictionary, so the kind is tested before /S is read
// from it.
bool IsRemoteLink(fz_context* ctx, PdfLinkTarget* link) {
    return link->kind == PdfLinkKind::Action &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, link->dest, PDF_NAME(S)), PDF_NAME(GoToR));
}

bool IsFileSpecDict(fz_context* ctx, pdf_obj* obj) {
    pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    return pdf_is_name(ctx, type) && str::EqI(pdf_to_name(ctx, type), "Filespec");
}

namespace {

pdf_obj* EmbeddedFiles(fz_context* ctx, pdf_obj* fileSpec) { return pdf_dict_get(ctx, fileSpec, PDF_NAME(EF)); }

// The embedded file stream of a /Filespec dictionary: /EF /UF, else /EF /F.
pdf_obj* EmbeddedFileStream(fz_context* ctx, pdf_obj* fileSpec) {
    pdf_obj* ef = EmbeddedFiles(ctx, fileSpec);
    pdf_obj* stream = pdf_dict_get(ctx, ef, PDF_NAME(UF));
    return stream ? stream : pdf_dict_get(ctx, ef, PDF_NAME(F));
}

// Edits the string in place and hands back the same pointer, so ownership does not change.
WCHAR* WithBackslashes(WCHAR* path) {
    str::ReplaceChars(path, L"/", L"\\");
    return path;
}

WCHAR* AddressValue(fz_context* ctx, pdf_document* doc, pdf_obj* uri) {
    WCHAR* address = PdfObjToText(ctx, uri);
    if (!address)
        return nullptr;
    const WCHAR* colon = wcschr(address, L':');
    const WCHAR* slash = wcschr(address, L'/');
    if (colon && !(slash && slash < colon))
        return address;
    // A relative address continues the document's base address.
    pdf_obj* baseObj = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/URI/Base");
    WCHAR* base = PdfObjToText(ctx, baseObj);
    if (base && *base) {
        WCHAR* full = str::Join3(base, address);
        free(address);
        address = full;
    }
    free(base);
    return address;
}

// Gives a value only for a dictionary typed /Filespec; a dest that is a plain string yields none.
WCHAR* LaunchValue(fz_context* ctx, pdf_obj* fileSpec, const WCHAR* fileName) {
    if (!IsFileSpecDict(ctx, fileSpec))
        return nullptr;
    pdf_obj* unicodeName = pdf_dict_get(ctx, fileSpec, PDF_NAME(UF));
    WCHAR* path =
        PdfObjToText(ctx, pdf_is_string(ctx, unicodeName) ? unicodeName : pdf_dict_get(ctx, fileSpec, PDF_NAME(F)));
    if (!path)
        return nullptr;
    WithBackslashes(path);
    pdf_obj* stream = EmbeddedFiles(ctx, fileSpec) ? EmbeddedFileStream(ctx, fileSpec) : nullptr;
    // The number is 0 when there is no stream or it is not an indirect reference, so the test
    // below covers both cases.
    int num = pdf_to_num(ctx, stream);
    // For example, fileName "C:\a.pdf" and stream object 12, generation 0, give "C:\a.pdf:12:0".
    // An embedded file of another type keeps its own name.
    if (fileName && num > 0 && str::EndsWithI(path, L".pdf")) {
        free(path);
        return str::Format(L"%s:%d:%d", fileName, num, pdf_to_gen(ctx, stream));
    }
    return path;
}

WCHAR* RemoteFileValue(fz_context* ctx, pdf_obj* action) {
    pdf_obj* file = pdf_dict_get(ctx, action, PDF_NAME(F));
    // /F is either the file name itself or a file specification dictionary, whose own /F then
    // holds the name.
    if (pdf_is_dict(ctx, file))
        file = pdf_dict_get(ctx, file, PDF_NAME(F));
    WCHAR* path = PdfObjToText(ctx, file);
    return path ? WithBackslashes(path) : nullptr;
}

}  // namespace

const char* LinkKindName(fz_context* ctx, PdfLinkTarget* link) {
    switch (link->kind) {
    case PdfLinkKind::GoTo:
        return "ScrollTo";
    case PdfLinkKind::Uri:
        return "LaunchURL";
    case PdfLinkKind::Launch:
        return EmbeddedFiles(ctx, link->dest) ? "LaunchEmbedded" : "LaunchFile";
    case PdfLinkKind::Named:
        return pdf_to_name(ctx, link->dest);
    case PdfLinkKind::Action:
        return IsRemoteLink(ctx, link) ? "ScrollToEx" : nullptr;
    }
    return nullptr;
}

pdf_obj* LinkPlaceObject(fz_context* ctx, PdfLinkTarget* link) {
    if (IsRemoteLink(ctx, link))
        return pdf_dict_get(ctx, link->dest, PDF_NAME(D));
    // A launch link without /EF falls through to the file specification itself.
    if (link->kind == PdfLinkKind::Launch && EmbeddedFiles(ctx, link->dest))
        return EmbeddedFileStream(ctx, link->dest);
    return link->dest;
}

// GoTo and Named links carry no value; their meaning lies wholly in the kind name and the place
// object.
WCHAR* LinkValue(fz_context* ctx, pdf_document* doc, PdfLinkTarget* link, const WCHAR* fileName) {
    switch (link->kind) {
    case PdfLinkKind::Uri:
        return AddressValue(ctx, doc, link->dest);
    case PdfLinkKind::Launch:
        return LaunchValue(ctx, link->dest, fileName);
    case PdfLinkKind::Action:
        return IsRemoteLink(ctx, link) ? RemoteFileValue(ctx, link->dest) : nullptr;
    default:
        return nullptr;
    }
}
