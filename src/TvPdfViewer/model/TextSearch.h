// Finding a query in the document's page text, page by page forwards or
// backwards, and selecting the match (as a TextSelection does).
//
// Matching ignores case. Whitespace in the query matches any run of
// whitespace in the text; after punctuation and CJK characters whitespace is
// optional on both sides, so words broken across lines still match. A query
// ending in one space matches whole words only (two or more spaces: anywhere);
// the trailing space is not part of the match.
//
// Threads: one thread at a time (the find thread while it runs, the UI thread
// before and after).
//
// Page texts: to decide whether a page holds a match, only its text is
// needed. Those texts (2 bytes a character, no character boxes, lower-cased
// once so that candidates are found by a plain substring search) are kept in
// a cache of at most SEARCH_TEXT_BUDGET characters, the least recently used page
// going first, so that a second search of the same document does not extract
// its pages again. Only a page with a candidate match has its text fetched
// with character boxes (through the TextSelection's own page slots).
#pragma once
#include <windows.h>

#include "TvPdfViewer/model/TextSelection.h"

// Told about every page before it is searched; false stops the search.
class SearchTracker {
public:
    virtual ~SearchTracker() = default;
    virtual bool ReportProgress(int current, int total) = 0;
};

// 8 M characters: 16 MB of cached text, some 2,500 dense pages.
constexpr size_t SEARCH_TEXT_BUDGET = 8u * 1024 * 1024;

class TextSearch : public TextSelection {
public:
    // The engine must outlive this object.
    explicit TextSearch(BaseEngine* engine, size_t textBudget = SEARCH_TEXT_BUDGET);
    ~TextSearch();

    // A new query; the same query as last time keeps the position, so that
    // the next search continues after the last match.
    void SetQuery(const WCHAR* text);
    void SetForward(bool forward);
    // Length in the current page text of a match starting at `start`, or -1.
    int MatchLength(const WCHAR* start) const;
    // The next match on the page (0: the page being searched) from the
    // search position.
    bool FindInPage(int pageNo = 0);
    // The first match on pageNo or the pages after it in the search
    // direction.
    bool FindFromPage(int pageNo, SearchTracker* tracker);
    // This object (its `result` holds the match's line rectangles) or none.
    TextSearch* SearchFrom(int pageNo, const WCHAR* text, SearchTracker* tracker);
    TextSearch* SearchAgain(SearchTracker* tracker);
    // Forgets the query and the match.
    void Reset();

    int SearchPage() const { return searchPage; }
    // The query as last given (leading whitespace skipped), or none.
    const WCHAR* LastQuery() const { return lastQuery; }
    bool WholeWord() const { return wholeWord; }
    // Characters held by the text cache, and how many page texts were
    // extracted for it so far.
    size_t CachedChars() const { return cachedChars; }
    int Extractions() const { return extractions; }

private:
    // The page's text from the cache, extracted on a miss; none only when
    // the extraction was aborted (AbortFetches).
    const WCHAR* CachedPageText(int pageNo, int* len);
    void EvictDownTo(size_t budget, int keepPage);
    // Whether the text holds a candidate that matches (no boxes needed).
    bool TextMayMatch(const WCHAR* text, int len);
    const WCHAR* NextCandidate(const WCHAR* text, int from) const;

    WCHAR* findText = nullptr;
    WCHAR* probe = nullptr;
    // The probe lower-cased, for the cached texts.
    WCHAR* lowerProbe = nullptr;
    int searchPage = 0;
    bool forward = true;
    bool wholeWord = false;
    const WCHAR* currentText = nullptr;
    int searchPos = 0;
    WCHAR* lastQuery = nullptr;
    bool* noMatchPages = nullptr;
    int pages = 0;

    struct CachedText {
        WCHAR* text = nullptr;
        int len = 0;
        unsigned long long lastUse = 0;
    };
    CachedText* cache = nullptr;
    size_t textBudget;
    size_t cachedChars = 0;
    unsigned long long useClock = 0;
    int extractions = 0;
};
