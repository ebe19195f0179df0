#include "app/DocumentSource.h"

#include <exception>

#include "app/DocumentKinds.h"
#include "app/source/CompoundFileCheck.h"
#include "app/source/CompoundFileInfo.h"
#include "app/source/FileFamilies.h"
#include "app/source/FileTimes.h"
#include "app/source/KindSniffer.h"
#include "app/source/PackageInfo.h"
#include "app/source/SourceBytes.h"
#include "app/source/SourceFile.h"
#include "app/source/TextSniffer.h"

namespace app {

namespace {

using namespace app::source;

// The start of the bytes that the signatures and the text test look at.
constexpr size_t SAMPLE_SIZE = 64 * 1024;
// The file is read in pieces of this size, the progress told after each.
constexpr uint32_t READ_PIECE_BYTES = 4u << 20;

std::wstring FileNameOf(const std::wstring& path) {
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// An Office kind by the content; a compound file of no known application
// may still be one by its name (an encrypted Office Open XML file, an old
// Project file).
bool DescribeCompound(const std::wstring& path, const SourceBytes& bytes, ContentInfo& content) {
    CompoundFileInfo info;
    if (!IsSoundCompoundFile(bytes) || !ReadCompoundFileInfo(bytes, info))
        return false;
    content.kind = info.kind;
    if (content.kind == 0 && IsOfficeKind(KindForExtension(path)))
        content.kind = KindForExtension(path);
    content.creator = info.author;
    return content.kind != 0;
}

bool Describe(const std::wstring& path, const SourceBytes& bytes, ContentInfo& content) {
    std::string sample = bytes.ReadUpTo(0, SAMPLE_SIZE);
    switch (SniffSignature(sample)) {
    case Signature::Pdf:
        // Its author comes from the viewer's engine, which parses it once.
        content.kind = KindPdf;
        return true;
    case Signature::Zip: {
        // An Office package that cannot be checked for what it would reach
        // (its directory unreadable to us), or that reaches outside itself,
        // goes to no Office application.
        PackageInfo package;
        if (!ReadPackageInfo(bytes, package) || package.kind == 0 || package.reachesOut)
            return false;
        content.kind = package.kind;
        content.creator = package.creator;
        return true;
    }
    case Signature::Compound:
        return DescribeCompound(path, bytes, content);
    case Signature::Image:
        content.kind = KindImage;
        return true;
    case Signature::None:
        break;
    }
    // No binary signature: text by the content, or by a text file's name.
    if (!LooksLikeText(sample, sample.size() == bytes.Size()) && KindForExtension(path) != KindText)
        return false;
    content.kind = KindText;
    content.textFormat = sample.compare(0, 2, "\xFF\xFE") == 0 ? 1 : 0;
    return true;
}

// The whole file in one block from the general-purpose allocator; one byte
// at least, so that an empty document still has a block.
LoadResult ReadWholeFile(const SourceFile& file, ByteBlock& bytes, const ReadProgress& progress) {
    uint32_t size = file.Size();
    // Memory the system could not back is refused before it is asked for: where
    // the system overcommits, a block that the read then fills may end the
    // process instead of failing.
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof(memory);
    if (GlobalMemoryStatusEx(&memory) && (size > memory.ullAvailPageFile || size > memory.ullAvailVirtual))
        return LoadResult::OutOfMemory;
    bytes.reset(static_cast<unsigned char*>(std::malloc(size ? size : 1)));
    if (!bytes)
        return LoadResult::OutOfMemory;
    for (uint32_t done = 0; done < size;) {
        uint32_t piece = size - done < READ_PIECE_BYTES ? size - done : READ_PIECE_BYTES;
        if (!file.ReadAt(done, bytes.get() + done, piece)) {
            bytes.reset();
            return LoadResult::Unreadable;
        }
        done += piece;
        if (progress)
            progress(done, size);
    }
    return LoadResult::Loaded;
}

}  // namespace

bool DescribeDocumentBytes(const std::wstring& path, const unsigned char* bytes, uint32_t size,
                           ContentInfo& content) {
    content = ContentInfo();
    try {
        return Describe(path, SourceBytes{bytes, bytes ? size : 0}, content);
    } catch (const std::exception&) {
        // A hostile file may ask for more memory than there is; it is no document.
        content = ContentInfo();
        return false;
    }
}

LoadResult LoadDocumentFile(const std::wstring& path, DocumentRecord& record, const ReadProgress& progress) {
    SourceFile file;
    OpenFailure failure = OpenFailure::None;
    if (!file.Open(path, &failure)) {
        switch (failure) {
        case OpenFailure::NotFound:
            return LoadResult::NotFound;
        case OpenFailure::AccessDenied:
            return LoadResult::AccessDenied;
        case OpenFailure::Folder:
            return LoadResult::IsFolder;
        default:
            return LoadResult::NotADocument;
        }
    }
    ByteBlock bytes;
    LoadResult read = ReadWholeFile(file, bytes, progress);
    if (read != LoadResult::Loaded)
        return read;
    ContentInfo content;
    if (!DescribeDocumentBytes(path, bytes.get(), file.Size(), content))
        return LoadResult::NotADocument;
    record.kind = static_cast<uint16_t>(content.kind);
    record.textFormat = content.textFormat;
    record.size = file.Size();
    record.bytes = std::move(bytes);
    record.displayName = FileNameOf(path);
    record.creationTime = SecondsSince2000Local(file.CreationTime());
    record.creator = content.creator;
    record.creatorEmail.clear();
    record.contact.clear();
    return LoadResult::Loaded;
}

}  // namespace app
