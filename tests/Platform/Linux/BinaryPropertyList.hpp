#pragma once
// Test support: binary property lists built object by object.

#include <cstdint>
#include <string>
#include <vector>

namespace velto::test {

// Builds binary property lists object by object, so a test can shape the reference graph as an attacker
// would: shared objects, cycles, chains. References are two bytes, offsets four.
class BinaryList {
public:
    // Index of the new object.
    std::size_t add(std::string object) {
        objects_.push_back(std::move(object));
        return objects_.size() - 1;
    }
    std::size_t ascii(const std::string& text) { return add(marker(0x50, text.size()) + text); }
    std::size_t integer(std::uint8_t value) { return add(std::string{'\x10', static_cast<char>(value)}); }
    std::size_t array(const std::vector<std::size_t>& references) {
        return add(marker(0xa0, references.size()) + refs(references));
    }
    std::size_t dictionary(const std::vector<std::size_t>& keys, const std::vector<std::size_t>& values) {
        return add(marker(0xd0, keys.size()) + refs(keys) + refs(values));
    }
    // Replaces an object already added (to point an early object at a later one).
    void replace(std::size_t index, std::string object) { objects_[index] = std::move(object); }

    std::string build(std::size_t top) const {
        std::string bytes = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const auto& object : objects_) {
            offsets.push_back(bytes.size());
            bytes += object;
        }
        const std::uint64_t table = bytes.size();
        for (auto offset : offsets) {
            bytes += bigEndian(offset, 4);
        }
        bytes += std::string(6, '\0');
        bytes += '\x04'; // offset size
        bytes += '\x02'; // reference size
        bytes += bigEndian(objects_.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
        return bytes;
    }

    static std::string marker(unsigned type, std::size_t count) {
        if (count < 15) {
            return std::string(1, static_cast<char>(type | count));
        }
        return std::string(1, static_cast<char>(type | 0x0f)) + '\x13' + bigEndian(count, 8);
    }
    static std::string refs(const std::vector<std::size_t>& references) {
        std::string out;
        for (auto reference : references) {
            out += bigEndian(reference, 2);
        }
        return out;
    }
    static std::string bigEndian(std::uint64_t value, int width) {
        std::string out;
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
            out += static_cast<char>((value >> shift) & 0xff);
        }
        return out;
    }

private:
    std::vector<std::string> objects_;
};

// Hostile lists the reader must refuse, each small: a key holding U+0000, 40 objects that each hold the
// previous one twice (2^40 values), 30000 arrays nested in each other.
std::string binaryListWithNulKey();
std::string binaryListThatExpands();
std::string binaryListNestedTooDeep();

} // namespace velto::test
