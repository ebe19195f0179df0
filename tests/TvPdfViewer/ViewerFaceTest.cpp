// The viewer as a host sees it through Viewer.h: opening documents, and
// full screen owned by a host that answers the viewer's requests.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TvPdfViewer/Viewer.h"
#include "winkit/WinUtil.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/XpsBuilder.h"

namespace {

// The requests the host answered, in order.
std::vector<viewer::FullScreenRequest> gRequests;
// The host's former window procedure while OwningHostProc stands in for it, and null otherwise.
// TearDown reads null as "nothing to undo".
WNDPROC gHostProc = nullptr;

// Owns full screen as the reader's frame does: it answers, and decides later.
LRESULT CALLBACK OwningHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VIEWER_FULLSCREEN_REQUEST) {
        gRequests.push_back(static_cast<viewer::FullScreenRequest>(wParam));
        // A nonzero answer claims the request for the host, so the viewer must leave its own look
        // alone until the host calls it.
        return 1;
    }
    // Everything else still goes to the former procedure, so the host otherwise behaves as in the
    // other tests.
    return CallWindowProcW(gHostProc, hwnd, msg, wParam, lParam);
}

class ViewerFaceTest : public ViewerTest {
protected:
    // To be called once per test: a second call would save OwningHostProc as its own predecessor,
    // and the next forwarded message would recurse without end.
    void OwnFullScreen() {
        gRequests.clear();
        gHostProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwningHostProc)));
    }
    void TearDown() override {
        // The former procedure is put back before the base class cleans up, so messages sent
        // during that no longer pass through this one.
        if (gHostProc)
            SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gHostProc));
        gHostProc = nullptr;
        ViewerTest::TearDown();
    }
};

std::wstring WriteTempFile(const std::string& bytes) {
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // With 0 as the number, Windows picks an unused name and creates the empty file at once; the
    // bytes are then written over it. The caller deletes the file.
    GetTempFileNameW(dir, L"tvf", 0, path);
    FILE* file = _wfopen(path, L"wb");
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

}  // namespace

