// A document of every application kind opened from bytes against the fake
// server: activated in place inside the host window, following its size, and
// gone with its server process when closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TvOfficeFrame/OfficeFrame.h"
#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeFixtures.h"
#include "officeserver/FakeServerProtocol.h"

using namespace officetest;

namespace {

bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

RECT ClientOf(HWND hwnd) {
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    return rc;
}

}  // namespace

TEST(OfficeHost, EachApplicationIsActivatedInPlaceAndFollowsTheHost) {
    for (const KindCase& kind : KIND_CASES) {
        SCOPED_TRACE(Narrow(kind.application));
        FakeServer server;
        HostWindow host(640, 480);
        std::string bytes = CompoundDocument(kind.clsid, std::wstring(L"报告 ") + kind.application);
        ASSERT_FALSE(bytes.empty());

        auto frame = std::make_unique<COfficeFrame>();
        frame->m_hwnd = host.Hwnd();
        ASSERT_EQ(S_OK, frame->Open(bytes.data(), bytes.size(), kind.kind, 0)) << Join(server.Lines());
        frame->Resize();
        EXPECT_TRUE(server.HasLine("create " + Narrow(kind.clsid) + " " + Narrow(kind.application)));
        EXPECT_TRUE(server.HasLine("load class=" + Narrow(kind.clsid) + " title=\xe6\x8a\xa5\xe5\x91\x8a " +
                                   Narrow(kind.application)))
            << "the document's own bytes reach the server";

        // The server's window lies inside the host window and covers its client area.
        HWND serverWindow = frame->ServerWindow();
        ASSERT_TRUE(serverWindow != nullptr);
        EXPECT_TRUE(IsChild(host.Hwnd(), serverWindow));
        EXPECT_TRUE(IsWindowVisible(serverWindow));
        wchar_t className[64] = {};
        GetClassNameW(serverWindow, className, 64);
        EXPECT_STREQ(L"TavrelFakeOfficeDocument", className);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return RectIn(serverWindow, host.Hwnd()) == ClientOf(host.Hwnd()); }))
            << Text(RectIn(serverWindow, host.Hwnd())) << " in " << Text(ClientOf(host.Hwnd()));

        // Larger, then smaller: the server's window follows each time.
        for (SIZE size : {SIZE{900, 620}, SIZE{300, 200}}) {
            host.SetClientSize(size.cx, size.cy);
            frame->Resize();
            RECT expected = {0, 0, size.cx, size.cy};
            EXPECT_TRUE(testsupport::PumpUntil([&] { return RectIn(serverWindow, host.Hwnd()) == expected; }))
                << Text(RectIn(serverWindow, host.Hwnd())) << " for " << Text(expected) << "\n"
                << Join(server.Lines());
        }

        // Closing releases everything: the server's document and its process.
        EXPECT_EQ(S_OK, frame->Close());
        EXPECT_FALSE(frame->HasDocument());
        EXPECT_TRUE(server.WaitForLine("document released"));
        EXPECT_TRUE(server.WaitForExit()) << "the server process ends";
        EXPECT_EQ(S_OK, frame->Close()) << "closing twice is harmless";
    }
}

TEST(OfficeHost, PackageReachesTheServerUnderThePackageClass) {
    const struct {
        int kind;
        const char* clsid;
        const char* application;
    } cases[] = {
        {0x101, "{F4754C9B-64F5-4B40-8AF4-679732AC0607}", "Word"},
        {0x102, "{00020830-0000-0000-C000-000000000046}", "Excel"},
        {0x104, "{CF4F55F4-8F87-4D47-80BB-5808164BB3F8}", "PowerPoint"},
        {0x110, "{00021A20-0000-0000-C000-000000000046}", "Visio"},
    };
    std::string package = WordPackage();
    char expected[96];
    snprintf(expected, sizeof(expected), " package bytes=%u hash=%08x", static_cast<unsigned>(package.size()),
             fakeoffice::Fnv1a(package));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        FakeServer server;
        HostWindow host(500, 400);
        COfficeFrame frame;
        frame.m_hwnd = host.Hwnd();
        ASSERT_EQ(S_OK, frame.Open(package.data(), package.size(), c.kind, 0));
        EXPECT_TRUE(server.HasLine(std::string("create ") + c.clsid + " " + c.application));
        EXPECT_TRUE(server.HasLine(std::string("load class=") + c.clsid + expected))
            << "the package arrives whole, in a storage of the package class";
        EXPECT_TRUE(frame.ServerWindow() != nullptr);
        frame.Close();
        EXPECT_TRUE(server.WaitForExit());
    }
}

