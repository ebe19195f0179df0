#include "TvPdfViewer/model/TextSearch.h"

#include <shlwapi.h>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <new>

#include "TvPdfViewer/model/ViewerInvariant.h"
#include "base/StrUtil.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/TextSearch";

// CJK and the blocks after it: every character is a word of its own.
constexpr WCHAR FIRST_CJK = 0x2E80;

bool IsAlnum(WCHAR c) { return c && IsCharAlphaNumericW(c); }
// A character that extends a run of word characters.
bool IsWordChar(WCHAR c) { return c < FIRST_CJK && IsAlnum(c); }
bool IsSpace(WCHAR c) { return c && iswspace(c); }

// CharLowerW lower-cases a single character passed in the pointer's low word.
WCHAR Lower(WCHAR c) {
    return static_cast<WCHAR>(reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<WCHAR*>(static_cast<UINT_PTR>(c)))));
}

}  // namespace

TextSearch::TextSearch(BaseEngine* engine, size_t textBudget)
    : TextSelection(engine), textBudget(textBudget) {
    int count = engine ? engine->PageCount() : 0;
    noMatchPages = new (std::nothrow) bool[count > 0 ? count : 1]();
    cache = new (std::nothrow) CachedText[count > 0 ? count : 1]();
    if (noMatchPages && cache)
        pages = count;
}

TextSearch::~TextSearch() {
    Reset();
    for (int i = 0; i < pages; i++)
        free(cache[i].text);
    delete[] cache;
    delete[] noMatchPages;
}

void TextSearch::Reset() {
    free(findText);
    free(probe);
    free(lowerProbe);
    free(lastQuery);
    findText = probe = lowerProbe = lastQuery = nullptr;
    currentText = nullptr;
    TextSelection::Reset();
}

// ---- The query ----

void TextSearch::SetQuery(const WCHAR* text) {
    if (!text)
        return;
    while (IsSpace(*text))
        text++;
    if (lastQuery && str::Eq(text, lastQuery))
        return;
    Reset();
    lastQuery = str::Dup(text);
    findText = str::Dup(text);
    if (!lastQuery || !findText) {
        Reset();
        return;
    }
    const WCHAR* end = findText;
    if (IsWordChar(*end)) {
        while (IsWordChar(*end))
            end++;
    } else if (*end) {
        end++;
    }
    probe = str::DupN(findText, static_cast<size_t>(end - findText));
    lowerProbe = str::Dup(probe);
    if (lowerProbe)
        CharLowerBuffW(lowerProbe, static_cast<DWORD>(wcslen(lowerProbe)));

    // One trailing space asks for whole words; more than one ask for the
    // word anywhere. The spaces are not part of the match.
    size_t len = wcslen(findText);
    wholeWord = false;
    if (len > 0 && findText[len - 1] == L' ') {
        wholeWord = !(len > 1 && findText[len - 2] == L' ');
        while (len > 0 && IsSpace(findText[len - 1]))
            findText[--len] = L'\0';
    }
    for (int i = 0; i < pages; i++)
        noMatchPages[i] = false;
}

void TextSearch::SetForward(bool newForward) {
    if (forward == newForward)
        return;
    forward = newForward;
    if (findText) {
        // The match just found is not found again from its other end.
        int len = static_cast<int>(wcslen(findText));
        searchPos += forward ? len : -len;
        if (searchPos < 0)
            searchPos = 0;
    }
}

// ---- Matching ----

int TextSearch::MatchLength(const WCHAR* start) const {
    if (!findText || !currentText || !start)
        return -1;
    if (!TV_INVARIANT(SOURCE_UNIT, !IsSpace(*start)))
        return -1;
    if (wholeWord && start > currentText && IsAlnum(start[-1]) && IsAlnum(start[0]))
        return -1;
    const WCHAR* q = findText;
    const WCHAR* t = start;
    while (*q) {
        if (!*t)
            return -1;
        if (!(IsSpace(*q) && IsSpace(*t)) && Lower(*q) != Lower(*t))
            return -1;
        q++;
        t++;
        if (IsWordChar(q[-1]))
            continue;
        // Whitespace after punctuation, spaces and CJK matches any amount,
        // none included, on both sides.
        while (IsSpace(*q))
            q++;
        // Whitespace after the last character is not part of the match.
        while (*q && IsSpace(*t))
            t++;
    }
    if (wholeWord && t > currentText && IsAlnum(t[-1]) && IsAlnum(t[0]))
        return -1;
    return static_cast<int>(t - start);
}

const WCHAR* TextSearch::NextCandidate(const WCHAR* text, int from) const {
    if (forward)
        return StrStrIW(text + from, probe);
    if (from <= 0)
        return nullptr;
    return StrRStrIW(text, text + from, probe);
}

