/*
 * Checks the ownership rules and the defaults of the basic engine types: outline items,
 * destinations, page elements, page bitmaps and the engine base class. Counting subclasses raise a
 * global counter when built and lower it when destroyed, so a zero after a delete shows that the
 * whole structure was released. The counters live across tests, so a test that leaves an object
 * behind spoils the counts of those that run after it.
 */
#include <gtest/gtest.h>

#include "TvPdfViewer/engine/BaseEngine.h"
#include "base/StrUtil.h"
#include "ViewerTestUtil.h"

namespace {

// Counts live table-of-contents items.
int gLiveItems = 0;

class CountedItem : public DocToCItem {
public:
    explicit CountedItem(int pageNo) : DocToCItem(str::Format(L"Chapter %d", pageNo), pageNo) { gLiveItems++; }
    // With override the compiler insists on a virtual base destructor, which the deletes through
    // DocToCItem pointers below depend on.
    ~CountedItem() override { gLiveItems--; }
};

TEST(DocToCItem, AddSiblingAppendsAndRemembersTheLastOne) {
    CountedItem* first = new CountedItem(1);
    CountedItem* second = new CountedItem(2);
    CountedItem* third = new CountedItem(3);
    DocToCItem::AddSibling(first, second);
    EXPECT_EQ(second, first->lastSibling);
    // The second call again starts from the first item, yet third must land behind second, and
    // lastSibling must move along with it.
    DocToCItem::AddSibling(first, third);
    EXPECT_EQ(third, first->lastSibling);
    EXPECT_EQ(second, first->next);
    EXPECT_EQ(third, second->next);
    EXPECT_EQ(nullptr, third->next);
    EXPECT_STREQ(L"Chapter 3", third->title);
    delete first;
    EXPECT_EQ(0, gLiveItems) << "deleting the first item deletes its siblings";
}

// Thread entry that takes ownership of the item, so that the whole deletion runs on the stack of
// the new thread.
DWORD WINAPI DeleteItemThread(void* item) {
    delete static_cast<DocToCItem*>(item);
    return 0;
}

TEST(DocToCItem, DeletingHugeListsAndDeepTreesKeepsTheStack) {
    // Thousands of siblings, and a chain of children just as deep: neither
    // may cost one stack frame per item.
    const int count = 200000;
    CountedItem* first = new CountedItem(1);
    for (int i = 2; i <= count; i++)
        DocToCItem::AddSibling(first, new CountedItem(i));
    // The chain of children hangs from the second item, which still has siblings after it, so
    // deletion must go down the deep tree and also finish the long list.
    DocToCItem* deepest = first->next;
    for (int i = 0; i < count; i++) {
        deepest->child = new CountedItem(i);
        deepest = deepest->child;
    }
    // At the bottom of the chain a child gets a sibling of its own, mixing both kinds of link. The
    // total is 200000 siblings, 200000 chained children and these two: 400002.
    deepest->child = new CountedItem(0);
    deepest->child->next = new CountedItem(0);
    EXPECT_EQ(2 * count + 2, gLiveItems);
    // On a thread with a small stack, so that recursion would fail for sure.
    HANDLE thread = CreateThread(nullptr, 256 * 1024, DeleteItemThread, first, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                 nullptr);
    ASSERT_NE(nullptr, thread);
    // The counter is a plain int, so the thread must have ended before it is read again.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(0, gLiveItems);
}

TEST(DocToCItem, MissingTitleBecomesEmpty) {
    DocToCItem item(nullptr);
    ASSERT_NE(nullptr, item.title);
    EXPECT_STREQ(L"", item.title);
    EXPECT_EQ(0, item.pageNo);
    EXPECT_FALSE(item.open);
    EXPECT_EQ(nullptr, item.Destination());
}

TEST(PageDestination, SimpleDestIsOnlyAPlace) {
    SimpleDest dest(4, RectD(DEST_UNSET, 700, DEST_UNSET, DEST_UNSET));
    EXPECT_EQ(nullptr, dest.DestinationKind());
    EXPECT_EQ(4, dest.DestinationPage());
    // The value of DEST_UNSET is written out here, so changing the constant fails this test. Only
    // the 700 was given as a real coordinate.
    EXPECT_EQ(RectD(-999.9, 700, -999.9, -999.9), dest.DestinationRect());
    EXPECT_EQ(nullptr, dest.DestinationValue());
}

int gLiveElements = 0;

class TestElement : public PageElement {
public:
    TestElement() { gLiveElements++; }
    ~TestElement() override { gLiveElements--; }
    int PageNo() override { return 1; }
    RectD Rect() override { return RectD(1, 2, 3, 4); }
    WCHAR* Value() override { return str::Dup(L"http://example.com"); }
};

TEST(PageElement, DeletePageElementsFreesListAndElements) {
    Vec<PageElement*>* elements = new Vec<PageElement*>();
    for (int i = 0; i < 20; i++)
        elements->Append(new TestElement());
    EXPECT_EQ(nullptr, elements->At(0)->AsDestination());
    // The list comes from new and is not deleted here, because the call takes over the list
    // together with its 20 elements.
    DeletePageElements(elements);
    EXPECT_EQ(0, gLiveElements);
    DeletePageElements(nullptr);
}

TEST(PageBitmap, OwnsItsBitmap) {
    HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, nullptr);
    ASSERT_NE(nullptr, bitmap);
    PageBitmap* page = new PageBitmap(bitmap, SizeI(4, 3));
    // GetObjectType returns 0 for a handle that is no longer valid, so the same query shows the
    // bitmap alive before the delete and gone after it.
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(bitmap));
    delete page;
    EXPECT_EQ(0u, GetObjectType(bitmap)) << "deleting the page bitmap deletes the GDI bitmap";
}

