// Little helpers to build binary files in memory and write them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16le(std::uint16_t v);
    void u32le(std::uint32_t v);
    void u16be(std::uint16_t v);
    void u32be(std::uint32_t v);
    void text(const std::string& s);
    void append(const std::vector<std::uint8_t>& more);
    void patchU32le(size_t offset, std::uint32_t v);
    size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Throws std::runtime_error when the file cannot be written.
    void save(const std::string& path) const;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace datagen
