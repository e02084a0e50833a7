// A byte image of one record table, filled field by field through the
// layouts. A value or text that does not fit its field is a generator fault:
// it is reported by Ok() and FirstError() instead of being cut silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/layouts.h"

namespace datakit {

class TableImage {
public:
    explicit TableImage(const RecordKind& kind);

    const RecordKind& kind() const { return *kind_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    // A little-endian number into the field of record id (fields of 1 to 4 bytes).
    void Put(uint32_t id, const Field& field, uint32_t value);
    // One byte of a multi-byte field (relation bytes, neighbours, commanders...).
    void PutByte(uint32_t id, const Field& field, uint32_t index, uint8_t value);
    // A GBK text, NUL-padded; it must leave room for a NUL.
    void PutText(uint32_t id, const Field& field, const char* text);
    // Fills every record's field with one byte value.
    void FillField(const Field& field, uint8_t value);

    uint32_t Get(uint32_t id, const Field& field) const;
    uint8_t GetByte(uint32_t id, const Field& field, uint32_t index) const;
    std::string GetText(uint32_t id, const Field& field) const;

    bool Ok() const { return error_.empty(); }
    const std::string& FirstError() const { return error_; }

private:
    uint8_t* At(uint32_t id, const Field& field, uint32_t index, uint32_t width);
    void Fail(const std::string& what);

    const RecordKind* kind_;
    std::vector<uint8_t> bytes_;
    std::string error_;
};

}  // namespace datakit
