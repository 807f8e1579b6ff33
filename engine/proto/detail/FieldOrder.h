#pragma once
// What both directions of the codec read from a record's field table: the wire type of a scalar,
// the fields by number (decoding) and in ascending number (encoding).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/proto/Fields.h"
#include "engine/proto/detail/Wire.h"

namespace engine::proto::detail {

template <class V, Kind K>
constexpr WireType ScalarWire() {
    constexpr Kind k = ScalarKindOf<V, K>();
    if constexpr (k == Kind::Float) return kFixed32;
    if constexpr (k == Kind::Double) return kFixed64;
    if constexpr (k == Kind::String || k == Kind::Bytes) return kLen;
    return kVarint;
}

// Field number -> index in the table: a dense array for small numbers, a scan for the rest.
template <class T>
struct FieldIndex {
    static constexpr auto& Table = FieldTable<T>::Value;
    static constexpr std::size_t N = std::remove_cvref_t<decltype(Table)>::Size;
    static constexpr std::array<std::uint32_t, N> Numbers =
        std::apply([](const auto&... f) { return std::array<std::uint32_t, N>{f.Number...}; }, Table.Items);
    static constexpr std::array<std::string_view, N> Names =
        std::apply([](const auto&... f) { return std::array<std::string_view, N>{f.Name...}; }, Table.Items);
    static constexpr std::uint32_t DenseMax = [] {
        std::uint32_t m = 0;
        for (auto n : Numbers)
            if (n <= 255 && n > m) m = n;
        return m;
    }();
    static constexpr std::array<std::int16_t, DenseMax + 1> Dense = [] {
        std::array<std::int16_t, DenseMax + 1> d{};
        for (auto& x : d) x = -1;
        for (std::size_t i = 0; i < N; ++i)
            if (Numbers[i] <= DenseMax) d[Numbers[i]] = static_cast<std::int16_t>(i);
        return d;
    }();
    static int Find(std::uint64_t number) {
        if (number <= DenseMax) return Dense[number];
        for (std::size_t i = 0; i < N; ++i)
            if (Numbers[i] == number) return static_cast<int>(i);
        return -1;
    }
};

// Fields are written in ascending number, whatever order the table lists them in.
template <class T>
struct WriteOrder {
    static constexpr auto Value = [] {
        constexpr std::size_t n = FieldIndex<T>::N;
        std::array<std::size_t, n> order{};
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        for (std::size_t i = 1; i < n; ++i)  // insertion sort: stable, and tables come nearly sorted
            for (std::size_t j = i;
                 j > 0 && FieldIndex<T>::Numbers[order[j]] < FieldIndex<T>::Numbers[order[j - 1]]; --j)
                std::swap(order[j], order[j - 1]);
        return order;
    }();
};

}  // namespace engine::proto::detail
