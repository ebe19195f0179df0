/*
 * Sorts a document into a kind by its leading bytes first and its extension second, so that a file
 * with a damaged header still reaches the reader its name points to. The same kind then yields a
 * printable name and the extension for files derived from it.
 */
#include "FuzzKinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool StartsWith(const std::string& s, const char* prefix, size_t at = 0) {
    size_t n = strlen(prefix);
    return s.size() >= at + n && s.compare(at, n, prefix) == 0;
}

// A dot before the last slash belongs to a folder: "a.b/c" has no extension.
std::string LowerExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

DocKind KindOfDocument(const std::string& bytes, const std::string& fileName) {
    // A PDF header may sit after some junk, as readers accept.
    if (bytes.find("%PDF-") < 1024)
        return DocKind::Pdf;
    std::string ext = LowerExtension(fileName);
    // Other formats are ZIP archives too, so the signature counts only together with the
    // extension.
    if (StartsWith(bytes, "PK\x03\x04") && (ext == ".xps" || ext == ".oxps"))
        return DocKind::Xps;
    static const char* const imageMagic[] = {"\x89PNG", "\xFF\xD8\xFF", "GIF8", "BM", "II*", "MM\0*", "\0\0\1\0"};
    for (const char* magic : imageMagic) {
        // The icon signature starts with a zero byte, where strlen would give 0 and match any
        // file.
        size_t n = magic[0] ? strlen(magic) : 4;
        if (bytes.size() >= n && memcmp(bytes.data(), magic, n) == 0)
            return DocKind::Image;
    }
    // The signature takes up bytes 40 to 43, hence the minimum of 44.
    if (bytes.size() >= 44 && memcmp(bytes.data() + 40, " EMF", 4) == 0)
        return DocKind::Image;
    if (ext == ".txt" || ext == ".log" || ext == ".md")
        return DocKind::Text;
    if (ext == ".pdf")
        return DocKind::Pdf;
    if (ext == ".xps" || ext == ".oxps")
        return DocKind::Xps;
    if (ext == ".png" || ext == ".jpg" || ext == ".gif" || ext == ".bmp" || ext == ".tif" || ext == ".ico" ||
        ext == ".emf" || ext == ".wmf")
        return DocKind::Image;
    return DocKind::Other;
}

const char* KindName(DocKind kind) {
    switch (kind) {
    case DocKind::Pdf:
        return "pdf";
    case DocKind::Xps:
        return "xps";
    case DocKind::Image:
        return "image";
    case DocKind::Text:
        return "text";
    default:
        return "other";
    }
}

const char* KindExtension(DocKind kind, const std::string& seedName) {
    switch (kind) {
    case DocKind::Pdf:
        return ".pdf";
    case DocKind::Xps:
        return ".xps";
    case DocKind::Text:
        return ".txt";
    default:
        break;
    }
    static const char* const known[] = {".png", ".jpg", ".gif", ".bmp", ".tif", ".ico", ".emf",
                                        ".doc", ".xls", ".ppt", ".docx", ".xlsx", ".pptx", ".vsd", ".mpp"};
    std::string ext = LowerExtension(seedName);
    // Returns the literal from the table, since ext is gone once the function returns. A name
    // ending in ".JPG" gives ".jpg"; ".jpeg" is not listed and gives ".bin".
    for (const char* k : known)
        if (ext == k)
            return k;
    return ".bin";
}
