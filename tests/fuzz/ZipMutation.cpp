#include "ZipMutation.h"

#include <mupdf/fitz.h>

#include <cstring>
#include <vector>

#include "FuzzMutator.h"
#include "TvPdfViewer/engine/MuPdfContext.h"
#include "TvPdfViewer/engine/XpsBuilder.h"

namespace {

// The parts of a ZIP archive in directory order; empty when unreadable.
// Plain C inside the fz_try regions: a longjmp must not skip destructors.
std::vector<XpsPart> ReadParts(const std::string& package) {
    std::vector<XpsPart> parts;
    fz_context* ctx = NewEngineContext();
    if (!ctx)
        return parts;
    fz_buffer* buf = nullptr;
    fz_stream* stm = nullptr;
    fz_archive* zip = nullptr;
    fz_buffer* entry = nullptr;
    // fz_try is built on setjmp. Without fz_var the cleanup below could see stale values of these
    // pointers after an error.
    fz_var(buf);
    fz_var(stm);
    fz_var(zip);
    fz_var(entry);
    volatile bool ok = true;
    fz_try(ctx) {
        buf = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(package.data()),
                                             package.size());
        stm = fz_open_buffer(ctx, buf);
        zip = fz_open_zip_archive_with_stream(ctx, stm);
        int n = fz_count_archive_entries(ctx, zip);
        for (int i = 0; i < n && i < 4096; i++) {
            const char* name = fz_list_archive_entry(ctx, zip, i);
            if (!name)
                continue;
            // An entry that fails to read throws, and then the whole list is discarded, not just
            // this part.
            entry = fz_read_archive_entry(ctx, zip, name);
            parts.push_back({name, std::string(reinterpret_cast<const char*>(entry->data), entry->len)});
            fz_drop_buffer(ctx, entry);
            // Cleared because fz_always drops entry again; a stale pointer would be released
            // twice.
            entry = nullptr;
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, entry);
        fz_drop_archive(ctx, zip);
        fz_drop_stream(ctx, stm);
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) { ok = false; }
    DropEngineContext(ctx);
    if (!ok)
        parts.clear();
    return parts;
}

bool IsMarkup(const std::string& name) {
    // The size test comes first so that the subtraction cannot wrap for names shorter than the
    // extension. The comparison is case-sensitive.
    for (const char* ext : {".fpage", ".fdoc", ".fdseq", ".rels", ".xml", ".struct", ".dict", ".xaml"})
        if (name.size() >= strlen(ext) && name.compare(name.size() - strlen(ext), strlen(ext), ext) == 0)
            return true;
    return false;
}

// Markup damage that keeps it close to well-formed: numbers and names
// changed, an element repeated, a closing tag or an attribute's quote lost.
void DamageMarkup(std::string& xml, FuzzRandom& rnd) {
    switch (rnd.Below(5)) {
    case 0:
        DamageNumber(xml, rnd);
        break;
    case 1: {  // repeat an element (and with it its references)
        // The search starts at a random place and does not wrap round, so a start behind the last
        // '<' leaves the markup unchanged.
        size_t open = xml.find('<', rnd.Below(xml.size() + 1));
        size_t close = open == std::string::npos ? open : xml.find('>', open);
        // Copies from '<' to the next '>', which is a whole element when it is self-closing and
        // otherwise a single tag.
        if (close != std::string::npos)
            xml.insert(open, xml.substr(open, close + 1 - open));
        break;
    }
    case 2: {  // lose a closing tag or a quote
        const char* what = rnd.OneIn(2) ? "</" : "\"";
        size_t at = xml.find(what, rnd.Below(xml.size() + 1));
        // Removes either one character or everything up to the next '>': "</a>" at 10 has its '>'
        // at 13, so 13 - 10 + 1 = 4 characters go.
        if (at != std::string::npos)
            xml.erase(at, rnd.OneIn(2) ? 1 : xml.find('>', at) - at + 1);
        break;
    }
    case 3: {  // an attribute's value becomes another attribute's
        size_t a = xml.find("=\"", rnd.Below(xml.size() + 1));
        size_t b = xml.find("=\"", rnd.Below(xml.size() + 1));
        if (a != std::string::npos && b != std::string::npos) {
            size_t aEnd = xml.find('"', a + 2), bEnd = xml.find('"', b + 2);
            // The 2 skips the equals sign and the opening quote, so just the text between quotes
            // changes: x="12" y="abc" can become x="abc" y="abc".
            if (aEnd != std::string::npos && bEnd != std::string::npos)
                xml.replace(a + 2, aEnd - a - 2, xml.substr(b + 2, bEnd - b - 2));
        }
        break;
    }
    default:
        FlipBits(xml, rnd);
    }
}

}  // namespace

bool MutateZipPart(std::string& package, FuzzRandom& rnd) {
    std::vector<XpsPart> parts = ReadParts(package);
    if (parts.empty())
        return false;
    std::vector<size_t> markup;
    for (size_t i = 0; i < parts.size(); i++)
        if (IsMarkup(parts[i].name))
            markup.push_back(i);
    switch (rnd.Below(6)) {
    case 0:  // a part goes missing
        parts.erase(parts.begin() + rnd.Below(parts.size()));
        break;
    case 1: {  // a part's content is that of another
        XpsPart& target = parts[rnd.Below(parts.size())];
        target.data = parts[rnd.Below(parts.size())].data;
        break;
    }
    case 2: {  // a part's name changes
        XpsPart& target = parts[rnd.Below(parts.size())];
        // A single character becomes a capital letter, so references that use the old name may no
        // longer find the part. An empty name has no character to change.
        if (!target.name.empty())
            target.name[rnd.Below(target.name.size())] = static_cast<char>('A' + rnd.Below(26));
        break;
    }
    default: {
        // Three draws in four go to markup when there is any; the rest may hit any part.
        XpsPart& target = markup.empty() || rnd.OneIn(4) ? parts[rnd.Below(parts.size())]
                                                          : parts[markup[rnd.Below(markup.size())]];
        // Other parts go back through MutateDocument as kind Other, which has no package branch,
        // so the two functions cannot recurse without end.
        if (IsMarkup(target.name))
            DamageMarkup(target.data, rnd);
        else
            target.data = MutateDocument(target.data, DocKind::Other, rnd);
    }
    }
    // Packed into a separate string and swapped in on success, so a failure leaves the caller's
    // package intact.
    std::string written = ZipParts(parts);
    if (written.empty())
        return false;
    package.swap(written);
    return true;
}
