/*
 * Default labels are plain decimal page numbers; reading one back does not check it against
 * PageCount().
 */
#include "TvPdfViewer/PdfEngine/BaseEngine.h"

#include "TvPdfViewer/utils/StrUtil.h"

WCHAR* BaseEngine::PageLabel(int pageNo) { return str::Format(L"%d", pageNo); }

int BaseEngine::PageNumberForLabel(const WCHAR* label) {
    int pageNo = 0;
    if (!str::Parse(label, L"%d%$", &pageNo))
        return 0;
    return pageNo;
}
