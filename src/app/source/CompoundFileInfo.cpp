#include "app/source/CompoundFileInfo.h"

#include <objbase.h>

#include <memory>
#include <vector>

#include "app/DocumentKinds.h"
#include "app/source/ReadOnlyLockBytes.h"
#include "app/source/SummaryInformation.h"
#include "base/StrAscii.h"

namespace app::source {

namespace {

// unique_ptr calls this for non-null pointers only, so an empty ComRef needs no check.
struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ComRef = std::unique_ptr<Interface, Releaser>;

// Enough for any root of an Office document; a hostile file may claim more.
constexpr size_t MAX_ROOT_ELEMENTS = 4096;
constexpr size_t MAX_SUMMARY_SIZE = 256 * 1024;

struct ClassKind {
    const wchar_t* clsid;
    int kind;
};

// Document classes of the applications, their earlier versions included.
const ClassKind CLASS_KINDS[] = {
    {L"{00020906-0000-0000-C000-000000000046}", KindWord},
    {L"{00020900-0000-0000-C000-000000000046}", KindWord},
    {L"{F4754C9B-64F5-4B40-8AF4-679732AC0607}", KindWord},
    {L"{18A06B6B-2F3F-4E2B-A611-52BE631B2D22}", KindWord},
    {L"{00020820-0000-0000-C000-000000000046}", KindExcel},
    {L"{00020810-0000-0000-C000-000000000046}", KindExcel},
    {L"{00020821-0000-0000-C000-000000000046}", KindExcel},
    {L"{00020830-0000-0000-C000-000000000046}", KindExcel},
    {L"{00020832-0000-0000-C000-000000000046}", KindExcel},
    {L"{00020833-0000-0000-C000-000000000046}", KindExcel},
    {L"{64818D10-4F9B-11CF-86EA-00AA00B929E8}", KindPowerPoint},
    {L"{CF4F55F4-8F87-4D47-80BB-5808164BB3F8}", KindPowerPoint},
    {L"{DC020317-E6E2-4A62-B9FA-B3EFE16626F4}", KindPowerPoint},
    {L"{74B78F3A-C8C8-11D1-BE11-00C04FB6FAF1}", KindProject},
    {L"{00021A11-0000-0000-C000-000000000046}", KindVisio},
    {L"{00021A12-0000-0000-C000-000000000046}", KindVisio},
    {L"{00021A13-0000-0000-C000-000000000046}", KindVisio},
    {L"{00021A14-0000-0000-C000-000000000046}", KindVisio},
    {L"{00021A20-0000-0000-C000-000000000046}", KindVisio},
};

struct StreamKind {
    const wchar_t* name;
    int kind;
};

const StreamKind STREAM_KINDS[] = {
    {L"WordDocument", KindWord},
    {L"Workbook", KindExcel},
    {L"Book", KindExcel},
    {L"PowerPoint Document", KindPowerPoint},
    {L"VisioDocument", KindVisio},
};

struct StorageElement {
    std::wstring name;
    DWORD type;  // STGTY_STREAM or STGTY_STORAGE
};

// Project keeps its data in storages named by three spaces and a number.
bool IsProjectStorageName(const std::wstring& name) {
    // At least one digit must follow the spaces: "   114" matches, three spaces alone do not.
    if (name.size() < 4 || name.compare(0, 3, L"   ") != 0)
        return false;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9')
            return false;
    }
    return true;
}

IStorage* OpenReadOnly(const SourceBytes& bytes) {
    ComRef<ILockBytes> lockBytes(NewReadOnlyLockBytes(bytes));
    IStorage* storage = nullptr;
    if (!lockBytes || FAILED(StgOpenStorageOnILockBytes(lockBytes.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                                        nullptr, 0, &storage)))
        return nullptr;
    return storage;  // it keeps its own reference to the lock bytes
}

std::vector<StorageElement> RootElements(IStorage* storage) {
    std::vector<StorageElement> elements;
    IEnumSTATSTG* rawEnum = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &rawEnum)) || !rawEnum)
        return elements;
    ComRef<IEnumSTATSTG> enumerator(rawEnum);
    STATSTG item;
    while (elements.size() < MAX_ROOT_ELEMENTS && enumerator->Next(1, &item, nullptr) == S_OK) {
        if (item.pwcsName) {
            elements.push_back({item.pwcsName, item.type});
            CoTaskMemFree(item.pwcsName);
        }
    }
    return elements;
}

// The summary information stream, or as much of it as any author needs.
std::string SummaryStream(IStorage* storage) {
    IStream* rawStream = nullptr;
    if (FAILED(storage->OpenStream(L"\005SummaryInformation", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   &rawStream)) ||
        !rawStream)
        return std::string();
    ComRef<IStream> stream(rawStream);
    std::string bytes(MAX_SUMMARY_SIZE, '\0');
    ULONG read = 0;
    if (FAILED(stream->Read(&bytes[0], static_cast<ULONG>(bytes.size()), &read)))
        read = 0;
    bytes.resize(read);
    return bytes;
}

// The kind by the root's streams and storages, else by the root's class.
int OfficeKindOfCompoundFile(const CLSID& rootClass, const std::vector<StorageElement>& rootElements) {
    for (const StorageElement& element : rootElements) {
        if (element.type == STGTY_STORAGE && IsProjectStorageName(element.name))
            return KindProject;
        if (element.type != STGTY_STREAM)
            continue;
        for (const StreamKind& stream : STREAM_KINDS) {
            if (str::EqIAscii(element.name, std::wstring(stream.name)))
                return stream.kind;
        }
    }
    for (const ClassKind& entry : CLASS_KINDS) {
        CLSID clsid;
        if (SUCCEEDED(CLSIDFromString(entry.clsid, &clsid)) && IsEqualCLSID(clsid, rootClass))
            return entry.kind;
    }
    return 0;
}

}  // namespace

bool ReadCompoundFileInfo(const SourceBytes& bytes, CompoundFileInfo& info) {
    info = CompoundFileInfo();
    ComRef<IStorage> storage(OpenReadOnly(bytes));
    if (!storage)
        return false;
    STATSTG root = {};
    if (FAILED(storage->Stat(&root, STATFLAG_NONAME)))
        return false;
    info.kind = OfficeKindOfCompoundFile(root.clsid, RootElements(storage.get()));
    info.author = AuthorOfSummaryInformation(SummaryStream(storage.get()));
    return true;
}

}  // namespace app::source
