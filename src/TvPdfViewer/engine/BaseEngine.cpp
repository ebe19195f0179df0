/*
 * Default labels are plain decimal numbers: page 12 is "12", and text that doesn't parse gives 0.
 */
#include "TvPdfViewer/engine/BaseEngine.h"

#include "base/StrUtil.h"

WCHAR* BaseEngine::PageLabel(int pageNo) { return str::Format(L"%d", pageNo); }

int BaseEngine::PageNumberForLabel(const WCHAR* label) {
    int pageNo = 0;
    if (!str::Parse(label, L"%d%$", &pageNo))
        return 0;
    return pageNo;
}
