/*
 * Gets a page's size by parsing no more than its opening tag. ReadFixedPageSize reads the start of
 * the part into one buffer, in up to two steps, until StartTagEnd sees the whole tag;
 * FixedPageSizeFromHeader then cuts the data there and parses that piece. Errors from the library
 * end as a false result, on which PageBounds turns to other means.
 */
#include "TvPdfViewer/engine/XpsPageHeader.h"

#include <cstdlib>
#include <cstring>

namespace {

// How much of a part is read to find the start tag: first a little, then,
// for a long prologue or a tag with many attributes, more.
constexpr size_t FIRST_READ = 4096;
// The total for both reads and the size of the buffer. A tag ending beyond it counts as not found.
constexpr size_t MAX_READ = 64 * 1024;

constexpr char START_TAG[] = "<FixedPage";

bool IsUtf16(const unsigned char* data, size_t len) { return len >= 2 && data[0] == 0xFF && data[1] == 0xFE; }

// The end (one past the '>') of the start tag, or 0 when it is not there.
size_t StartTagEnd(const unsigned char* data, size_t len) {
    size_t tagLen = strlen(START_TAG);
    if (!IsUtf16(data, len)) {
        // Adding on the left avoids an unsigned underflow when fewer than the tag's 10 bytes are
        // there.
        for (size_t i = 0; i + tagLen <= len; i++) {
            if (memcmp(data + i, START_TAG, tagLen) != 0)
                continue;
            const void* gt = memchr(data + i, '>', len - i);
            // A '>' at offset 57 gives 58, the number of bytes to parse. A tag cut off by the end
            // of the data gives 0, which makes the caller read more.
            return gt ? static_cast<const unsigned char*>(gt) - data + 1 : 0;
        }
        return 0;
    }
    // Starts after the byte-order mark and moves by whole characters; the 10 of the tag take 20
    // bytes, each a low byte followed by zero.
    for (size_t i = 2; i + 2 * tagLen <= len; i += 2) {
        bool match = true;
        for (size_t k = 0; k < tagLen && match; k++)
            match = data[i + 2 * k] == static_cast<unsigned char>(START_TAG[k]) && data[i + 2 * k + 1] == 0;
        if (!match)
            continue;
        for (size_t j = i; j + 1 < len; j += 2) {
            if (data[j] == '>' && data[j + 1] == 0)
                return j + 2;
        }
        return 0;
    }
    return 0;
}

// The fraction is cut off: "816.5" gives 816. Text that is no number gives 0.
int IntAttribute(fz_xml* node, const char* name) {
    const char* value = fz_xml_att(node, name);
    return value ? atoi(value) : 0;
}

// Reads up to `limit` bytes of the stream into `buf`, returns the count.
size_t ReadUpTo(fz_context* ctx, fz_stream* stm, unsigned char* buf, size_t have, size_t limit) {
    // `limit` counts the bytes already there, so a second call continues behind the first.
    return have + fz_read(ctx, stm, buf + have, limit - have);
}

}  // namespace

bool FixedPageSizeFromHeader(fz_context* ctx, const unsigned char* data, size_t len, int* width, int* height) {
    size_t end = StartTagEnd(data, len);
    if (!end)
        return false;
    fz_buffer* head = nullptr;
    fz_xml_doc* xml = nullptr;
    bool found = false;
    fz_var(head);
    fz_var(xml);
    fz_var(found);
    fz_try(ctx) {
        // The piece ends with the element still open, which the parser has to accept.
        head = fz_new_buffer_from_copied_data(ctx, data, end);
        xml = fz_parse_xml(ctx, head, 0);
        fz_xml* root = fz_xml_root(xml);
        // StartTagEnd compares only the first characters of the name; this checks all of it. The
        // outputs are written only here.
        if (fz_xml_is_tag(root, "FixedPage")) {
            *width = IntAttribute(root, "Width");
            *height = IntAttribute(root, "Height");
            found = true;
        }
    }
    fz_always(ctx) {
        fz_drop_xml(ctx, xml);
        fz_drop_buffer(ctx, head);
    }
    fz_catch(ctx) { found = false; }
    return found;
}

bool ReadFixedPageSize(fz_context* ctx, fz_archive* zip, const char* partName, int* width, int* height) {
    // Part names begin with a slash, archive entries do not.
    const char* name = partName[0] == '/' ? partName + 1 : partName;
    auto* buf = static_cast<unsigned char*>(malloc(MAX_READ));
    if (!buf)
        return false;
    size_t len = 0;
    fz_stream* stm = nullptr;
    fz_var(partName);
    fz_var(name);
    fz_var(stm);
    fz_var(len);
    fz_try(ctx) {
        // A part split into pieces starts in its first piece.
        char piece[2048];
        const char* entry = name;
        if (!fz_has_archive_entry(ctx, zip, name)) {
            fz_snprintf(piece, sizeof piece, "%s/[0].piece", name);
            // A part with a single piece has only the "last" form. If that is absent too, opening
            // it throws and the result is false.
            if (!fz_has_archive_entry(ctx, zip, piece))
                fz_snprintf(piece, sizeof piece, "%s/[0].last.piece", name);
            entry = piece;
        }
        stm = fz_open_archive_entry(ctx, zip, entry);
        len = ReadUpTo(ctx, stm, buf, 0, FIRST_READ);
        // A first read that came up short reached the end of the part, so there is nothing more to
        // fetch.
        if (!StartTagEnd(buf, len) && len == FIRST_READ)
            len = ReadUpTo(ctx, stm, buf, len, MAX_READ);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stm); }
    fz_catch(ctx) { len = 0; }
    bool found = len > 0 && FixedPageSizeFromHeader(ctx, buf, len, width, height);
    free(buf);
    return found;
}
