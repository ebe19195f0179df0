// The fuzzer's process: runs many inputs through one path of the reader and
// lets the watchdog end it at the first finding. tools/fuzz.sh drives it.
//
//   tv_fuzz mutate --target T --seeds DIR --work DIR --seed N --count N
//           [--time-limit-ms N] [--memory-limit-mb N]
//       mutants of the seeds the target takes, each written to
//       WORK\current.EXT before it runs (the input of a finding);
//   tv_fuzz replay --list FILE [--start K] [--target T] [limits]
//       every file of the list (one path per line, UTF-8) through every
//       target that takes its kind, "RUN k target" before each;
//   tv_fuzz seeds DIR FONT
//       writes the generated seed documents.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzKinds.h"
#include "FuzzMutator.h"
#include "FuzzSeeds.h"
#include "FuzzTargets.h"
#include "FuzzWatchdog.h"

namespace {

std::string Narrow(const std::wstring& w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

std::wstring Widen(const std::string& s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, &w[0], n);
    return w;
}

bool ReadBytes(const std::wstring& path, std::string& out) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return false;
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    fclose(f);
    return true;
}

struct Options {
    std::map<std::wstring, std::wstring> named;
    std::vector<std::wstring> positional;

    std::wstring Get(const wchar_t* name, const wchar_t* fallback = L"") const {
        auto it = named.find(name);
        return it == named.end() ? fallback : it->second;
    }
    unsigned long long Number(const wchar_t* name, unsigned long long fallback) const {
        auto it = named.find(name);
        return it == named.end() ? fallback : wcstoull(it->second.c_str(), nullptr, 10);
    }
};

Options Parse(int argc, wchar_t** argv) {
    Options o;
    for (int i = 2; i < argc; i++) {
        std::wstring a = argv[i];
        if (a.rfind(L"--", 0) == 0 && i + 1 < argc)
            o.named[a.substr(2)] = argv[++i];
        else
            o.positional.push_back(a);
    }
    return o;
}

void StartWatchdog(const Options& o) {
    fuzzwatch::Start(static_cast<DWORD>(o.Number(L"time-limit-ms", 10000)),
                     o.Number(L"memory-limit-mb", 2048) << 20);
}

struct Seed {
    std::string name;
    std::string bytes;
    DocKind kind;
};

// Seeds above this size make every mutant slow; the small ones reach as deep.
constexpr size_t MAX_SEED_BYTES = 3u << 20;

std::vector<Seed> LoadSeeds(const std::wstring& folder, const FuzzTarget& target) {
    std::vector<Seed> seeds;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return seeds;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        Seed s;
        s.name = Narrow(fd.cFileName);
        if (!ReadBytes(folder + L"\\" + fd.cFileName, s.bytes) || s.bytes.size() > MAX_SEED_BYTES)
            continue;
        s.kind = KindOfDocument(s.bytes, s.name);
        if (target.takes(s.kind))
            seeds.push_back(std::move(s));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return seeds;
}

int Mutate(const Options& o) {
    const FuzzTarget* target = FindFuzzTarget(Narrow(o.Get(L"target")));
    if (!target) {
        fprintf(stderr, "unknown target\n");
        return 2;
    }
    std::vector<Seed> seeds = LoadSeeds(o.Get(L"seeds"), *target);
    if (seeds.empty()) {
        fprintf(stderr, "no seeds for target %s\n", target->name);
        return 2;
    }
    std::wstring work = o.Get(L"work");
    unsigned long long seed = o.Number(L"seed", 1), count = o.Number(L"count", 1000);
    StartWatchdog(o);
    printf("SEEDS %zu MEM %llu\n", seeds.size(), static_cast<unsigned long long>(fuzzwatch::PrivateBytes() >> 20));
    fflush(stdout);
    FuzzRandom rnd(seed);
    for (unsigned long long i = 0; i < count; i++) {
        const Seed& s = seeds[rnd.Below(seeds.size())];
        std::string mutant = MutateDocument(s.bytes, s.kind, rnd);
        std::wstring path = work + L"\\current" + Widen(KindExtension(s.kind, s.name));
        if (!WriteFileBytes(path, mutant)) {
            fprintf(stderr, "cannot write %s\n", Narrow(path).c_str());
            return 2;
        }
        std::string label = std::string(target->name) + " " + s.name + " seed=" + std::to_string(seed) +
                            " input=" + std::to_string(i) + " file=current" + KindExtension(s.kind, s.name);
        fuzzwatch::Begin(label.c_str());
        target->run(mutant, path);
        fuzzwatch::End();
        DeleteFileW(path.c_str());
    }
    printf("BATCH %llu MEM %llu\n", count, static_cast<unsigned long long>(fuzzwatch::PrivateBytes() >> 20));
    return 0;
}

int Replay(const Options& o) {
    std::string list;
    if (!ReadBytes(o.Get(L"list"), list)) {
        fprintf(stderr, "cannot read the list\n");
        return 2;
    }
    std::vector<std::string> files;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        std::string line = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            files.push_back(line);
        at = end == std::string::npos ? list.size() : end + 1;
    }
    std::string only = Narrow(o.Get(L"target"));
    StartWatchdog(o);
    for (size_t k = o.Number(L"start", 0); k < files.size(); k++) {
        std::wstring path = Widen(files[k]);
        std::string bytes;
        if (!ReadBytes(path, bytes)) {
            printf("MISSING %zu %s\n", k, files[k].c_str());
            return 2;
        }
        DocKind kind = KindOfDocument(bytes, files[k]);
        for (const FuzzTarget& t : FuzzTargets()) {
            if (!t.takes(kind) || (!only.empty() && only != t.name))
                continue;
            printf("RUN %zu %s\n", k, t.name);
            fflush(stdout);
            std::string label = std::string(t.name) + " " + files[k];
            fuzzwatch::Begin(label.c_str());
            t.run(bytes, path);
            fuzzwatch::End();
        }
    }
    printf("REPLAYED %zu MEM %llu\n", files.size(), static_cast<unsigned long long>(fuzzwatch::PrivateBytes() >> 20));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // No system error boxes: a finding must end the process, not wait for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring mode = argc > 1 ? argv[1] : L"";
    Options o = Parse(argc, argv);
    int rc = 2;
    if (mode == L"mutate")
        rc = Mutate(o);
    else if (mode == L"replay")
        rc = Replay(o);
    else if (mode == L"seeds" && o.positional.size() == 2)
        rc = WriteGeneratedSeeds(o.positional[0], o.positional[1]) > 0 ? 0 : 1;
    else
        fprintf(stderr, "usage: tv_fuzz mutate|replay|seeds ...\n");
    fflush(stdout);
    // Engines may leave helper threads behind; the findings are all printed.
    ExitProcess(static_cast<UINT>(rc));
}
