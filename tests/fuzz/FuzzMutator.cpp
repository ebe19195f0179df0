/*
 * Turns a seed document into a damaged copy by stacking one to four edits that MutateDocument
 * picks to suit the document's kind. The edits work in place on one string. Those that need
 * structure first scan it for names, numbers or markers and then change one spot; when the scan
 * finds nothing they do a blinder edit or return false. Beyond constant tables no state is kept:
 * the choices come from the caller's FuzzRandom, so adding, dropping or reordering a draw changes
 * what the same seed number produces from there on.
 */
#include "FuzzMutator.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ZipMutation.h"

namespace {

// Edges of the 8-, 16- and 32-bit ranges with a few small values. The writers store only the low
// bytes, so at a width of 2 the entry 0x10000 is written as 0 and 0x7FFFFFFF as 0xFFFF.
const uint32_t INTERESTING_INTS[] = {0,          1,          0x7F,       0x80,       0xFF,      0x100,
                                     0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000,
                                     0xFFFFFFFF, 0xFFFFFFFE, 0x40000000, 0x00010001, 16,        64};

const char* const INTERESTING_NUMBERS[] = {"0",          "-1",         "1",     "2147483647", "2147483648",
                                           "4294967295", "4294967296", "-2147483648", "99999999999999",
                                           "1e38",       "-1e38",      "0.0001", "65535",  "3",  "7", "1000000"};

// Dictionary keys and names whose values steer what the parser reads next.
const char* const PDF_NAMES[] = {
    "/Type",   "/Pages",   "/Page",      "/Kids",    "/Parent",  "/Count",   "/Contents",   "/Resources",
    "/Length", "/Filter",  "/FlateDecode", "/LZWDecode", "/ASCIIHexDecode", "/DCTDecode", "/JBIG2Decode",
    "/CCITTFaxDecode", "/RunLengthDecode", "/JPXDecode", "/DecodeParms", "/Predictor", "/Columns", "/Colors",
    "/BitsPerComponent", "/Width", "/Height", "/ColorSpace", "/Indexed", "/ICCBased", "/Separation", "/DeviceN",
    "/Font",   "/XObject", "/Subtype",   "/Image",   "/Form",    "/Type3",   "/CharProcs",  "/Encoding",
    "/Widths", "/FirstChar", "/FontDescriptor", "/FontFile", "/FontFile2", "/FontFile3", "/Root", "/Size",
    "/Prev",   "/XRefStm", "/W",         "/Index",   "/ObjStm",  "/N",       "/First",      "/Extends",
    "/Outlines", "/Next",  "/Last",      "/Dest",    "/Dests",   "/Names",   "/PageLabels", "/Nums",
    "/Annots", "/A",       "/S",         "/URI",     "/GoTo",    "/GoToR",   "/Launch",     "/Named",
    "/D",      "/Rect",    "/Link",      "/MediaBox", "/CropBox", "/Rotate", "/UserUnit",   "/Encrypt",
    "/Shading", "/ShadingType", "/Function", "/FunctionType", "/Domain", "/Range", "/Pattern", "/SMask",
    "/Mask",   "/Decode",  "/ImageMask", "/Group",   "/OCProperties", "/OC", "/Info", "/Title", "/Matrix",
    "/BBox",   "/Sh",      "/Do",        "/Tf"};

// Shorter markers also match inside longer ones: an "endobj" at 100 yields 100 and, through "obj",
// 103, so a cut can also fall inside a keyword.
const char* const PDF_BOUNDARIES[] = {"obj",  "endobj", "stream", "endstream", "xref", "trailer",
                                      "startxref", "%%EOF", "<<", ">>", "[", "]", "BT", "ET", " R"};
const char* const ZIP_BOUNDARIES[] = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x07\x08"};
const char* const IMAGE_BOUNDARIES[] = {"IHDR", "IDAT", "IEND", "PLTE", "tRNS", "\xFF\xC0", "\xFF\xC4", "\xFF\xDA",
                                        "\xFF\xDB", "\x21\xF9", "NETSCAPE", "\x2C\x00"};

// Positions of every occurrence of the needles (at most `limit`).
std::vector<size_t> FindAll(const std::string& s, const char* const* needles, size_t count, size_t limit = 4096) {
    // Positions come grouped by needle, not in file order. The limit is shared, so an early needle
    // with many hits can leave no room for the later ones.
    std::vector<size_t> at;
    for (size_t i = 0; i < count && at.size() < limit; i++) {
        size_t n = strlen(needles[i]);
        // The needle "\0" has a strlen of 0, and an empty search would match at every position.
        // With length 1, find compares the terminator itself, so the needle stands for one zero
        // byte.
        if (n == 0)
            n = 1;
        for (size_t p = s.find(needles[i], 0, n); p != std::string::npos && at.size() < limit;
             p = s.find(needles[i], p + 1, n))
            at.push_back(p);
    }
    return at;
}

char RandomByte(FuzzRandom& rnd) {
    // A plain char list has no terminator, so sizeof is exactly the number of entries.
    static const char special[] = {'\0', '\xFF', '\x7F', '\x80', '(', ')', '<', '>', '[', ']', '/', '\\', '%', '\n', '0', '9'};
    return rnd.OneIn(2) ? special[rnd.Below(sizeof(special))] : static_cast<char>(rnd.Below(256));
}

// A position biased towards the start of the file, where headers live.
size_t Position(const std::string& s, FuzzRandom& rnd) {
    // A quarter of the draws land in the first 512 bytes, 3 in 16 in the last 512 and the other 9
    // in 16 anywhere. The result is below s.size(), except for an empty string, where it is 0;
    // callers that index with it must rule out empty first.
    if (s.empty())
        return 0;
    if (rnd.OneIn(4))
        return rnd.Below(std::min<size_t>(s.size(), 512));
    if (rnd.OneIn(4))
        return s.size() - 1 - rnd.Below(std::min<size_t>(s.size(), 512));
    return rnd.Below(s.size());
}

// Offset and length within the scanned string. An edit of that string makes its tokens stale, so
// callers scan, edit once and drop the list.
struct Token {
    size_t at, len;
};

// The name tokens of a PDF ("/Name").
std::vector<Token> PdfNames(const std::string& s, size_t limit = 20000) {
    std::vector<Token> names;
    for (size_t i = 0; i < s.size() && names.size() < limit; i++) {
        if (s[i] != '/')
            continue;
        size_t j = i + 1;
        while (j < s.size() && (isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '-' || s[j] == '.'))
            j++;
        // A slash with no name character after it is not recorded. Scanning goes on at j, so
        // "/Type/Page" gives two tokens of length 5, at 0 and at 5.
        if (j > i + 1)
            names.push_back({i, j - i});
        i = j - 1;
    }
    return names;
}

// Runs of digits, with an optional sign and fraction.
std::vector<Token> Numbers(const std::string& s, size_t limit = 50000) {
    std::vector<Token> numbers;
    for (size_t i = 0; i < s.size() && numbers.size() < limit; i++) {
        if (!isdigit(static_cast<unsigned char>(s[i])))
            continue;
        size_t j = i;
        while (j < s.size() && (isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
            j++;
        // The scan starts at a digit, so the sign is picked up by looking back one byte: in "-1.5
        // 7" the first token is at 0 with length 4, the second at 5 with length 1.
        size_t start = (i > 0 && s[i - 1] == '-') ? i - 1 : i;
        numbers.push_back({start, j - start});
        i = j;
    }
    return numbers;
}

void OverwriteInt(std::string& s, FuzzRandom& rnd) {
    if (s.size() < 4)
        return;
    uint32_t v = INTERESTING_INTS[rnd.Below(sizeof(INTERESTING_INTS) / sizeof(INTERESTING_INTS[0]))];
    size_t width = rnd.OneIn(2) ? 2 : 4;
    size_t at = Position(s, rnd);
    // Moves the write back so that it ends with the string; the size check above guarantees room
    // for either width. The length of s never changes here.
    if (at + width > s.size())
        at = s.size() - width;
    bool bigEndian = rnd.OneIn(2);
    for (size_t k = 0; k < width; k++) {
        // Both byte orders are tried: 0x100 at width 2 becomes 01 00 when big-endian and 00 01
        // otherwise.
        size_t shift = 8 * (bigEndian ? width - 1 - k : k);
        s[at + k] = static_cast<char>((v >> shift) & 0xFF);
    }
}

const size_t PDF_NAME_COUNT = sizeof(PDF_NAMES) / sizeof(PDF_NAMES[0]);

}  // namespace

void FlipBits(std::string& s, FuzzRandom& rnd) {
    if (s.empty())
        return;
    size_t flips = 1 + rnd.Below(8);
    for (size_t i = 0; i < flips; i++)
        s[Position(s, rnd)] ^= static_cast<char>(1u << rnd.Below(8));
}

void OverwriteBytes(std::string& s, FuzzRandom& rnd) {
    if (s.empty())
        return;
    size_t at = Position(s, rnd);
    size_t n = std::min(s.size() - at, 1 + rnd.Below(16));
    for (size_t i = 0; i < n; i++)
        s[at + i] = RandomByte(rnd);
}

void InsertBytes(std::string& s, FuzzRandom& rnd) {
    // Position never returns s.size(), so bytes go in before an existing one and are not appended.
    // This also works on an empty string, which the other blind edits leave alone.
    size_t at = s.empty() ? 0 : Position(s, rnd);
    size_t n = 1 + rnd.Below(rnd.OneIn(8) ? 4096 : 16);
    std::string bytes;
    char repeated = RandomByte(rnd);
    // Half of the time one byte fills the whole insertion, up to 4096 of them, which can give long
    // runs of an opening bracket.
    bool same = rnd.OneIn(2);
    for (size_t i = 0; i < n; i++)
        bytes += same ? repeated : RandomByte(rnd);
    s.insert(at, bytes);
}

void DeleteRange(std::string& s, FuzzRandom& rnd) {
    if (s.empty())
        return;
    size_t at = Position(s, rnd);
    // erase stops at the end of the string, so a long range drawn near the end acts as a
    // truncation.
    s.erase(at, 1 + rnd.Below(rnd.OneIn(4) ? 4096 : 32));
}

void DuplicateRange(std::string& s, FuzzRandom& rnd) {
    if (s.empty())
        return;
    size_t from = rnd.Below(s.size());
    std::string piece = s.substr(from, 1 + rnd.Below(rnd.OneIn(4) ? 8192 : 128));
    s.insert(Position(s, rnd), piece);
}

void TruncateAtBoundary(std::string& s, DocKind kind, FuzzRandom& rnd) {
    std::vector<size_t> at;
    if (kind == DocKind::Pdf)
        at = FindAll(s, PDF_BOUNDARIES, sizeof(PDF_BOUNDARIES) / sizeof(PDF_BOUNDARIES[0]));
    else if (kind == DocKind::Xps)
        at = FindAll(s, ZIP_BOUNDARIES, sizeof(ZIP_BOUNDARIES) / sizeof(ZIP_BOUNDARIES[0]));
    else if (kind == DocKind::Image)
        at = FindAll(s, IMAGE_BOUNDARIES, sizeof(IMAGE_BOUNDARIES) / sizeof(IMAGE_BOUNDARIES[0]));
    else {
        // Text and other kinds are cut at line ends or zero bytes; FindAll reads the empty-looking
        // second needle as one NUL.
        static const char* const lines[] = {"\n", "\0"};
        at = FindAll(s, lines, 2, 2000);
    }
    if (at.empty()) {
        s.resize(rnd.Below(s.size() + 1));
        return;
    }
    size_t cut = at[rnd.Below(at.size())];
    // Just before, at, or a little after the boundary.
    size_t offset = rnd.Below(3) == 0 ? 0 : rnd.Below(12);
    // Both directions are clamped. A boundary at 5 less an offset of 8 gives 0 instead of wrapping
    // around, and without the upper bound resize would pad the string with zero bytes.
    cut = std::min(s.size(), rnd.OneIn(2) ? cut + offset : (cut > offset ? cut - offset : 0));
    s.resize(cut);
}

void DamageNumber(std::string& s, FuzzRandom& rnd) {
    std::vector<Token> numbers = Numbers(s);
    // With no digits in the file there is no number in text form to damage, so a binary one is
    // overwritten instead.
    if (numbers.empty())
        return OverwriteInt(s, rnd);
    // Prefer the numbers that locate things: the cross-reference table and
    // what follows "startxref" sit at the end.
    Token t = numbers[rnd.OneIn(3) ? numbers.size() - 1 - rnd.Below(std::min<size_t>(numbers.size(), 64))
                                   : rnd.Below(numbers.size())];
    std::string replacement;
    switch (rnd.Below(4)) {
    case 0:  // same length, so that every offset after it stays right
        // A sign or a decimal point is replaced by a digit as well: "-1.5" may become "8302".
        for (size_t i = 0; i < t.len; i++)
            replacement += static_cast<char>('0' + rnd.Below(10));
        break;
    case 1: {
        // atoll stops at a decimal point and leading zeros are lost, so "0000000015" becomes "16"
        // or "14" and everything after it moves up by 8 bytes.
        long long v = atoll(s.substr(t.at, t.len).c_str());
        v += rnd.OneIn(2) ? 1 : -1;
        replacement = std::to_string(v);
        break;
    }
    default:
        replacement = INTERESTING_NUMBERS[rnd.Below(sizeof(INTERESTING_NUMBERS) / sizeof(INTERESTING_NUMBERS[0]))];
    }
    s.replace(t.at, t.len, replacement);
}

void SwapPdfTokens(std::string& s, FuzzRandom& rnd) {
    std::vector<Token> names = PdfNames(s);
    // A case that returns has made its edit. One that lacks the names or brackets it needs breaks
    // out and ends in DamageNumber.
    switch (rnd.Below(5)) {
    case 0:  // a name becomes another name of the same file
        if (names.size() >= 2) {
            Token a = names[rnd.Below(names.size())], b = names[rnd.Below(names.size())];
            s.replace(a.at, a.len, s.substr(b.at, b.len));
            return;
        }
        break;
    case 1:  // a name becomes one of the names that steer the parser
        if (!names.empty()) {
            Token a = names[rnd.Below(names.size())];
            s.replace(a.at, a.len, PDF_NAMES[rnd.Below(PDF_NAME_COUNT)]);
            return;
        }
        break;
    case 2: {  // a dictionary entry is repeated elsewhere
        if (names.size() >= 2) {
            Token a = names[rnd.Below(names.size())];
            // Copies the name and the 1 to 24 bytes after it, less at the end of the file. This is
            // a guess at where the value ends, so the copy may stop inside it or run into the next
            // entry.
            std::string entry = s.substr(a.at, std::min<size_t>(a.len + 1 + rnd.Below(24), s.size() - a.at));
            Token b = names[rnd.Below(names.size())];
            s.insert(b.at, entry + " ");
            return;
        }
        break;
    }
    case 3: {  // brackets of one kind become another, or go
        static const char* const from[] = {"<<", ">>", "[", "]", "(", ")", " R"};
        static const char* const to[] = {"[", "]", "<<", ">>", "<", "", " R R"};
        size_t k = rnd.Below(7);
        // Passes a table of one needle, so the hits all have the length strlen(from[k]) that the
        // replace below removes.
        std::vector<size_t> at = FindAll(s, &from[k], 1, 2000);
        if (!at.empty()) {
            s.replace(at[rnd.Below(at.size())], strlen(from[k]), to[rnd.Below(7)]);
            return;
        }
        break;
    }
    default: {  // a name of the steering kind is put before a value
        size_t at = Position(s, rnd);
        s.insert(at, std::string(" ") + PDF_NAMES[rnd.Below(PDF_NAME_COUNT)] + " ");
        return;
    }
    }
    DamageNumber(s, rnd);
}

bool DamageZipDirectory(std::string& s, FuzzRandom& rnd) {
    static const char* const records[] = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06"};
    std::vector<size_t> at = FindAll(s, records, 3, 4096);
    if (at.empty())
        return false;
    size_t record = at[rnd.Below(at.size())];
    // A field inside the fixed part of the record: sizes, offsets, lengths,
    // counts, the method and the flags are all in its first 46 bytes.
    size_t field = record + 4 + 2 * rnd.Below(21);
    // Room for 4 bytes is required even if only 2 are written later. On false nothing has been
    // changed, so the caller can try another edit.
    if (field + 4 > s.size())
        return false;
    uint32_t v = INTERESTING_INTS[rnd.Below(sizeof(INTERESTING_INTS) / sizeof(INTERESTING_INTS[0]))];
    size_t width = rnd.OneIn(2) ? 2 : 4;
    // Starts from the field's first byte and moves it by -32 to 31. A byte of 5 with a draw of 0
    // wraps to 0xFFFFFFE5, a huge value.
    if (rnd.OneIn(3))  // a little off, as a wrong offset would be
        v = static_cast<uint8_t>(s[field]) + static_cast<uint32_t>(rnd.Below(64)) - 32;
    // Low byte first, as ZIP stores its numbers.
    for (size_t k = 0; k < width; k++)
        s[field + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    return true;
}

std::string MutateDocument(const std::string& seed, DocKind kind, FuzzRandom& rnd) {
    std::string s = seed;
    // Three quarters of the mutants get a single round; 2, 3 and 4 rounds come up once in 12 each.
    size_t rounds = 1 + (rnd.OneIn(3) ? rnd.Below(4) : 0);
    for (size_t r = 0; r < rounds; r++) {
        size_t choice = rnd.Below(10);
        // Four rounds in ten go to the package. If the chosen edit returns false, control falls
        // through to the blind edits below, so the round is not lost.
        if (kind == DocKind::Xps && choice < 4) {
            // Most of a package is deflated: damage a part's content and
            // write the package again, or hit its directory.
            if (choice < 3 ? MutateZipPart(s, rnd) : DamageZipDirectory(s, rnd))
                continue;
        }
        if (kind == DocKind::Pdf && choice < 4) {
            if (choice < 2)
                SwapPdfTokens(s, rnd);
            else
                DamageNumber(s, rnd);
            continue;
        }
        if (kind == DocKind::Image && choice < 2) {
            // Image headers hold sizes and counts as binary integers, which the search for digits
            // in DamageNumber would not find.
            OverwriteInt(s, rnd);
            continue;
        }
        switch (rnd.Below(7)) {
        case 0:
            FlipBits(s, rnd);
            break;
        case 1:
            OverwriteBytes(s, rnd);
            break;
        case 2:
            InsertBytes(s, rnd);
            break;
        case 3:
            DeleteRange(s, rnd);
            break;
        case 4:
            DuplicateRange(s, rnd);
            break;
        case 5:
            if (r == rounds - 1)  // a cut last, so later rounds still see the structure
                TruncateAtBoundary(s, kind, rnd);
            else
                DamageNumber(s, rnd);
            break;
        default:
            DamageNumber(s, rnd);
        }
    }
    if (s == seed && !s.empty())
        FlipBits(s, rnd);
    return s;
}
