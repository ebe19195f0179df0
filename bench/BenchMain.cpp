// tv_bench [--repeat=N] [--pages=N] [--text-pages=N] [--scroll-min-pages=N]
//          [--only=open|render|text|search|layout|stall|scroll] [--zoom=Z] DOCUMENT...
// Measures our engine against raw MuPDF calls on the same bytes, in this one
// process, and prints RESULT lines (see Benchmarks.h).
// tv_bench --single=ours|raw|open|open-ours|open-raw [--zoom=Z] DOCUMENT renders page 1 once (or
// only opens the document), for counting instructions under callgrind.
// tv_bench --flat-tree=N,N,... opens generated documents of N pages in one
// flat page tree.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "winkit/SystemLibrary.h"

namespace {
bool Flag(const wchar_t* arg, const wchar_t* name, std::wstring& value) {
    size_t n = wcslen(name);
    if (wcsncmp(arg, name, n) != 0 || arg[n] != L'=')
        return false;
    value = arg + n + 1;
    return true;
}

std::vector<int> IntList(const std::wstring& text) {
    std::vector<int> values;
    for (size_t at = 0; at < text.size();) {
        size_t comma = text.find(L',', at);
        if (comma == std::wstring::npos)
            comma = text.size();
        int v = _wtoi(text.substr(at, comma - at).c_str());
        if (v > 0)
            values.push_back(v);
        at = comma + 1;
    }
    return values;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    // As the reader starts (GDI+ is bound by its session's first user).
    winkit::RestrictDllSearchToSystem();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    bench::Options options;
    std::wstring only, single, value;
    float singleZoom = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        if (Flag(argv[i], L"--repeat", value)) {
            options.repeat = _wtoi(value.c_str());
        } else if (Flag(argv[i], L"--pages", value)) {
            options.samplePages = _wtoi(value.c_str());
        } else if (Flag(argv[i], L"--text-pages", value)) {
            options.textPages = _wtoi(value.c_str());
        } else if (Flag(argv[i], L"--scroll-min-pages", value)) {
            options.scrollMinPages = _wtoi(value.c_str());
        } else if (Flag(argv[i], L"--flat-tree", value)) {
            bench::BenchFlatTree(IntList(value), options);
        } else if (Flag(argv[i], L"--only", value)) {
            only = value;
        } else if (Flag(argv[i], L"--single", value)) {
            single = value;
        } else if (Flag(argv[i], L"--zoom", value)) {
            singleZoom = static_cast<float>(_wtof(value.c_str()));
        } else {
            bench::DocumentBytes doc;
            if (!bench::ReadDocument(argv[i], doc)) {
                fprintf(stderr, "cannot read %ls\n", argv[i]);
                ++failures;
                continue;
            }
            if (!single.empty()) {
                bench::RenderOnce(doc, single, singleZoom > 0 ? singleZoom : 1.0f);
                continue;
            }
            if (only.empty() || only == L"open")
                bench::BenchOpen(doc, options);
            if (only.empty() || only == L"render") {
                if (singleZoom > 0) {
                    bench::BenchRender(doc, options, singleZoom);
                } else {
                    bench::BenchRender(doc, options, 1.0f);
                    bench::BenchRender(doc, options, 2.0f);
                }
            }
            if (only.empty() || only == L"text")
                bench::BenchText(doc, options);
            if (only.empty() || only == L"search")
                bench::BenchSearch(doc, options);
            if (only.empty() || only == L"layout")
                bench::BenchLayout(doc, options);
            if (only.empty() || only == L"stall")
                bench::BenchStall(doc, options);
            if (only.empty() || only == L"scroll")
                bench::BenchScroll(doc, options);
        }
    }
    CoUninitialize();
    return failures ? 1 : 0;
}
