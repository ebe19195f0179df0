#include "TvPdfViewer/links/LinkHandler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "TvPdfViewer/links/LinkAddress.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/FileUtil.h"
#include "base/StrUtil.h"
#include "base/StrVec.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/WindowInfo";
constexpr WCHAR ALLOWED_SCHEMES[] = L"http,https,mailto";
// The frame has no command of this number: a document's "ZoomTo" action
// changes nothing.
constexpr int ZOOM_TO_COMMAND = 443;

StrVec gAllowedSchemes;
ShellOpenFn gShellOpen = LaunchFile;

// Frame commands a named action stands for; 0 when it is none of them.
int CommandForNamedAction(const char* kind) {
    if (strcmp(kind, "FullScreen") == 0)
        return CmdTogglePresentation;
    if (strcmp(kind, "Print") == 0)
        return CmdPrint;
    if (strcmp(kind, "ZoomTo") == 0)
        return ZOOM_TO_COMMAND;
    return 0;
}

}  // namespace

void BuildAllowedSchemes() {
    if (gAllowedSchemes.Count() == 0)
        gAllowedSchemes.Split(ALLOWED_SCHEMES, L",");
}

bool HasAllowedScheme(const WCHAR* url) {
    const WCHAR* colon = url ? wcschr(url, L':') : nullptr;
    if (!colon)
        return false;
    // Lower-casing outside ASCII could turn a look-alike letter into one of
    // the scheme's (U+0130 into 'i'): such schemes are never allowed.
    for (const WCHAR* c = url; c < colon; c++) {
        if (*c >= 0x80)
            return false;
    }
    WCHAR* scheme = str::DupN(url, colon - url);
    if (!scheme)
        return false;
    str::ToLowerInPlace(scheme);
    BuildAllowedSchemes();
    bool allowed = gAllowedSchemes.Find(scheme) >= 0;
    free(scheme);
    return allowed;
}

ShellOpenFn SetShellOpenForLinks(ShellOpenFn fn) {
    ShellOpenFn previous = gShellOpen;
    gShellOpen = fn ? fn : LaunchFile;
    return previous;
}

bool LinkHandler::LaunchBrowser(const WCHAR* url) {
    if (!HasAllowedScheme(url))
        return false;
    std::wstring address = SafeLinkAddress(url);
    if (address.empty())
        return false;
    // The shell's own failure to open the address is not reported.
    gShellOpen(address.c_str());
    return true;
}

void LinkHandler::GotoLink(PageDestination* dest) {
    if (!TV_INVARIANT(SOURCE_UNIT, owner && owner->linkHandler == this))
        return;
    DisplayModel* dm = owner->dm;
    if (!dest || !dm || !dm->Engine())
        return;
    const char* kind = dest->DestinationKind();
    if (!kind)
        return;
    if (strcmp(kind, "ScrollTo") == 0) {
        ScrollTo(dest);
    } else if (strcmp(kind, "LaunchURL") == 0) {
        WCHAR* value = dest->DestinationValue();
        if (value)
            LaunchBrowser(value);
        free(value);
    } else if (strcmp(kind, "NextPage") == 0) {
        dm->PageForward();
    } else if (strcmp(kind, "PrevPage") == 0) {
        dm->PageBack(0);
    } else if (strcmp(kind, "FirstPage") == 0) {
        dm->FirstPage();
    } else if (strcmp(kind, "LastPage") == 0) {
        dm->LastPage();
    } else if (strcmp(kind, "GoBack") == 0) {
        dm->StepHistory(-1);
    } else if (strcmp(kind, "GoForward") == 0) {
        dm->StepHistory(1);
    } else if (int command = CommandForNamedAction(kind)) {
        // Posted: it runs once the mouse or tree message being handled is done.
        PostMessageW(owner->hwndFrame, WM_COMMAND, command, 0);
    }
    // Launch, embedded-file and remote go-to actions and unknown names: nothing.
}

void LinkHandler::ScrollTo(PageDestination* dest) {
    DisplayModel* dm = owner->dm;
    if (!dest || !dm || !dm->Engine())
        return;
    int pageNo = dest->DestinationPage();
    if (!dm->ValidPageNo(pageNo))
        return;
    BaseEngine* engine = dm->Engine();
    float zoom = dm->Scale();
    int rotation = dm->Rotation();
    RectD rect = dest->DestinationRect();
    int scrollX = -1, scrollY = 0;
    if (rect.IsEmpty()) {
        // A point: an open coordinate keeps the view's position on that axis.
        PointI pt = engine->TransformPoint(PointD(rect.x, rect.y), pageNo, zoom, rotation).Rounded();
        if (rect.x != DEST_UNSET)
            scrollX = pt.x;
        if (rect.y != DEST_UNSET) {
            scrollY = pt.y;
        } else {
            const PageInfo* current = dm->PageInfoFor(dm->CurrentPage());
            scrollY = current ? std::max(0, dm->Spacing().top - current->pageOnScreen.y) : 0;
        }
    } else if (rect.dx == DEST_UNSET || rect.dy == DEST_UNSET) {
        // Only a top: that line at the top of the view.
        if (rect.y != DEST_UNSET) {
            int y = engine->TransformPoint(PointD(rect.x, rect.y), pageNo, zoom, rotation).Rounded().y;
            scrollY = y > 0 ? y : 0;
        }
    } else {
        PointI topLeft = engine->TransformRect(rect, pageNo, zoom, rotation).TL().Rounded();
        scrollX = topLeft.x;
        scrollY = topLeft.y;
    }
    dm->ShowPage(pageNo, scrollY, true, scrollX);
}
