// Links followed through the viewer's link handler: which addresses reach
// the shell, named actions, and where jumps land.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TocDocuments.h"
#include "TocTestUtil.h"
#include "TvPdfViewer/links/LinkHandler.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/engine/XpsBuilder.h"
#include "TvPdfViewer/engine/links/StructuredPdf.h"

namespace {

std::string Uri(const std::string& pdfString) { return "/A << /S /URI /URI " + pdfString + " >>"; }

// The link i of page 1 as the canvas finds it under the pointer.
std::unique_ptr<PageElement> LinkAt(int i) {
    double x, y, dx, dy;
    LinkRect(i, &x, &y, &dx, &dy);
    return std::unique_ptr<PageElement>(gWindow->dm->Engine()->ElementAt(1, PointD(x + dx / 2, y + dy / 2)));
}

// Whether there was a link to follow.
bool Follow(int i) {
    auto link = LinkAt(i);
    if (!link)
        return false;
    gWindow->linkHandler->GotoLink(link->AsDestination());
    return true;
}

struct ShellCase {
    const char* what;
    std::string target;
    const wchar_t* opens;  // none: nothing reaches the shell
};

// Only http, https and mailto reach the shell, in any case; a local file, a
// script, a program or an embedded file never does, however it is spelled.
// A web address needs a host and nothing that ends a command-line argument;
// a mail address keeps only its subject and body.
TEST_F(TocTest, OnlyWebAndMailAddressesReachTheShell) {
    const std::vector<ShellCase> cases = {
        {"upper-case https", Uri("(HTTPS://EXAMPLE.COM/Upper)"), L"HTTPS://EXAMPLE.COM/Upper"},
        {"http", Uri("(http://example.com/a?b=c)"), L"http://example.com/a?b=c"},
        {"mixed-case mailto", Uri("(MailTo:someone@example.com)"), L"MailTo:someone@example.com"},
        {"file", Uri("(file:///C:/Windows/system32/calc.exe)"), nullptr},
        {"upper-case file", Uri("(FILE:///C:/x.exe)"), nullptr},
        {"javascript", Uri("(javascript:alert\\(1\\))"), nullptr},
        {"file after spaces", Uri("(   file:///C:/x.exe)"), nullptr},
        {"https after a space", Uri("( https://example.com/)"), nullptr},
        {"percent-encoded colon", Uri("(file%3A///C:/x.exe)"), nullptr},
        {"percent-encoded scheme", Uri("(%66ile:///C:/x.exe)"), nullptr},
        {"dotless capital I", Uri(Utf16Hex(L"ma\u0130lto:x@example.com")), nullptr},
        {"ftp", Uri("(ftp://example.com/f)"), nullptr},
        {"no scheme", Uri("(www.example.com)"), nullptr},
        {"drive path", Uri("(C:\\\\Windows\\\\notepad.exe)"), nullptr},
        {"UNC path", Uri("(\\\\\\\\server\\\\share\\\\x.exe)"), nullptr},
        {"launch a program", "/A << /S /Launch /F << /Type /Filespec /F (C:/Windows/notepad.exe) >> >>", nullptr},
        {"launch a plain name", "/A << /S /Launch /F (notepad.exe) >>", nullptr},
        {"launch with parameters", "/A << /S /Launch /Win << /F (cmd.exe) /P (/c calc) >> >>", nullptr},
        {"embedded file", "/A << /S /Launch /F << /Type /Filespec /F (a.pdf) /EF << /F {2} >> >> >>", nullptr},
        {"script action", "/A << /S /JavaScript /JS (app.launchURL\\(\"https://example.com\"\\)) >>", nullptr},
        {"remote go-to", "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>", nullptr},
        // Web addresses that name no server, or could break out of the
        // browser's command-line argument.
        {"http without a host", Uri("(http:///C:/Windows/win.ini)"), nullptr},
        {"http without slashes", Uri("(http:example.com/a)"), nullptr},
        {"https with only a port", Uri("(https://:443/a)"), nullptr},
        {"double quote", Uri("(https://example.com/a\" --new-window x)"), nullptr},
        {"single quote", Uri("(https://example.com/a' -x)"), nullptr},
        {"backslash", Uri("(https://example.com\\\\@evil.example/)"), nullptr},
        {"line feed", Uri("(https://example.com/a\nb)"), nullptr},
        {"tab", Uri("(https://example.com/a\tb)"), nullptr},
        {"C1 control", Uri(Utf16Hex(L"https://example.com/\u0085x")), nullptr},
        {"mail fields other than subject and body dropped",
         Uri("(mailto:a@example.com?cc=b@example.com&Subject=Hi&attach=C:/secret.txt&body=Text&bcc=c@example.com)"),
         L"mailto:a@example.com?Subject=Hi&body=Text"},
        {"mail with only an attachment", Uri("(mailto:a@example.com?attach=C:/secret.txt)"), L"mailto:a@example.com"},
    };
    std::vector<std::string> targets;
    for (const ShellCase& c : cases)
        targets.push_back(c.target);
    LoadAndWait(LinkedPdf(3, targets));
    PointL before = gWindow->dm->ScrollOffset();
    for (size_t i = 0; i < cases.size(); i++) {
        opened.clear();
        // The parser may drop an action it cannot use (a launch without a
        // file): then there is nothing to follow, which is as good.
        bool followed = Follow(static_cast<int>(i));
        EXPECT_TRUE(followed || !cases[i].opens) << cases[i].what << ": no link";
        Settle();
        if (cases[i].opens)
            EXPECT_EQ(opened, std::vector<std::wstring>{cases[i].opens}) << cases[i].what;
        else
            EXPECT_TRUE(opened.empty()) << cases[i].what << " opened " << testing::PrintToString(opened);
        EXPECT_EQ(before, gWindow->dm->ScrollOffset()) << cases[i].what << " moved the view";
    }
}

// Every link of page 1, followed in turn as a click would follow it.
void FollowEveryLinkOfPage1() {
    Vec<PageElement*>* elements = gWindow->dm->Engine()->PageElements(1);
    ASSERT_TRUE(elements);
    for (PageElement* element : *elements) {
        if (element->AsDestination())
            gWindow->linkHandler->GotoLink(element->AsDestination());
    }
    DeletePageElements(elements);
}

std::string XpsLinkPath(int i, const std::string& uri) {
    int y = 40 + i * 60;
    return "<Path Fill=\"#FF0000C0\" Data=\"M 40," + std::to_string(y) + " L 240," + std::to_string(y) + " 240," +
           std::to_string(y + 40) + " 40," + std::to_string(y + 40) + " Z\" FixedPage.NavigateUri=\"" + uri + "\"/>";
}

// The other ways an address reaches the handler: the links of an XPS page,
// and addresses written in a PDF page's text. Only web and mail addresses
// reach the shell from them too.
TEST_F(TocTest, XpsLinksAndAddressesInTextReachTheShellOnlyAsWebOrMail) {
    const std::vector<std::string> xpsTargets = {
        "HTTPS://EXAMPLE.COM/xps", "mailto:someone@example.com", "file:///C:/Windows/notepad.exe",
        "FILE:///C:/x.exe", "javascript:alert(1)", "\\\\server\\share\\x.exe", "C:\\Windows\\notepad.exe",
        "notepad.exe", "ftp://example.com/f", "%66ile:///C:/x.exe",
    };
    std::string page = "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"816\" Height=\"1056\">";
    for (size_t i = 0; i < xpsTargets.size(); i++)
        page += XpsLinkPath(static_cast<int>(i), xpsTargets[i]);
    page += "</FixedPage>";
    LoadAndWait(ZipParts(PagesXpsParts({page, SquarePage("816", "1056")})));
    PointL before = gWindow->dm->ScrollOffset();
    FollowEveryLinkOfPage1();
    Settle();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"HTTPS://EXAMPLE.COM/xps", L"mailto:someone@example.com"}));
    EXPECT_EQ(before, gWindow->dm->ScrollOffset()) << "a link of the XPS page moved the view";

    TearDown();
    SetUp();
    StructuredPdf pdf(1);
    int font = pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.SetPageExtra(1, "/Resources << /Font << /F1 " + Ref(font) + " >> >>");
    pdf.SetPageContent(1, "BT /F1 14 Tf 72 700 Td (Visit www.example.com/page today) Tj 0 -30 Td "
                          "(or http://example.org/a and write to someone@example.com now) Tj 0 -30 Td "
                          "(but not file:///C:/x.exe or javascript:alert) Tj ET");
    LoadAndWait(pdf.Build());
    FollowEveryLinkOfPage1();
    Settle();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"http://example.org/a", L"http://www.example.com/page",
                                                 L"mailto:someone@example.com"}));
}

