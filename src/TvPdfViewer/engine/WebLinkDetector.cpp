#include "TvPdfViewer/engine/WebLinkDetector.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <new>

namespace {

constexpr size_t NO_END = SIZE_MAX;

bool IsLocalPartChar(WCHAR c) { return iswalnum(c) || (c && wcschr(L".!#$%&'*+-/=?^`{|}~", c)); }

bool IsDomainChar(WCHAR c) { return iswalnum(c) || c == L'-'; }

// Walks a private copy of the text: the end of every address found is
// overwritten with NUL, which also keeps later steps from reading past it.
class LinkDetector {
public:
    LinkDetector(WCHAR* text, const RectI* boxes, DetectedLinks* links)
        : text(text), len(wcslen(text)), boxes(boxes), links(links) {}

    // False when memory ran out.
    bool Run() {
        for (size_t q = 0; q < len && ok;) {
            size_t end = DetectAt(q);
            q = end == NO_END ? q + 1 : end + 1;
        }
        return ok;
    }

private:
    // Looks for an address that starts at (or, for '@', around) q; returns
    // where it ends or NO_END.
    size_t DetectAt(size_t q) {
        size_t start = q, end = NO_END;
        bool continued = false;
        const WCHAR* prefix = nullptr;
        if (text[q] == L'@') {
            while (start > 0 && IsLocalPartChar(text[start - 1]))
                start--;
            if (start == q)
                return NO_END;
            end = AddressEnd(start);
            prefix = L"mailto:";
        } else {
            if (q > 0 && (text[q - 1] == L'/' || iswalnum(text[q - 1])))
                return NO_END;
            if (text[q] == L'h' && str::Parse(text + q, L"http%?s://")) {
                end = UrlEnd(q);
                continued = IsContinued(end);
            } else if (text[q] == L'w' && str::StartsWith(text + q, L"www.")) {
                end = UrlEnd(q);
                continued = IsContinued(end);
                prefix = L"http://";
                if (end - q <= 4 || (!continued && !HasDotInHost(q, end)))
                    return NO_END;
            } else if (text[q] == L'm' && str::StartsWith(text + q, L"mailto:")) {
                end = AddressEnd(q + 7);
            } else {
                return NO_END;
            }
        }
        if (end == NO_END)
            return NO_END;
        text[end] = 0;
        WCHAR* url = prefix ? str::Join3(prefix, text + start) : str::Dup(text + start);
        if (!url || !links->urls.Append(url) || !AppendRect(start, end)) {
            ok = false;
            return end;
        }
        return continued ? ContinueLink(end + 1) : end;
    }

    // A "www." address on a single line needs a further '.' from its fifth
    // character on, not beyond its end.
    bool HasDotInHost(size_t q, size_t end) const {
        const WCHAR* dot = wcschr(text + q + 5, L'.');
        return dot && static_cast<size_t>(dot - text) <= end;
    }

    // End of a web address starting at p: the next whitespace, not counting
    // a final ',' or '.', nor a final ')' without a '(' in the address.
    size_t UrlEnd(size_t p) const {
        size_t end = p;
        while (text[end] && !iswspace(text[end]))
            end++;
        if (end > p && (text[end - 1] == L',' || text[end - 1] == L'.'))
            end--;
        if (end > p && text[end - 1] == L')' && !ContainsChar(p, end, L'('))
            end--;
        return end;
    }

    bool ContainsChar(size_t from, size_t to, WCHAR c) const {
        for (size_t i = from; i < to; i++) {
            if (text[i] == c)
                return true;
        }
        return false;
    }

    // End of local-part@domain starting at p, or NO_END.
    size_t AddressEnd(size_t p) const {
        if (!IsLocalPartChar(text[p]))
            return NO_END;
        while (IsLocalPartChar(text[p]))
            p++;
        if (text[p] != L'@' || !IsDomainChar(text[p + 1]))
            return NO_END;
        p++;
        for (;;) {
            while (IsDomainChar(text[p]))
                p++;
            if (text[p] != L'.' || !IsDomainChar(text[p + 1]))
                return p;
            p++;
        }
    }

    // Whether the address ending at `end` goes on at the start of the next
    // line: it is broken after a non-alphanumeric character ('/', '-', ...),
    // and the next line's first character touches the last one vertically
    // (no gap between the lines) and starts left of its right edge. A next
    // line starting with "http" is an address of its own.
    bool IsContinued(size_t end) const {
        if (text[end] != L'\n' || end == 0 || !text[end + 1])
            return false;
        if (iswalnum(text[end - 1]) || iswspace(text[end + 1]))
            return false;
        const RectI& prev = boxes[end - 1];
        const RectI& next = boxes[end + 1];
        bool verticalContact = next.y + next.dy > prev.y && next.y <= prev.y + prev.dy;
        if (!verticalContact || next.x >= prev.x + prev.dx)
            return false;
        return !str::StartsWith(text + end + 1, L"http");
    }

    // Adds the following lines of an address; `next` is where the line after
    // the break starts. Every line gets its own rectangle and all entries of
    // the address carry the whole of it. Returns where the address ends.
    size_t ContinueLink(size_t next) {
        WStrBuilder address;
        ok = address.Append(links->urls.Last());
        size_t end = next, linesAdded = 0;
        bool continued = true;
        while (ok && continued) {
            end = UrlEnd(next);
            continued = IsContinued(end);
            text[end] = 0;
            ok = address.Append(text + next) && AppendRect(next, end);
            linesAdded++;
            next = end + 1;
        }
        WCHAR* whole = ok ? address.StealData() : nullptr;
        if (!whole) {
            ok = false;
            return end;
        }
        links->urls.SetAt(links->urls.Count() - 1, whole);
        for (size_t i = 0; ok && i < linesAdded; i++)
            ok = links->urls.AppendCopy(whole);
        return end;
    }

    // The rectangle covering the first and the last character of [from, end).
    bool AppendRect(size_t from, size_t end) {
        RectI r = boxes[from].Union(boxes[end - 1]);
        CornerRect corners;
        corners.x0 = static_cast<float>(r.x);
        corners.y0 = static_cast<float>(r.y);
        corners.x1 = static_cast<float>(r.x + r.dx);
        corners.y1 = static_cast<float>(r.y + r.dy);
        return links->rects.Append(corners);
    }

    WCHAR* text;
    size_t len;
    const RectI* boxes;
    DetectedLinks* links;
    bool ok = true;
};

}  // namespace

DetectedLinks* DetectLinks(const WCHAR* text, const RectI* boxes) {
    if (!text || !boxes)
        return nullptr;
    WCHAR* copy = str::Dup(text);
    DetectedLinks* links = copy ? new (std::nothrow) DetectedLinks() : nullptr;
    bool ok = links && LinkDetector(copy, boxes, links).Run();
    free(copy);
    if (!ok) {
        delete links;
        return nullptr;
    }
    return links;
}

bool Overlaps(const CornerRect& existing, const CornerRect& detected) {
    RectD a = RectD::FromCorners(existing.x0, existing.y0, existing.x1, existing.y1);
    RectD b = RectD::FromCorners(detected.x0, detected.y0, detected.x1, detected.y1);
    RectD isect = a.Intersect(b);
    return !isect.IsEmpty() && a.dx * 0.25 * a.dy <= isect.dx * isect.dy;
}
