// A document file opened for reading: only regular files below 4 GiB, read at
// any offset, closed when the object goes.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace app::source {

// Why a path could not be opened as a document file.
enum class OpenFailure {
    None,
    NotFound,      // no such file or folder on the path
    AccessDenied,  // no right to read it, or another program holds it locked
    Folder,        // the path names a folder
    NotAFile,      // a device, a pipe, or a file of 4 GiB or more
};

class SourceFile {
public:
    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Opens an existing file, sharing it with readers and writers. Fails for
    // folders, devices, pipes and files of 4 GiB or more, saying why in `why`.
    bool Open(const std::wstring& path, OpenFailure* why = nullptr);
    uint32_t Size() const { return m_size; }
    FILETIME CreationTime() const { return m_creationTime; }

    // Reads exactly `count` bytes at `offset`; false when fewer are there.
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const;
    // Up to `count` bytes at `offset`, fewer at the end of the file.
    std::string ReadUpTo(uint64_t offset, size_t count) const;

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    uint32_t m_size = 0;
    FILETIME m_creationTime = {};
};

}  // namespace app::source