// The same check when the user clicks the link on the canvas.
TEST_F(TocTest, AClickOnAWebLinkOpensItInTheBrowser) {
    LoadAndWait(LinkedPdf(2, {Uri("(HTTPS://example.com/clicked)"), Uri("(file:///C:/clicked.exe)")}));
    for (int i = 0; i < 2; i++) {
        double x, y, dx, dy;
        LinkRect(i, &x, &y, &dx, &dy);
        PointI at = gWindow->dm->PageToScreen(1, PointD(x + dx / 2, y + dy / 2));
        SendMessageW(gWindow->hwndCanvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(gWindow->hwndCanvas, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    Settle();
    EXPECT_EQ(opened, std::vector<std::wstring>{L"HTTPS://example.com/clicked"});
}

// Named actions turn pages, step through the history and toggle
// presentation; unknown names do nothing.
TEST_F(TocTest, NamedActionsActOnTheView) {
    LoadAndWait(LinkedPdf(6, {"/A << /S /Named /N /NextPage >>", "/A << /S /Named /N /LastPage >>",
                              "/A << /S /Named /N /FirstPage >>", "/A << /S /Named /N /GoBack >>",
                              "/A << /S /Named /N /FullScreen >>", "/A << /S /Named /N /NoSuchAction >>",
                              "/A << /S /Named /N /ZoomTo >>"}));
    DisplayModel* dm = gWindow->dm;
    Follow(0);
    EXPECT_EQ(2, dm->CurrentPage());
    Follow(1);
    EXPECT_EQ(6, dm->CurrentPage());
    // The link is on page 1: follow it from there.
    Follow(2);
    EXPECT_EQ(1, dm->CurrentPage());
    Follow(3);
    EXPECT_EQ(6, dm->CurrentPage());
    dm->FirstPage();
    PointL before = dm->ScrollOffset();
    Follow(5);
    Follow(6);
    Settle();
    EXPECT_EQ(before, dm->ScrollOffset());
    EXPECT_FALSE(gWindow->presentation);

    // In presentation the same link leaves it again.
    Follow(4);
    ASSERT_TRUE(PumpUntil([] { return gWindow->presentation; }));
    Follow(4);
    ASSERT_TRUE(PumpUntil([] { return !gWindow->presentation; }));
}

// Where a jump lands, against ShowPage's own placement of the same page:
// a top coordinate goes to the top of the view and keeps the horizontal
// position, a point without coordinates keeps the position inside the page,
// and a destination without a page does nothing.
TEST_F(TocTest, JumpsLandWhereTheDestinationSays) {
    LoadAndWait(LinkedPdf(8, {"/Dest [{7} /FitH 500]", "/Dest [{7} /FitH 2000]", "/Dest [{2} /XYZ null null 0]",
                              "/Dest [-1 /Fit]", "/Dest [99 /Fit]", "/Dest [{4} /XYZ 200 600 0]"}));
    DisplayModel* dm = gWindow->dm;
    dm->SetZoom(300.0f);
    auto topOf = [dm](int pageNo) { return dm->PageInfoFor(pageNo)->pageOnScreen.y; };
    auto transformedY = [dm](int pageNo, double y) {
        return dm->Engine()->TransformPoint(PointD(0, y), pageNo, dm->Scale(), dm->Rotation()).Rounded().y;
    };
    dm->ShowPage(7, 0, false, 37);
    int pageTop = topOf(7);

    dm->ShowPage(1, 0, false, 37);
    Follow(0);
    EXPECT_EQ(pageTop - transformedY(7, 500), topOf(7)) << "FitH 500";
    EXPECT_EQ(37, dm->ScrollOffset().x) << "FitH keeps the horizontal position";

    dm->ShowPage(1, 0, false, 37);
    Follow(1);
    EXPECT_EQ(pageTop, topOf(7)) << "a top above the page goes to the page's top";

    dm->ShowPage(2, 0, false, 0);
    int page2Top = topOf(2);
    dm->ShowPage(1, 120, false, 0);
    Follow(2);
    EXPECT_EQ(page2Top - 120, topOf(2)) << "no coordinates keep the place inside the page";

    for (int i : {3, 4}) {
        dm->ShowPage(1, 50, false, 10);
        PointL before = dm->ScrollOffset();
        Follow(i);
        EXPECT_EQ(before, dm->ScrollOffset()) << "link " << i << " has no page of this document";
    }

    dm->ShowPage(4, 0, false, 0);
    PointI page4 = dm->PageInfoFor(4)->pageOnScreen.TL();
    dm->ShowPage(1, 0, false, 0);
    Follow(5);
    PointI corner = dm->Engine()->TransformPoint(PointD(200, 600), 4, dm->Scale(), dm->Rotation()).Rounded();
    EXPECT_EQ(page4.y - corner.y, topOf(4)) << "XYZ";
    // The left coordinate becomes the horizontal scroll position as it is.
    EXPECT_EQ(corner.x, dm->ScrollOffset().x) << "XYZ left edge";
}

}  // namespace