bool TextSearch::TextMayMatch(const WCHAR* text, int len) {
    if (!lowerProbe)
        return true;
    const WCHAR* saved = currentText;
    currentText = text;
    bool found = false;
    // The cached text is lower-cased: a plain substring search finds every
    // place where the probe matches ignoring case.
    for (const WCHAR* c = wcsstr(text, lowerProbe); c && !found; c = wcsstr(c + 1, lowerProbe)) {
        if (c >= text + len)
            break;
        found = MatchLength(c) > 0;
    }
    currentText = saved;
    return found;
}

bool TextSearch::FindInPage(int pageNo) {
    if (!probe || !*probe)
        return false;
    if (pageNo == 0)
        pageNo = searchPage;
    searchPage = pageNo;
    if (!currentText)
        return false;
    for (;;) {
        const WCHAR* candidate = NextCandidate(currentText, searchPos);
        if (!candidate)
            return false;
        int pos = static_cast<int>(candidate - currentText);
        searchPos = forward ? pos + 1 : pos;
        int len = MatchLength(candidate);
        if (len <= 0)
            continue;
        StartAt(pageNo, pos);
        ExtendTo(pageNo, pos + len);
        searchPos = forward ? pos + len : pos;
        // A match of characters without boxes cannot be shown.
        if (result.len > 0)
            return true;
    }
}

bool TextSearch::FindFromPage(int pageNo, SearchTracker* tracker) {
    if (!probe || !*probe)
        return false;
    int total = pages;
    while (1 <= pageNo && pageNo <= total) {
        if (tracker && !tracker->ReportProgress(pageNo, total))
            break;
        if (!noMatchPages[pageNo - 1]) {
            currentText = nullptr;
            TextSelection::Reset();
            int len = 0;
            const WCHAR* text = CachedPageText(pageNo, &len);
            // Stopped while the page's text was extracted.
            if (!text)
                return false;
            if (TextMayMatch(text, len)) {
                // Only now the page's character boxes are needed.
                LoadPage(pageNo);
                int fullLen = 0;
                currentText = LoadedText(pageNo, &fullLen);
                searchPos = forward ? 0 : fullLen;
                if (FindInPage(pageNo))
                    return true;
            }
            noMatchPages[pageNo - 1] = true;
        }
        pageNo += forward ? 1 : -1;
    }
    searchPage = forward ? total + 1 : 0;
    return false;
}

TextSearch* TextSearch::SearchFrom(int pageNo, const WCHAR* text, SearchTracker* tracker) {
    SetQuery(text);
    return FindFromPage(pageNo, tracker) ? this : nullptr;
}

TextSearch* TextSearch::SearchAgain(SearchTracker* tracker) {
    if (!TV_INVARIANT(SOURCE_UNIT, findText))
        return nullptr;
    if (tracker && !tracker->ReportProgress(searchPage, pages))
        return nullptr;
    if (FindInPage(0))
        return this;
    return FindFromPage(searchPage + (forward ? 1 : -1), tracker) ? this : nullptr;
}

// ---- The page text cache ----

const WCHAR* TextSearch::CachedPageText(int pageNo, int* len) {
    CachedText& slot = cache[pageNo - 1];
    slot.lastUse = ++useClock;
    if (!slot.text) {
        bool aborted = false;
        WCHAR* text = ExtractPageText(pageNo, nullptr, &aborted);
        if (aborted)
            return nullptr;
        extractions++;
        // A page whose text cannot be read is a page without text.
        if (!text)
            text = static_cast<WCHAR*>(calloc(1, sizeof(WCHAR)));
        slot.text = text;
        slot.len = text ? static_cast<int>(wcslen(text)) : 0;
        if (slot.len > 0)
            CharLowerBuffW(text, static_cast<DWORD>(slot.len));
        cachedChars += slot.len;
        // The page being searched stays, even when it alone is over budget.
        EvictDownTo(textBudget, pageNo);
    }
    *len = slot.len;
    return slot.text ? slot.text : L"";
}

void TextSearch::EvictDownTo(size_t budget, int keepPage) {
    while (cachedChars > budget) {
        int oldest = -1;
        for (int i = 0; i < pages; i++) {
            if (cache[i].text && cache[i].len > 0 && i != keepPage - 1 &&
                (oldest < 0 || cache[i].lastUse < cache[oldest].lastUse))
                oldest = i;
        }
        if (oldest < 0)
            return;
        free(cache[oldest].text);
        cache[oldest].text = nullptr;
        cachedChars -= cache[oldest].len;
        cache[oldest].len = 0;
    }
}
