// Random access to the bytes the PDF reader parses: a file read in blocks on
// demand, or bytes in memory (decoded object streams).
#pragma once
#include <cstdint>
#include <string>

#include "app/source/SourceFile.h"

namespace app::source {

class PdfBytes {
public:
    virtual ~PdfBytes() = default;
    // The byte at `pos`, or -1 past the end.
    virtual int At(uint64_t pos) = 0;
    virtual uint64_t Size() const = 0;
    // Up to `count` bytes from `pos`.
    std::string Slice(uint64_t pos, size_t count);
};

class MemoryPdfBytes : public PdfBytes {
public:
    explicit MemoryPdfBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    int At(uint64_t pos) override {
        return pos < bytes_.size() ? static_cast<unsigned char>(bytes_[static_cast<size_t>(pos)]) : -1;
    }
    uint64_t Size() const override { return bytes_.size(); }

private:
    std::string bytes_;
};

// Reads the file in blocks and keeps the last one. Stops delivering bytes
// after `budget` bytes were read in all, so that no structure of a hostile
// file makes the reader go through a large file again and again.
class FilePdfBytes : public PdfBytes {
public:
    FilePdfBytes(const SourceFile& file, uint64_t budget) : file_(file), budget_(budget) {}
    int At(uint64_t pos) override;
    uint64_t Size() const override { return file_.Size(); }

private:
    const SourceFile& file_;
    uint64_t budget_;
    uint64_t blockStart_ = 0;
    std::string block_;
};

}  // namespace app::source
