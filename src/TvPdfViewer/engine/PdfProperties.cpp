// Document-wide facts: the preferred layout and the document properties.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfStringText.h"
#include "base/StrUtil.h"

namespace {

// Version 1.7 with the revision 5 security handler is what the first
// extension level of 256-bit encryption writes.
constexpr int EXTENDED_VERSION = 17;
constexpr int EXTENDED_SECURITY_REVISION = 5;
constexpr int EXTENSION_LEVEL = 3;

// The ending is tested first because the names ending in Right also begin with Two: TwoColumnRight
// gives LayoutBook, TwoColumnLeft gives LayoutFacing, and OneColumn gives 0.
int LayoutFromPageLayout(const char* layout) {
    if (str::EndsWith(layout, "Right"))
        return LayoutBook;
    if (str::StartsWithN(layout, "Two", 3))
        return LayoutFacing;
    return 0;
}

}  // namespace

int CPdfEngine::LayoutHint() {
    ScopedLock lock(&docLock);
    int hint = 0;
    fz_var(hint);
    fz_try(ctx) {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        // A missing PageLayout reads as an empty name and gives 0; the reading direction is still
        // looked up and added as a flag.
        hint = LayoutFromPageLayout(pdf_to_name(ctx, pdf_dict_gets(ctx, root, "PageLayout")));
        pdf_obj* direction = pdf_dict_getp(ctx, root, "ViewerPreferences/Direction");
        if (str::Eq(pdf_to_name(ctx, direction), "R2L"))
            hint |= LayoutRightToLeft;
    }
    // An exception also discards a layout that was found before it.
    fz_catch(ctx) { hint = 0; }
    return hint;
}

WCHAR* CPdfEngine::DocumentProperty(const char* name) {
    if (!name)
        return nullptr;
    EnsureInfo();
    ScopedLock lock(&docLock);
    // The version is not looked up in the info dictionary but worked out by VersionText, which
    // relies on the docLock held here.
    if (str::Eq(name, "PdfVersion"))
        return VersionText();
    WCHAR* value = nullptr;
    fz_var(value);
    fz_try(ctx) { value = PdfObjToText(ctx, pdf_dict_gets(ctx, info, name)); }
    fz_catch(ctx) { value = nullptr; }
    return value;
}

// "major.minor", or the extension level of the security handler in use.
WCHAR* CPdfEngine::VersionText() {
    int version = 0, revision = 0;
    fz_var(version);
    fz_var(revision);
    fz_try(ctx) {
        version = pdf_version(ctx, doc);
        revision = doc->crypt ? pdf_crypt_revision(ctx, doc->crypt) : 0;
    }
    // Values read before a throw are kept, so a known version is still shown when the revision
    // cannot be read.
    fz_catch(ctx) {}
    if (version < 0)
        version = 0;
    // Both numbers must match: 17 with revision 5 is shown as 1.7 with level 3, while 17 with
    // revision 6 is plain 1.7.
    if (version == EXTENDED_VERSION && revision == EXTENDED_SECURITY_REVISION)
        return str::Format(L"%d.%d Adobe Extension Level %d", version / 10, version % 10, EXTENSION_LEVEL);
    return str::Format(L"%d.%d", version / 10, version % 10);
}