TEST_F(ViewerFaceTest, OpensBytesOrAFileAndRefusesAKindTheBytesContradict) {
    std::string pdf = BarPagesPdf(3);
    // One page here against three in the PDF, so the page count shows which of the two was opened.
    std::string xps = ZipParts(PagesXpsParts({SquarePage("400", "300")}));
    std::wstring file = WriteTempFile(pdf);
    // Built on a name that was just found to be unused, so nothing is likely to exist there. The
    // table below keeps pointers into both strings, which must outlive it.
    std::wstring missing = file + L".missing";
    using viewer::DocumentKind;
    // A case sets bytes, or a path, or neither, and never both.
    struct Case {
        const char* name;
        const std::string* bytes;
        const wchar_t* path;
        DocumentKind kind;
        int pages;  // 0: nothing opens
    } cases[] = {
        {"PDF bytes, kind from the bytes", &pdf, nullptr, DocumentKind::FromBytes, 3},
        {"PDF bytes named PDF", &pdf, nullptr, DocumentKind::Pdf, 3},
        {"PDF bytes named XPS", &pdf, nullptr, DocumentKind::Xps, 0},
        {"XPS bytes named XPS", &xps, nullptr, DocumentKind::Xps, 1},
        {"XPS bytes named PDF", &xps, nullptr, DocumentKind::Pdf, 0},
        {"a PDF file", nullptr, file.c_str(), DocumentKind::Pdf, 3},
        {"a missing file", nullptr, missing.c_str(), DocumentKind::FromBytes, 0},
        {"neither bytes nor a path", nullptr, nullptr, DocumentKind::FromBytes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer::DocumentSource source;
        // Without bytes the source keeps its own defaults for data and size.
        if (c.bytes) {
            source.data = c.bytes->data();
            source.size = c.bytes->size();
        }
        source.path = c.path;
        source.kind = c.kind;
        // All cases use this name, the XPS ones too. XPS bytes open under it, so the name's ending
        // does not decide the kind.
        source.displayName = L"face.pdf";
        // Starts as true, so the check holds only if OpenDocument writes false, also when it
        // refuses: a refusal is not a cancel.
        bool cancelled = true;
        ViewerEngine* opened = viewer::OpenDocument(source, host, &cancelled);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(opened != nullptr, c.pages > 0);
        // A refused source leaves nothing to show or to close.
        if (!opened)
            continue;
        ASSERT_TRUE(viewer::ShowDocument(opened));
        EXPECT_TRUE(viewer::HasDocument());
        EXPECT_EQ(viewer::QueryState().pageCount, c.pages);
        viewer::CloseDocument();
        EXPECT_FALSE(viewer::HasDocument());
    }
    DeleteFileW(file.c_str());
}

TEST_F(ViewerFaceTest, AHostThatOwnsFullScreenIsAskedAndAloneChangesTheLook) {
    ASSERT_TRUE(Load(BarPagesPdf(5)));
    OwnFullScreen();
    HWND frame = windows->hwndFrame;
    // The reference for later: the frame must not move while the viewer only asks, and must return
    // to exactly this place at the end.
    RectI placed = WindowRect(frame);
    // Sums up the state as 0 for windowed, 1 for full screen and 2 for presentation. Presentation
    // is tested first, so it wins if both flags are set.
    auto look = [] {
        viewer::State state = viewer::QueryState();
        return state.presentation ? 2 : state.fullScreen ? 1 : 0;
    };
    using viewer::FullScreenRequest;

    // The viewer's own ways in only ask.
    struct Ask {
        const char* name;
        UINT msg;
        WPARAM wParam;
        FullScreenRequest request;
    } asks[] = {
        {"F5", WM_KEYDOWN, VK_F5, FullScreenRequest::TogglePresentation},
        {"presentation command", WM_COMMAND, CmdTogglePresentation, FullScreenRequest::TogglePresentation},
        {"full screen command", WM_COMMAND, CmdToggleFullScreen, FullScreenRequest::ToggleFullScreen},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.name);
        gRequests.clear();
        SendMessageW(frame, ask.msg, ask.wParam, 0);
        // An assertion, because the next line reads the first entry.
        ASSERT_EQ(gRequests.size(), 1u);
        EXPECT_EQ(gRequests[0], ask.request);
        EXPECT_EQ(look(), 0);
        EXPECT_EQ(WindowRect(frame), placed);
    }

    // The host decides: presentation, then full screen in its place.
    viewer::EnterFullScreen(true);
    EXPECT_EQ(look(), 2);
    EXPECT_EQ(WindowRect(frame), FullscreenRect(frame));
    // Switches straight over, without leaving the presentation first.
    viewer::EnterFullScreen(false);
    EXPECT_EQ(look(), 1);

    // Escape and closing the document in a presentation ask to leave.
    gRequests.clear();
    // Sent while in plain full screen; the close command below comes in a presentation. Both must
    // produce the same request.
    SendMessageW(frame, WM_CHAR, VK_ESCAPE, 0);
    viewer::EnterFullScreen(true);
    SendMessageW(frame, WM_COMMAND, CmdCloseDocument, 0);
    // Exactly two: the EnterFullScreen call in between is the host's own decision and must not
    // come back to it as a request.
    ASSERT_EQ(gRequests.size(), 2u);
    EXPECT_EQ(gRequests[0], FullScreenRequest::Leave);
    EXPECT_EQ(gRequests[1], FullScreenRequest::Leave);
    // Still a presentation, because the host has noted both requests but not yet acted on them.
    EXPECT_EQ(look(), 2);
    // Goes back to the window in one step, although plain full screen came before the
    // presentation.
    viewer::LeaveFullScreen();
    EXPECT_EQ(look(), 0);
    EXPECT_EQ(WindowRect(frame), placed);
}