// The smallest engine: only what has no default.
class MinimalEngine : public BaseEngine {
public:
    BaseEngine* CreateCopy() override { return nullptr; }
    const WCHAR* SourcePath() override { return nullptr; }
    int PageCount() override { return 10; }
    RectD PageBounds(int) override { return RectD(0, 0, 612, 792); }
    PageBitmap* RenderPageBitmap(int, float, int, RectD*, RenderPurpose, RenderCookie*) override { return nullptr; }
    bool DrawPage(HDC, RectI, int, float, int, RectD*, RenderPurpose, RenderCookie*) override { return false; }
    RectD TransformRect(RectD r, int, float, int, bool) override { return r; }
    PointD TransformPoint(PointD pt, int, float, int, bool) override { return pt; }
    WCHAR* PageText(int, const WCHAR*, RectI**, RenderPurpose, RenderCookie*) override { return nullptr; }
    bool PageIsSingleImage(int) override { return false; }
    const WCHAR* DefaultExtension() override { return L".test"; }
    bool PreloadPage(int) override { return true; }
};

TEST(BaseEngine, DefaultsForDocumentsWithoutExtras) {
    MinimalEngine engine;
    // The label is a string the caller has to free, hence the AutoFree.
    AutoFree<WCHAR> label(engine.PageLabel(7));
    EXPECT_STREQ(L"7", label.get());
    // A label is taken as a page number only if the whole of it is one: "12" gives 12, while "12a"
    // is not cut down to 12 but gives 0, as do the empty and the null label.
    struct Case {
        const WCHAR* label;
        int pageNo;
    } cases[] = {{L"12", 12}, {L"xii", 0}, {L"12a", 0}, {L"", 0}, {nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.pageNo, engine.PageNumberForLabel(c.label)) << (c.label ? c.label : L"(none)");

    // Without an override the content box is the full page box, here 612 by 792.
    EXPECT_EQ(engine.PageBounds(3), engine.PageContentBounds(3, RenderPurpose::Print));
    EXPECT_EQ(0, engine.PageRotation(1));
    EXPECT_EQ(0, engine.LayoutHint());
    EXPECT_FALSE(engine.IsImageSet());
    EXPECT_FLOAT_EQ(96.0f, engine.FileDpi());
    EXPECT_FALSE(engine.HasOutline());
    EXPECT_EQ(nullptr, engine.BuildOutline());
    EXPECT_FALSE(engine.HasPageLabels());
    EXPECT_EQ(nullptr, engine.PageElements(1));
    EXPECT_EQ(nullptr, engine.ElementAt(1, PointD(10, 10)));
    EXPECT_EQ(nullptr, engine.FindNamedDestination(L"chapter1"));
    EXPECT_EQ(nullptr, engine.DocumentProperty("Title"));
    EXPECT_EQ(nullptr, engine.DecryptionKey());
    size_t size = 5;
    EXPECT_EQ(nullptr, engine.CopyFileData(&size));
    engine.TrimMemory();

    // These numbers are pinned, so reordering the enumerators or inserting one between them fails
    // here.
    EXPECT_EQ(0, static_cast<int>(RenderPurpose::View));
    EXPECT_EQ(1, static_cast<int>(RenderPurpose::Print));
    EXPECT_EQ(2, static_cast<int>(RenderPurpose::Export));
}

}  // namespace
