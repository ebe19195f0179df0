#include "app/DocumentSource.h"

#include <exception>

#include "app/DocumentKinds.h"
#include "app/source/CompoundFileCheck.h"
#include "app/source/CompoundFileInfo.h"
#include "app/source/FileFamilies.h"
#include "app/source/FileTimes.h"
#include "app/source/KindSniffer.h"
#include "app/source/PackageInfo.h"
#include "app/source/PdfInfo.h"
#include "app/source/SourceFile.h"
#include "app/source/TextSniffer.h"

namespace app {

namespace {

using namespace app::source;

// The start of the file that the signatures and the text test look at.
constexpr size_t kSampleSize = 64 * 1024;

struct ContentInfo {
    int kind = 0;
    uint16_t textFormat = 0;
    std::wstring creator;
};

std::wstring FileNameOf(const std::wstring& path) {
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// An Office kind by the content; a compound file of no known application
// may still be one by its name (an encrypted Office Open XML file, an old
// Project file).
bool ReadCompoundContent(const std::wstring& path, const SourceFile& file, ContentInfo& content) {
    CompoundFileInfo info;
    if (!IsSoundCompoundFile(file) || !ReadCompoundFileInfo(path, info))
        return false;
    content.kind = info.kind;
    if (content.kind == 0 && IsOfficeKind(KindForExtension(path)))
        content.kind = KindForExtension(path);
    content.creator = info.author;
    return content.kind != 0;
}

bool ReadContent(const std::wstring& path, const SourceFile& file, ContentInfo& content) {
    std::string sample = file.ReadUpTo(0, kSampleSize);
    if (sample.size() != (file.Size() < kSampleSize ? file.Size() : kSampleSize))
        return false;
    switch (SniffSignature(sample)) {
    case Signature::Pdf:
        content.kind = KindPaged1;
        content.creator = ReadPdfAuthor(file);
        return true;
    case Signature::Zip: {
        // An Office package that cannot be checked for what it would reach
        // (its directory unreadable to us), or that reaches outside itself,
        // goes to no Office application.
        PackageInfo package;
        if (!ReadPackageInfo(file, package) || package.kind == 0 || package.reachesOut)
            return false;
        content.kind = package.kind;
        content.creator = package.creator;
        return true;
    }
    case Signature::Compound:
        return ReadCompoundContent(path, file, content);
    case Signature::Image:
        content.kind = KindImage;
        return true;
    case Signature::None:
        break;
    }
    // No binary signature: text by the content, or by a text file's name.
    if (!LooksLikeText(sample, sample.size() == file.Size()) && KindForExtension(path) != KindText)
        return false;
    content.kind = KindText;
    content.textFormat = sample.compare(0, 2, "\xFF\xFE") == 0 ? 1 : 0;
    return true;
}

}  // namespace

bool ReadDocumentInfo(const std::wstring& path, DocumentRecord& record) {
    try {
        SourceFile file;
        ContentInfo content;
        if (!file.Open(path) || !ReadContent(path, file, content))
            return false;
        record.kind = static_cast<uint16_t>(content.kind);
        record.textFormat = content.textFormat;
        record.size = file.Size();
        record.displayName = FileNameOf(path);
        record.creationTime = SecondsSince2000Local(file.CreationTime());
        record.creator = content.creator;
        record.creatorEmail.clear();
        record.contact.clear();
        return true;
    } catch (const std::exception&) {
        // A hostile file may ask for more memory than there is; it is no document.
        return false;
    }
}

bool PrepareDocumentBytes(const std::wstring& path, DocumentRecord& record) {
    record.ReleaseBytes();
    SourceFile file;
    if (!file.Open(path) || file.Size() != record.size)
        return false;
    // One byte at least: an empty document still has a block.
    ByteBlock bytes(static_cast<unsigned char*>(std::malloc(record.size ? record.size : 1)));
    if (!bytes || !file.ReadAt(0, bytes.get(), record.size))
        return false;
    record.bytes = std::move(bytes);
    return true;
}

}  // namespace app
