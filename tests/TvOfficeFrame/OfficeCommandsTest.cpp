// Zoom, paging and the print commands reach the server as the calls each
// application understands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TvOfficeFrame/OfficeFrame.h"
#include "TvOfficeFrame/OfficeFixtures.h"

using namespace officetest;

namespace {

const KindCase& KindOf(int kind) {
    for (const KindCase& c : KIND_CASES) {
        if (c.kind == kind)
            return c;
    }
    return KIND_CASES[0];
}

// A document of one kind open in a host window against the fake server.
class OpenDocument {
public:
    OpenDocument(int kind, const std::wstring& options = L"") : server(options), host(500, 400) {
        std::string bytes = CompoundDocument(KindOf(kind).clsid, L"Commands");
        frame.m_hwnd = host.Hwnd();
        opened = frame.Open(bytes.data(), bytes.size(), kind, 0);
        server.ClearLog();
    }
    ~OpenDocument() { frame.Close(); }

    FakeServer server;
    HostWindow host;
    COfficeFrame frame;
    HRESULT opened = E_FAIL;
};

const std::string WORD_ZOOM = "invoke ActiveWindow.ActivePane.View.Zoom";
const std::string EXCEL_WINDOW = "invoke Windows.Item(I4:1)";
const std::string VISIO_WINDOW = "invoke Application.ActiveWindow";

}  // namespace

// The last calls the server logged, as many as `expected` has.
std::vector<std::string> LastCalls(const FakeServer& server, size_t count) {
    std::vector<std::string> calls = server.Calls();
    return std::vector<std::string>(calls.end() - std::min(calls.size(), count), calls.end());
}

TEST(OfficeCommands, ZoomAndPagingBecomeEachApplicationsCalls) {
    struct Zoom {
        int value;
        std::string put;  // the call that sets it; empty: none
    };
    struct Case {
        int kind;
        std::vector<Zoom> zooms;
        int zoomAfter;  // GetZoom after the zooms; -1: GetZoom leaves its value
        std::vector<std::string> next, previous;
    };
    const std::vector<std::string> keysDown = {"key down VK_DOWN 00000001", "key up VK_DOWN c0000001"};
    const std::vector<std::string> keysUp = {"key down VK_UP 00000001", "key up VK_UP c0000001"};
    const Case cases[] = {
        {0x101,
         {{150, WORD_ZOOM + ".Percentage put I4:150"},
          {-2, WORD_ZOOM + ".PageFit put I4:1"},
          {-1, WORD_ZOOM + ".PageFit put I4:2"},
          {900, WORD_ZOOM + ".Percentage put I4:500"},  // clamped down
          {5, WORD_ZOOM + ".Percentage put I4:10"}},     // clamped up
         10,
         {"invoke ActiveWindow.ActivePane.PageScroll call I4:1,I4:0"},
         {"invoke ActiveWindow.ActivePane.PageScroll call I4:0,I4:1"}},
        {0x102,
         {{-2, EXCEL_WINDOW + ".Zoom put BOOL:true"},
          {-1, EXCEL_WINDOW + ".Zoom put BOOL:true"},
          {75, EXCEL_WINDOW + ".Zoom put I4:75"}},
         75, keysDown, keysUp},
        {0x110,
         {{-2, VISIO_WINDOW + ".ViewFit put I4:1"},
          {-1, VISIO_WINDOW + ".ViewFit put I4:2"},
          {75, VISIO_WINDOW + ".Zoom put R8:0.75"}},  // read back as 75
         75, keysDown, keysUp},
        {0x104, {{150, ""}}, -1, {"invoke SlideShowWindow.View.Next call "},
         {"invoke SlideShowWindow.View.Previous call "}},
        {0x108, {{150, ""}}, -1, keysDown, keysUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(KindOf(c.kind).application));
        OpenDocument document(c.kind, L"slideshow");
        ASSERT_EQ(S_OK, document.opened);
        int zoom = 42;
        document.frame.GetZoom(&zoom);
        EXPECT_EQ(c.zoomAfter == -1 ? 42 : 100, zoom) << "a new document's zoom";
        for (const Zoom& z : c.zooms) {
            SCOPED_TRACE(z.value);
            document.server.ClearLog();
            document.frame.SetZoom(z.value);
            std::vector<std::string> calls = document.server.Calls();
            if (z.put.empty())
                EXPECT_TRUE(calls.empty()) << Join(calls);
            else
                EXPECT_EQ(std::vector<std::string>{z.put}, LastCalls(document.server, 1)) << Join(calls);
        }
        zoom = 42;
        document.frame.GetZoom(&zoom);
        EXPECT_EQ(c.zoomAfter == -1 ? 42 : c.zoomAfter, zoom);

        document.server.ClearLog();
        EXPECT_EQ(S_OK, document.frame.ScrollPage(false));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return document.server.Calls().size() >= c.next.size(); }));
        EXPECT_EQ(c.next, LastCalls(document.server, c.next.size())) << Join(document.server.Calls());
        document.server.ClearLog();
        EXPECT_EQ(S_OK, document.frame.ScrollPage(true));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return document.server.Calls().size() >= c.previous.size(); }));
        EXPECT_EQ(c.previous, LastCalls(document.server, c.previous.size())) << Join(document.server.Calls());
    }
}

TEST(OfficeCommands, PresentationOutsideASlideShowDoesNotPageButPrints) {
    OpenDocument document(0x104);
    ASSERT_EQ(S_OK, document.opened);
    EXPECT_TRUE(FAILED(document.frame.ScrollPage(false)));
    EXPECT_TRUE(document.server.HasLine("invoke SlideShowWindow get refused (no slide show)"));
    for (const std::string& call : document.server.Calls())
        EXPECT_EQ(std::string::npos, call.find("Next")) << call;

    // PowerPoint refuses to print with a prompt; the default option prints.
    document.server.ClearLog();
    EXPECT_EQ(S_OK, document.frame.ExecPrintCommand(0));
    EXPECT_EQ((std::vector<std::string>{"exec 6 1", "exec 6 0"}), document.server.Calls());
}

TEST(OfficeCommands, PrintPageSetupAndPropertiesReachTheView) {
    const struct {
        int command;
        const char* exec;
    } commands[] = {{0, "exec 6 1"}, {1, "exec 8 1"}, {2, "exec 10 1"}};
    OpenDocument document(0x101);
    ASSERT_EQ(S_OK, document.opened);
    for (const auto& c : commands) {
        document.server.ClearLog();
        EXPECT_EQ(S_OK, document.frame.ExecPrintCommand(c.command));
        EXPECT_EQ(std::vector<std::string>{c.exec}, document.server.Calls());
    }
    EXPECT_EQ(E_INVALIDARG, document.frame.ExecPrintCommand(3));
}

TEST(OfficeCommands, NothingOpen) {
    HostWindow host(200, 100);
    COfficeFrame frame;
    frame.m_hwnd = host.Hwnd();
    int zoom = 7;
    EXPECT_EQ(E_ACCESSDENIED, frame.SetZoom(100));
    EXPECT_EQ(E_ACCESSDENIED, frame.GetZoom(&zoom));
    EXPECT_EQ(7, zoom);
    EXPECT_EQ(E_ACCESSDENIED, frame.ScrollPage(true));
    EXPECT_EQ(E_ACCESSDENIED, frame.ExecPrintCommand(0));
    IDispatch* document = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(COfficeFrame::NO_ACTIVE_DOCUMENT, frame.GetActiveDocument(&document));
    EXPECT_EQ(nullptr, document);
    EXPECT_EQ(S_OK, frame.Close());
}
