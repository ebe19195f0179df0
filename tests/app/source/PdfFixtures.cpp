// PDF files for the tests, written object by object.
#include <algorithm>

#include "DocumentFixtures.h"

namespace fixtures {

namespace {

// Pads with zeros on the left: 17 at width 10 becomes 0000000017. The comparison comes before the
// subtraction because digits.size() is unsigned; a longer number is returned uncut.
std::string Padded(size_t value, int width) {
    std::string digits = std::to_string(value);
    return std::string(digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0, '0') + digits;
}

// Runs of consecutive numbers as "first count" pairs.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& sortedNumbers) {
    std::vector<std::pair<int, int>> runs;
    for (int number : sortedNumbers) {
        // First plus count is the number that would continue the run. The numbers 0, 1, 2, 3, 8
        // give (0, 4) and (8, 1); unsorted input would fall into needless short runs.
        if (!runs.empty() && runs.back().first + runs.back().second == number)
            ++runs.back().second;
        else
            runs.emplace_back(number, 1);
    }
    return runs;
}

}  // namespace

// Wraps the data in a valid zlib stream without compressing it, so the fixtures need no compressor
// and any inflater can read them.
std::string ZlibStored(const std::string& data) {
    std::string out = "\x78\x01";
    size_t pos = 0;
    // The body runs at least once, so empty data still gets the one final block a deflate stream
    // must have. A block holds at most 65535 bytes because its length field has 16 bits.
    do {
        size_t length = std::min<size_t>(data.size() - pos, 65535);
        bool last = pos + length == data.size();
        // The lowest bit marks the last block and the next two, both zero, say "stored". The rest
        // of the byte is padding, as the length has to start on a byte boundary.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        // The length is repeated with all its bits inverted; an inflater rejects the block if the
        // two do not match.
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out += data.substr(pos, length);
        pos += length;
    } while (pos < data.size());
    // The Adler-32 checksum of the unpacked data. For the single byte "a" (97) both sums are 98,
    // giving 0x00620062. It is stored with the high byte first, unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((adler >> shift) & 0xFF));
    return out;
}

// Remembers the length of the prefix, which is taken off every offset, so positions count from
// "%PDF" and not from the start of the file.
PdfWriter::PdfWriter(const std::string& prefix) : bytes_(prefix), base_(prefix.size()) {
    bytes_ += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
}

void PdfWriter::Object(int number, const std::string& body) {
    // The offset is taken before the text is appended, so it points at the object number. The
    // entry waits here until the next section lists it.
    pending_.emplace_back(number, bytes_.size() - base_);
    bytes_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

// Lists the objects written since the last section. After the first section at least one new
// object is needed, because numbers.back() is read below and must not meet an empty list.
void PdfWriter::ClassicSection(const std::string& trailerEntries, const std::string& entryEnd) {
    // Object 0, the head of the free list, belongs in the first section only; updates leave it
    // out.
    if (first_)
        pending_.emplace_back(0, 0);
    // Sorting lets Runs find consecutive numbers and lets next walk through pending_ in step with
    // the runs, across their borders.
    std::sort(pending_.begin(), pending_.end());
    std::vector<int> numbers;
    for (const auto& object : pending_)
        numbers.push_back(object.first);
    size_t offset = bytes_.size() - base_;
    bytes_ += "xref\n";
    size_t next = 0;
    for (const auto& run : Runs(numbers)) {
        bytes_ += std::to_string(run.first) + " " + std::to_string(run.second) + "\n";
        for (int i = 0; i < run.second; ++i, ++next) {
            bool free = pending_[next].first == 0;
            bytes_ += Padded(pending_[next].second, 10) + (free ? " 65535 f" : " 00000 n") + entryEnd;
        }
    }
    bytes_ += "trailer\n<< /Size " + std::to_string(numbers.back() + 1) + " " + trailerEntries +
              " >>\nstartxref\n" + std::to_string(offset) + "\n%%EOF\n";
    lastSection_ = offset;
    pending_.clear();
    first_ = false;
}

void PdfWriter::StreamSection(int number, const std::string& trailerEntries, int objectStream,
                              const std::vector<int>& inObjectStream) {
    size_t offset = bytes_.size() - base_;
    struct Row {
        int number, type;
        size_t field2, field3;
    };
    std::vector<Row> rows;
    if (first_)
        rows.push_back({0, 0, 0, 65535});
    for (const auto& object : pending_)
        rows.push_back({object.first, 1, object.second, 0});
    // The cross-reference stream is an object too and lists itself, at the offset taken before it
    // is written.
    rows.push_back({number, 1, offset, 0});
    // For an object inside an object stream the second field is the number of that stream and the
    // third its position there, not a byte offset.
    for (size_t i = 0; i < inObjectStream.size(); ++i)
        rows.push_back({inObjectStream[i], 2, static_cast<size_t>(objectStream), i});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });

    // Widths 1 4 2; every row filtered with PNG "Up".
    std::string data, previous(7, '\0');
    std::vector<int> numbers;
    for (const Row& row : rows) {
        numbers.push_back(row.number);
        std::string fields(7, '\0');
        fields[0] = static_cast<char>(row.type);
        for (int i = 0; i < 4; ++i)
            fields[1 + i] = static_cast<char>((row.field2 >> (8 * (3 - i))) & 0xFF);
        fields[5] = static_cast<char>((row.field3 >> 8) & 0xFF);
        fields[6] = static_cast<char>(row.field3 & 0xFF);
        // Each row starts with 2, the PNG filter "Up", followed by the differences from the row
        // above modulo 256. The first row is taken against zeros, and previous keeps the
        // unfiltered fields, as the decoder adds to those.
        data.push_back(2);
        for (int i = 0; i < 7; ++i)
            data.push_back(static_cast<char>(fields[i] - previous[i]));
        previous = fields;
    }
    std::string index;
    for (const auto& run : Runs(numbers))
        index += std::to_string(run.first) + " " + std::to_string(run.second) + " ";
    std::string stream = ZlibStored(data);
    // A section of this kind has no trailer, so its dictionary carries the trailer entries. One
    // predictor row covers 7 columns, the sum of the widths 1, 4 and 2.
    bytes_ += std::to_string(number) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(numbers.back() + 1) +
              " /W [1 4 2] /Index [" + index + "] /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 7 >>" +
              " /Length " + std::to_string(stream.size()) + " " + trailerEntries + " >>\nstream\r\n" + stream +
              "\r\nendstream\nendobj\nstartxref\n" + std::to_string(offset) + "\n%%EOF\n";
    lastSection_ = offset;
    pending_.clear();
    first_ = false;
}

std::string ObjectStream(const std::vector<std::pair<int, std::string>>& objects) {
    std::string header, content;
    for (const auto& object : objects) {
        // The offset is noted before the object is appended and counts from /First. Objects 3 and
        // 4 of the author test, the first being 33 characters and a line end, give the header "3 0
        // 4 34 ", so /First is 9.
        header += std::to_string(object.first) + " " + std::to_string(content.size()) + " ";
        content += object.second + "\n";
    }
    std::string stream = ZlibStored(header + content);
    return "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " + std::to_string(header.size()) +
           " /Filter /FlateDecode /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
           "\nendstream";
}

}  // namespace fixtures
