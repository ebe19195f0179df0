#include "app/source/FileFamilies.h"

#include "app/DocumentKinds.h"
#include "app/DocumentSource.h"
#include "base/StrAscii.h"

namespace app::source {

namespace {

struct FileFamily {
    int kind;
    const wchar_t* label;
    const wchar_t* extensions;  // separated by ';'
};

const FileFamily FAMILIES[] = {
    {KindPdf, L"PDF/XPS 文档", L"pdf;xps;oxps"},
    {KindWord, L"Word 文档", L"doc;dot;docx;docm;dotx;dotm"},
    {KindExcel, L"Excel 工作簿", L"xls;xlt;xlsx;xlsm;xltx;xltm;xlsb"},
    {KindPowerPoint, L"PowerPoint 演示文稿", L"ppt;pps;pot;pptx;pptm;ppsx;ppsm;potx;potm"},
    {KindProject, L"Project 项目", L"mpp;mpt"},
    {KindVisio, L"Visio 绘图", L"vsd;vss;vst;vsdx;vsdm;vssx;vstx"},
    {KindImage, L"图像文件", L"png;jpg;jpeg;jpe;gif;bmp;dib;tif;tiff;ico;emf;wmf"},
    {KindText, L"文本文件", L"txt;log;csv;ini;xml;json;md"},
};

bool ListContains(const wchar_t* list, const std::wstring& extension) {
    const wchar_t* start = list;
    for (const wchar_t* p = list;; ++p) {
        if (*p == L';' || *p == L'\0') {
            // Compares whole items, length included: "xps" matches the second item of
            // "pdf;xps;oxps" but would not match "oxps".
            if (extension.compare(0, std::wstring::npos, start, p - start) == 0)
                return true;
            if (*p == L'\0')
                return false;
            start = p + 1;
        }
    }
}

// "*.a;*.b" for the list "a;b".
std::wstring Patterns(const wchar_t* list) {
    std::wstring patterns = L"*.";
    for (const wchar_t* p = list; *p; ++p)
        patterns += (*p == L';') ? std::wstring(L";*.") : std::wstring(1, *p);
    return patterns;
}

void AppendPair(std::wstring& filter, const std::wstring& label, const std::wstring& pattern) {
    filter += label;
    // The zero is pushed as a character because appending the literal L"\0" would add nothing.
    filter.push_back(L'\0');
    filter += pattern;
    filter.push_back(L'\0');
}

}  // namespace

std::wstring ExtensionOf(const std::wstring& path) {
    size_t dot = path.find_last_of(L"./\\");
    if (dot == std::wstring::npos || path[dot] != L'.')
        return std::wstring();
    return str::AsciiLower(path.substr(dot + 1));
}

int KindForExtension(const std::wstring& path) {
    std::wstring extension = ExtensionOf(path);
    if (extension.empty())
        return 0;
    for (const FileFamily& family : FAMILIES) {
        if (ListContains(family.extensions, extension))
            return family.kind;
    }
    return 0;
}

}  // namespace app::source

namespace app {

std::wstring OpenDialogFilter() {
    using source::FAMILIES;
    std::wstring all;
    for (const auto& family : FAMILIES)
        all += (all.empty() ? L"" : L";") + source::Patterns(family.extensions);
    std::wstring filter;
    source::AppendPair(filter, L"所有支持的文件", all);
    for (const auto& family : FAMILIES) {
        std::wstring patterns = source::Patterns(family.extensions);
        source::AppendPair(filter, std::wstring(family.label) + L" (" + patterns + L")", patterns);
    }
    source::AppendPair(filter, L"所有文件 (*.*)", L"*.*");
    filter.push_back(L'\0');
    return filter;
}

}  // namespace app