TEST(OfficeHost, MacrosAreForcedOffBeforeTheDocumentLoads) {
    std::string package = WordPackage();
    const struct {
        const char* what;
        int kind;
        std::string bytes;
        const wchar_t* options;
        const char* seen;  // the setting the server had when the document came
    } cases[] = {
        {"compound file", 0x101, CompoundDocument(KIND_CASES[0].clsid, L"宏"), L"", "load security=I4:3"},
        {"package", 0x102, package, L"", "load security=I4:3"},
        {"Visio, through the verbs", 0x110, CompoundDocument(KIND_CASES[4].clsid, L"宏"), L"no-docobj",
         "load security=I4:3"},
        // Without an automation object there is nothing to set; the document opens.
        {"no automation object", 0x101, CompoundDocument(KIND_CASES[0].clsid, L"宏"), L"no-dispatch",
         "load security=unset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.options);
        HostWindow host(400, 300);
        COfficeFrame frame;
        frame.m_hwnd = host.Hwnd();
        EXPECT_TRUE(SUCCEEDED(frame.Open(c.bytes.data(), c.bytes.size(), c.kind, 0))) << Join(server.Lines());
        EXPECT_TRUE(server.HasLine(c.seen)) << Join(server.Lines());
        EXPECT_TRUE(server.HasLineStartingWith("load class=")) << "the document was loaded after it";
        frame.Close();
        EXPECT_TRUE(server.WaitForExit());
    }
}

TEST(OfficeHost, ProjectHasNoPackageClass) {
    FakeServer server;
    HostWindow host(300, 200);
    COfficeFrame frame;
    frame.m_hwnd = host.Hwnd();
    std::string package = WordPackage();
    EXPECT_EQ(E_INVALIDARG, frame.Open(package.data(), package.size(), 0x108, 0));
    EXPECT_FALSE(frame.ServerWindow());
    EXPECT_TRUE(server.Processes().empty()) << "no server is started for it";
    frame.Close();
}

TEST(OfficeHost, ObjectWithoutDocumentViewIsActivatedThroughItsVerb) {
    FakeServer server(L"no-docobj");
    HostWindow host(500, 360);
    COfficeFrame frame;
    frame.m_hwnd = host.Hwnd();
    std::string bytes = CompoundDocument(KIND_CASES[1].clsid, L"No view");
    // UI activation through the verb reports S_FALSE: still a success.
    ASSERT_EQ(S_FALSE, frame.Open(bytes.data(), bytes.size(), KIND_CASES[1].kind, 0)) << Join(server.Lines());
    EXPECT_TRUE(server.HasLine("doverb -5 0,0,500,360")) << Join(server.Lines());
    EXPECT_FALSE(server.HasLine("createview"));
    HWND serverWindow = frame.ServerWindow();
    ASSERT_TRUE(serverWindow != nullptr);
    EXPECT_TRUE(IsChild(host.Hwnd(), serverWindow));
    host.SetClientSize(420, 300);
    frame.Resize();
    RECT expected = {0, 0, 420, 300};
    EXPECT_TRUE(testsupport::PumpUntil([&] { return RectIn(serverWindow, host.Hwnd()) == expected; }))
        << Text(RectIn(serverWindow, host.Hwnd())) << "\n" << Join(server.Lines());
    // Print goes to the object itself when there is no view.
    server.ClearLog();
    EXPECT_EQ(S_OK, frame.ExecPrintCommand(0));
    EXPECT_TRUE(server.HasLine("exec 6 1"));
    frame.Close();
    EXPECT_TRUE(server.WaitForExit());
}

TEST(OfficeHost, FocusStaysOursAndKeysReachTheServer) {
    // A window of the server's thread never holds this thread's focus: every
    // later change of focus would wait for that thread.
    FakeServer server;
    HostWindow host(400, 300);
    COfficeFrame frame;
    frame.m_hwnd = host.Hwnd();
    std::string bytes = CompoundDocument(KIND_CASES[1].clsid, L"Keys");
    ASSERT_EQ(S_OK, frame.Open(bytes.data(), bytes.size(), KIND_CASES[1].kind, 0)) << Join(server.Lines());
    EXPECT_EQ(frame.DocumentWindow(), GetFocus());
    SendMessageW(frame.DocumentWindow(), WM_KEYDOWN, VK_DOWN, 1);
    SendMessageW(frame.DocumentWindow(), WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001));
    EXPECT_TRUE(server.WaitForLine("key down VK_DOWN 00000001")) << Join(server.Lines());
    EXPECT_TRUE(server.WaitForLine("key up VK_DOWN c0000001"));
    frame.Close();
    EXPECT_TRUE(server.WaitForExit());
}

