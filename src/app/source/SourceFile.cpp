#include "app/source/SourceFile.h"

namespace app::source {

SourceFile::~SourceFile() {
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
}

namespace {

bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

OpenFailure FailureOf(DWORD error, const std::wstring& path) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return OpenFailure::NotFound;
    case ERROR_ACCESS_DENIED:
        // Opening a folder as a file is refused as access denied.
        return IsFolder(path) ? OpenFailure::Folder : OpenFailure::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return OpenFailure::AccessDenied;
    default:
        return OpenFailure::NotAFile;
    }
}

}  // namespace

bool SourceFile::Open(const std::wstring& path, OpenFailure* why) {
    OpenFailure ignored;
    OpenFailure& failure = why ? *why : ignored;
    failure = OpenFailure::NotAFile;
    if (m_handle != INVALID_HANDLE_VALUE)
        return false;
    if (path.empty()) {
        failure = OpenFailure::NotFound;
        return false;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure = FailureOf(GetLastError(), path);
        return false;
    }
    // A path may name a device, a pipe or a console, whose reads can block
    // or never end: only files on disk are documents.
    BY_HANDLE_FILE_INFORMATION info;
    bool onDisk = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
    bool folder = onDisk && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!onDisk || folder || info.nFileSizeHigh != 0) {
        failure = folder ? OpenFailure::Folder : OpenFailure::NotAFile;
        CloseHandle(file);
        return false;
    }
    failure = OpenFailure::None;
    m_handle = file;
    m_size = info.nFileSizeLow;
    m_creationTime = info.ftCreationTime;
    return true;
}

bool SourceFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    if (m_handle == INVALID_HANDLE_VALUE || offset > m_size || count > m_size - offset)
        return false;
    auto* dst = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        // ReadFile takes 32-bit counts; the offset travels in the OVERLAPPED.
        DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        if (!ReadFile(m_handle, dst, chunk, &read, &at) || read == 0)
            return false;
        dst += read;
        offset += read;
        count -= read;
    }
    return true;
}

std::string SourceFile::ReadUpTo(uint64_t offset, size_t count) const {
    if (offset >= m_size)
        return std::string();
    if (count > m_size - offset)
        count = static_cast<size_t>(m_size - offset);
    std::string bytes(count, '\0');
    if (count > 0 && !ReadAt(offset, &bytes[0], count))
        bytes.clear();
    return bytes;
}

}  // namespace app::source
