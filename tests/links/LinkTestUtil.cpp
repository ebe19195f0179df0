#include "LinkTestUtil.h"

#include <cmath>
#include <cstdlib>

// Takes ownership: the string is copied and then released with free, so it must come from malloc
// and must not be used afterwards.
std::wstring Take(WCHAR* s) {
    std::wstring text = s ? s : L"<none>";
    free(s);
    return text;
}

std::string KindText(const char* kind) { return kind ? kind : "<none>"; }

DestFacts FactsOf(PageDestination* dest) {
    DestFacts facts;
    facts.kind = KindText(dest->DestinationKind());
    facts.page = dest->DestinationPage();
    facts.rect = dest->DestinationRect();
    facts.value = Take(dest->DestinationValue());
    return facts;
}

bool SameRect(const RectD& a, const RectD& b) {
    return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01 && std::fabs(a.dx - b.dx) < 0.01 &&
           std::fabs(a.dy - b.dy) < 0.01;
}

std::string RectText(const RectD& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.dx) + ", " +
           std::to_string(r.dy) + ")";
}
