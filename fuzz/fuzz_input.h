// The fuzzer's bytes taken apart field by field: what runs out reads as zero
// or empty, so that every input is a whole case.
#ifndef KVRA2_FUZZ_INPUT_H
#define KVRA2_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }

    // Any bit pattern: NaN, infinities and subnormals included.
    float anyFloat() { return value<float>(); }
    std::int32_t int32() { return value<std::int32_t>(); }

    // Up to maxLength bytes as they are, NUL bytes included.
    std::string bytes(std::size_t maxLength) {
        std::size_t length = maxLength < size_ ? maxLength : size_;
        std::string taken(reinterpret_cast<const char*>(data_), length);
        data_ += length;
        size_ -= length;
        return taken;
    }

    std::string rest() { return bytes(size_); }

private:
    template <typename T>
    T value() {
        T result{};
        if (size_ >= sizeof result) {
            std::memcpy(&result, data_, sizeof result);
            data_ += sizeof result;
            size_ -= sizeof result;
        }
        return result;
    }

    const std::uint8_t* data_;
    std::size_t size_;
};

#endif
