/*
 * Appends integers, text and byte blocks to one growing buffer, which save writes to disk in a
 * single call. The wider integer writers split their value into halves and pass them down to u8,
 * so byte order depends only on which half goes first.
 */
#include "file_output.h"

#include <fstream>
#include <stdexcept>

namespace datagen {

void ByteWriter::u16le(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32le(std::uint32_t v) {
    u16le(static_cast<std::uint16_t>(v));
    u16le(static_cast<std::uint16_t>(v >> 16));
}

void ByteWriter::u16be(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v >> 8));
    u8(static_cast<std::uint8_t>(v));
}

void ByteWriter::u32be(std::uint32_t v) {
    u16be(static_cast<std::uint16_t>(v >> 16));
    u16be(static_cast<std::uint16_t>(v));
}

void ByteWriter::text(const std::string& s) {
    for (char c : s) u8(static_cast<std::uint8_t>(c));
}

void ByteWriter::append(const std::vector<std::uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
}

void ByteWriter::patchU32le(size_t offset, std::uint32_t v) {
    // Overwrites four bytes already written, lowest first; at() throws std::out_of_range if the
    // offset reaches past the buffer.
    for (int i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::save(const std::string& path) const {
    // Binary mode keeps newline bytes from being translated on platforms that do so; an existing
    // file is replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write " + path);
    file.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    if (!file) throw std::runtime_error("write failed: " + path);
}

}  // namespace datagen
