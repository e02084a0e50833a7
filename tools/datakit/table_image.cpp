/*
 * Keeps one record table as a flat byte vector in which record id starts at id times the record
 * size. The number, byte and text writers reach memory through At, which checks the record and the
 * byte range; a rejected write changes nothing and leaves a message. The readers are const and
 * leave no message, so a bad id simply reads as 0 or as empty text. Ok() therefore speaks for the
 * writes alone.
 */
#include "tools/datakit/table_image.h"

#include <cstring>

#include "engine/helpers.h"

namespace datakit {

TableImage::TableImage(const RecordKind& kind) : kind_(&kind), bytes_(kind.TableBytes(), 0) {}

void TableImage::Fail(const std::string& what) {
    // The first message stays, since later ones may only follow from it.
    if (error_.empty()) error_ = std::string(kind_->name) + ": " + what;
}

uint8_t* TableImage::At(uint32_t id, const Field& field, uint32_t index, uint32_t width) {
    if (id >= kind_->count) {
        Fail("record " + std::to_string(id) + " out of range");
        return nullptr;
    }
    if (index + width > field.size) {
        Fail(std::string(field.name) + ": byte " + std::to_string(index) + " out of the field");
        return nullptr;
    }
    return bytes_.data() + size_t{id} * kind_->size + field.offset + index;
}

void TableImage::Put(uint32_t id, const Field& field, uint32_t value) {
    if (field.size > 4) {
        Fail(std::string(field.name) + " is not a number field");
        return;
    }
    // Four-byte fields skip this test because shifting a 32-bit value by 32 is undefined. A
    // two-byte field takes at most 65535.
    if (field.size < 4 && value >= (1u << (8 * field.size))) {
        Fail(std::string(field.name) + " of record " + std::to_string(id) + ": " + std::to_string(value) +
             " does not fit");
        return;
    }
    uint8_t* p = At(id, field, 0, field.size);
    if (p == nullptr) return;
    // Low byte first: 1500 (0x05DC) in two bytes becomes DC 05.
    for (uint32_t i = 0; i < field.size; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void TableImage::PutByte(uint32_t id, const Field& field, uint32_t index, uint8_t value) {
    uint8_t* p = At(id, field, index, 1);
    if (p != nullptr) *p = value;
}

void TableImage::PutText(uint32_t id, const Field& field, const char* text) {
    size_t n = StrLength(text);
    if (n + 1 > field.size) {
        Fail(std::string(field.name) + " of record " + std::to_string(id) + " is too long");
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (text[i + 1] == '\0') {
                Fail(std::string(field.name) + " of record " + std::to_string(id) + " ends in half a character");
                return;
            }
            // Steps over the trail byte, which may itself look like a lead byte.
            ++i;
        }
    }
    uint8_t* p = At(id, field, 0, field.size);
    if (p == nullptr) return;
    // Clearing the whole field first removes the tail of a longer old text and supplies the
    // closing NUL.
    std::memset(p, 0, field.size);
    std::memcpy(p, text, n);
}

void TableImage::FillField(const Field& field, uint8_t value) {
    for (uint32_t id = 0; id < kind_->count; ++id) {
        uint8_t* p = At(id, field, 0, field.size);
        if (p != nullptr) std::memset(p, value, field.size);
    }
}

uint32_t TableImage::Get(uint32_t id, const Field& field) const {
    if (id >= kind_->count) return 0;
    const uint8_t* p = bytes_.data() + size_t{id} * kind_->size + field.offset;
    uint32_t value = 0;
    // A field longer than four bytes yields its first four.
    for (uint32_t i = 0; i < field.size && i < 4; ++i) value |= uint32_t{p[i]} << (8 * i);
    return value;
}

uint8_t TableImage::GetByte(uint32_t id, const Field& field, uint32_t index) const {
    if (id >= kind_->count || index >= field.size) return 0;
    return bytes_[size_t{id} * kind_->size + field.offset + index];
}

std::string TableImage::GetText(uint32_t id, const Field& field) const {
    if (id >= kind_->count) return {};
    const char* p = reinterpret_cast<const char*>(bytes_.data() + size_t{id} * kind_->size + field.offset);
    size_t n = 0;
    while (n < field.size && p[n] != '\0') ++n;
    return std::string(p, n);
}

}  // namespace datakit