TEST(OfficeHost, ServerThatFailsHangsOrCrashesNeverHoldsTheHost) {
    // A hung server is given up after this long.
    office::SetServerCallLimit(3000);
    const struct {
        const wchar_t* options;
        bool opens;
    } cases[] = {
        {L"refuse", false}, {L"crash-load", false}, {L"hang-load", false}, {L"crash-close", true}, {L"hang-close", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.options));
        FakeServer server(c.options);
        HostWindow host(400, 300);
        COfficeFrame frame;
        frame.m_hwnd = host.Hwnd();
        std::string bytes = CompoundDocument(KIND_CASES[0].clsid, L"Bad server");
        HRESULT hr = frame.Open(bytes.data(), bytes.size(), KIND_CASES[0].kind, 0);
        EXPECT_EQ(c.opens, SUCCEEDED(hr)) << std::hex << hr << "\n" << Join(server.Lines());
        EXPECT_EQ(S_OK, frame.Close());
        EXPECT_FALSE(frame.HasDocument());
        EXPECT_EQ(nullptr, GetWindow(host.Hwnd(), GW_CHILD)) << "the document window is gone";
        if (c.options == std::wstring(L"refuse")) {
            EXPECT_TRUE(server.WaitForExit()) << "a refusing server is released all the same";
        }
    }
    office::SetServerCallLimit(60000);
}

TEST(OfficeHost, ServerThatHangsWhileActivatingOrOnACommandIsGivenUp) {
    office::SetServerCallLimit(3000);
    // Through the document view, then through the verbs: the server's window
    // exists in ours when it stops answering.
    for (const wchar_t* options : {L"hang-activate", L"hang-activate,no-docobj"}) {
        SCOPED_TRACE(Narrow(options));
        FakeServer server(options);
        HostWindow host(400, 300);
        COfficeFrame frame;
        frame.m_hwnd = host.Hwnd();
        std::string bytes = CompoundDocument(KIND_CASES[0].clsid, L"Hangs");
        EXPECT_EQ(office::SERVER_TIMEOUT, frame.Open(bytes.data(), bytes.size(), KIND_CASES[0].kind, 0))
            << Join(server.Lines());
        EXPECT_TRUE(server.HasLine("uiactivate hanging")) << Join(server.Lines());
        EXPECT_TRUE(server.HasLineStartingWith("window ")) << "the server's window was made";
        EXPECT_TRUE(frame.ServerHung());
        EXPECT_EQ(S_OK, frame.Close());
        EXPECT_FALSE(frame.HasDocument());
        EXPECT_EQ(nullptr, GetWindow(host.Hwnd(), GW_CHILD)) << "nothing is left in the host window";
    }

    // A view command: the first call that hangs is the last one made.
    FakeServer server(L"hang-invoke");
    HostWindow host(400, 300);
    COfficeFrame frame;
    frame.m_hwnd = host.Hwnd();
    std::string bytes = CompoundDocument(KIND_CASES[0].clsid, L"Hangs later");
    ASSERT_EQ(S_OK, frame.Open(bytes.data(), bytes.size(), KIND_CASES[0].kind, 0)) << Join(server.Lines());
    EXPECT_EQ(office::SERVER_TIMEOUT, frame.SetZoom(150));
    EXPECT_TRUE(frame.ServerHung());
    int zoom = 42;
    EXPECT_EQ(office::SERVER_TIMEOUT, frame.GetZoom(&zoom));
    EXPECT_EQ(42, zoom);
    EXPECT_EQ(office::SERVER_TIMEOUT, frame.ScrollPage(false));
    EXPECT_EQ(office::SERVER_TIMEOUT, frame.ExecPrintCommand(0));
    EXPECT_EQ(office::SERVER_TIMEOUT, frame.Resize());
    size_t hung = 0;
    for (const std::string& line : server.Lines())
        hung += line.find("hanging") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1u, hung) << "nothing more is asked of a hung server\n" << Join(server.Lines());
    EXPECT_EQ(S_OK, frame.Close());
    EXPECT_EQ(nullptr, GetWindow(host.Hwnd(), GW_CHILD));
    office::SetServerCallLimit(60000);
}

