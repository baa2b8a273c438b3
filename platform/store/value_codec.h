#pragma once
// How typed values are kept in a store cell: floats as REAL (NaN, which SQLite cannot hold as a
// REAL, as its four bytes), vectors and rotations as little-endian float32 BLOBs in x, y, z(, w) order.
// A float, vector or rotation that reads back NaN, infinite or beyond a float's range reads as absent:
// no game value may be one, and each would pass every range check.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/store/key_value_db.h"

namespace store {

inline void PutBits(float v, char* out) {
    auto bits = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

inline float GetBits(const char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return std::bit_cast<float>(bits);
}

// A float's cell; `buffer` holds the bytes when the float goes in as a BLOB.
inline Cell FloatCell(float v, std::array<char, 4>& buffer) {
    if (!std::isnan(v)) return Cell::Float(v);
    PutBits(v, buffer.data());
    return Cell::Blob({buffer.data(), buffer.size()});
}

inline std::optional<float> Finite(float v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

inline std::optional<float> FloatFromCell(const Cell& c) {
    switch (c.kind) {
        case Cell::Kind::Real:
            if (!std::isfinite(c.real) || std::fabs(c.real) > std::numeric_limits<float>::max())
                return std::nullopt;
            return static_cast<float>(c.real);
        case Cell::Kind::Integer:  // a whole number typed in by hand
            return static_cast<float>(c.integer);
        case Cell::Kind::Blob:
            if (c.bytes.size() == 4) return Finite(GetBits(c.bytes.data()));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

inline std::optional<int> IntFromCell(const Cell& c) {
    if (c.kind != Cell::Kind::Integer) return std::nullopt;
    if (c.integer < INT32_MIN || c.integer > INT32_MAX) return std::nullopt;
    return static_cast<int>(c.integer);
}

inline std::optional<std::string_view> TextFromCell(const Cell& c) {
    if (c.kind != Cell::Kind::Text && c.kind != Cell::Kind::Blob) return std::nullopt;
    return c.bytes;
}

template <std::size_t N>
Cell FloatsCell(const std::array<float, N>& v, std::array<char, 4 * N>& buffer) {
    for (std::size_t i = 0; i < N; ++i) PutBits(v[i], buffer.data() + 4 * i);
    return Cell::Blob({buffer.data(), buffer.size()});
}

template <std::size_t N>
std::optional<std::array<float, N>> FloatsFromCell(const Cell& c) {
    if (c.kind != Cell::Kind::Blob || c.bytes.size() != 4 * N) return std::nullopt;
    std::array<float, N> v{};
    for (std::size_t i = 0; i < N; ++i) {
        v[i] = GetBits(c.bytes.data() + 4 * i);
        if (!std::isfinite(v[i])) return std::nullopt;
    }
    return v;
}

}  // namespace store
