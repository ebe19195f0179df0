#include "app/source/PdfStreams.h"

#include <cstdlib>

#include "app/source/Inflate.h"

namespace app::source {

namespace {

int PaethPredictor(int left, int up, int upLeft) {
    int p = left + up - upLeft;
    int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc)
        return left;
    return pb <= pc ? up : upLeft;
}

// Undoes the PNG row filters: each row starts with its filter type.
bool UndoPngPredictor(const PdfObject* parameters, const std::string& data, std::string& rows) {
    int64_t columns = parameters->GetInt("Columns", 1);
    int64_t colors = parameters->GetInt("Colors", 1);
    int64_t bits = parameters->GetInt("BitsPerComponent", 8);
    if (columns < 1 || columns > (1 << 20) || colors < 1 || colors > 32 ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
        return false;
    size_t pixelBytes = static_cast<size_t>((colors * bits + 7) / 8);
    size_t rowBytes = static_cast<size_t>((columns * colors * bits + 7) / 8);
    rows.clear();
    std::string previous(rowBytes, '\0');
    for (size_t at = 0; data.size() - at >= rowBytes + 1; at += rowBytes + 1) {
        int filter = static_cast<unsigned char>(data[at]);
        std::string row = data.substr(at + 1, rowBytes);
        for (size_t i = 0; i < rowBytes; ++i) {
            int left = i >= pixelBytes ? static_cast<unsigned char>(row[i - pixelBytes]) : 0;
            int up = static_cast<unsigned char>(previous[i]);
            int upLeft = i >= pixelBytes ? static_cast<unsigned char>(previous[i - pixelBytes]) : 0;
            int predicted = filter == 0 ? 0
                            : filter == 1 ? left
                            : filter == 2 ? up
                            : filter == 3 ? (left + up) / 2
                            : filter == 4 ? PaethPredictor(left, up, upLeft)
                                          : -1;
            if (predicted < 0)
                return false;
            row[i] = static_cast<char>(static_cast<unsigned char>(row[i]) + predicted);
        }
        rows += row;
        previous.swap(row);
    }
    return true;
}

// A single filter and its parameters, given directly or as one-element arrays.
const PdfObject* Single(const PdfObject* value, bool& ok) {
    if (!value || !value->Is(PdfObject::Array))
        return value;
    if (value->items.size() > 1)
        ok = false;
    return value->items.empty() ? nullptr : &value->items[0];
}

}  // namespace

bool ReadStreamData(PdfParser& parser, PdfBytes& bytes, int64_t length, size_t limit, std::string& raw) {
    PdfObject keyword;
    if (!parser.ParseObject(keyword) || !keyword.IsKeyword("stream"))
        return false;
    uint64_t start = parser.Pos();
    if (bytes.At(start) == '\r')
        ++start;
    if (bytes.At(start) == '\n')
        ++start;
    if (length >= 0) {
        if (static_cast<uint64_t>(length) > limit)
            return false;
        raw = bytes.Slice(start, static_cast<size_t>(length));
        return raw.size() == static_cast<uint64_t>(length);
    }
    static const char kEnd[] = "endstream";
    raw.clear();
    for (uint64_t pos = start; raw.size() <= limit; ++pos) {
        int c = bytes.At(pos);
        if (c < 0)
            return false;
        raw.push_back(static_cast<char>(c));
        if (raw.size() >= 9 && raw.compare(raw.size() - 9, 9, kEnd) == 0) {
            raw.resize(raw.size() - 9);
            if (!raw.empty() && raw.back() == '\n')
                raw.pop_back();
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            return true;
        }
    }
    return false;
}

bool DecodeStream(const PdfObject& dictionary, const std::string& raw, size_t limit, std::string& decoded) {
    bool ok = true;
    const PdfObject* filter = Single(dictionary.Get("Filter"), ok);
    const PdfObject* parameters = Single(dictionary.Get("DecodeParms"), ok);
    if (!ok)
        return false;
    if (!filter || filter->Is(PdfObject::Null)) {
        decoded = raw;
        return raw.size() <= limit;
    }
    if (!filter->Is(PdfObject::Name) || (filter->text != "FlateDecode" && filter->text != "Fl"))
        return false;
    std::string inflated;
    if (!InflateZlib(raw.data(), raw.size(), limit, inflated) && !InflateRaw(raw.data(), raw.size(), limit, inflated))
        return false;
    int64_t predictor = parameters && parameters->Is(PdfObject::Dict) ? parameters->GetInt("Predictor", 1) : 1;
    if (predictor == 1) {
        decoded.swap(inflated);
        return true;
    }
    return predictor >= 10 && UndoPngPredictor(parameters, inflated, decoded);
}

}  // namespace app::source