TEST(OfficeHost, RejectedActivationIsRetriedForVisioOnly) {
    const struct {
        int kind;
        int rejections;  // calls of DoVerb the server turns away
        bool opens;
        size_t attempts;  // calls of DoVerb made until activation succeeds or stops
    } cases[] = {
        {0x110, 3, true, 4},   // in place (rejected), shown after 200, 400 (rejected), 600 ms
        {0x110, 9, false, 5},  // the first call and four retries, then the rejection is the result
        {0x101, 1, false, 1},  // other applications are not retried
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rejections);
        FakeServer server(L"no-docobj,reject=" + std::to_wstring(c.rejections));
        HostWindow host(400, 300);
        COfficeFrame frame;
        frame.m_hwnd = host.Hwnd();
        const KindCase& kind = c.kind == 0x110 ? KIND_CASES[4] : KIND_CASES[0];
        std::string bytes = CompoundDocument(kind.clsid, L"Busy");
        HRESULT hr = frame.Open(bytes.data(), bytes.size(), kind.kind, 0);
        std::vector<std::string> verbs;  // what the server saw, before UI activation
        for (const std::string& line : server.Lines()) {
            if (line == "doverb rejected" || line.rfind("doverb -1 ", 0) == 0 || line.rfind("doverb -5 ", 0) == 0)
                verbs.push_back(line.substr(0, 10));
        }
        if (c.opens) {
            EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr << "\n" << Join(server.Lines());
            std::vector<std::string> expected(c.attempts - 1, "doverb rej");
            expected.push_back("doverb -1 ");  // shown, not activated in place
            EXPECT_EQ(expected, verbs) << Join(server.Lines());
            EXPECT_TRUE(frame.ServerWindow() != nullptr);
        } else {
            EXPECT_EQ(RPC_E_CALL_REJECTED, hr) << Join(server.Lines());
            EXPECT_EQ(std::vector<std::string>(c.attempts, "doverb rej"), verbs) << Join(server.Lines());
        }
        frame.Close();
        EXPECT_TRUE(server.WaitForExit());
    }
}

// A class only an in-process server serves here (the test prefix has the fake
// server as the local server of the applications' classes).
constexpr wchar_t INPROC_ONLY_CLASS[] = L"{6C3B1F52-0E4A-4C7D-9A57-2D8E41B0C9A3}";

class InprocOnlyFrame : public COfficeFrame {
public:
    HRESULT ClsidForKind(int, int, CLSID* clsid) override { return CLSIDFromString(INPROC_ONLY_CLASS, clsid); }
};

// Counts what it is asked to create, and creates nothing.
class CountingFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** out) override {
        ++created;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    int created = 0;
};

TEST(OfficeHost, ServersRunOnlyInTheirOwnProcess) {
    // A class served in this process alone, as an InprocServer32 entry would
    // serve it (without touching the prefix's registry).
    CountingFactory factory;
    CLSID inprocOnly;
    CLSIDFromString(INPROC_ONLY_CLASS, &inprocOnly);
    DWORD cookie = 0;
    ASSERT_EQ(S_OK, CoRegisterClassObject(inprocOnly, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
    IUnknown* probe = nullptr;
    CoCreateInstance(inprocOnly, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&probe));
    ASSERT_EQ(1, factory.created) << "the class is served in this process";
    {
        FakeServer server;
        HostWindow host(400, 300);
        std::string bytes = CompoundDocument(KIND_CASES[0].clsid, L"进程内");
        InprocOnlyFrame frame;
        frame.m_hwnd = host.Hwnd();
        EXPECT_TRUE(FAILED(frame.Open(bytes.data(), bytes.size(), KIND_CASES[0].kind, 0)));
        EXPECT_EQ(1, factory.created) << "the host asked for no in-process object";
        EXPECT_FALSE(frame.HasDocument() && frame.ServerWindow());
        frame.Close();
        EXPECT_EQ(nullptr, GetWindow(host.Hwnd(), GW_CHILD));
    }
    CoRevokeClassObject(cookie);
}

// Not a test: writes a Word document for the fake server to the file named by
// --showcase=PATH, to look at the reader with it (./tavrel shot PATH OUT.png).
// Under Wine 8 the server's window, another process's, is not drawn inside
// the reader: what shows there is the reader around it and its dialogs.
TEST(OfficeHost, DISABLED_WriteShowcaseDocument) {
    std::wstring path = testsupport::CommandLineOption(L"showcase");
    ASSERT_FALSE(path.empty()) << "--showcase=PATH";
    std::string bytes = CompoundDocument(KIND_CASES[0].clsid, L"2026 年度工作报告");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(bytes.size(), written);
}
