#pragma once
// The one loaded price series: seven parallel arrays over bar numbers -3..2288.
#include <array>
#include <cstddef>
#include <cstdint>

namespace wex {

struct BarSeries {
    static constexpr int kFirstSlot = -3;
    static constexpr int kLastSlot = 2288;
    static constexpr int kSlots = kLastSlot - kFirstSlot + 1;  // 2292

    template <typename T>
    struct Array {
        std::array<T, kSlots> v{};
        T& operator[](int bar) { return v[static_cast<size_t>(bar - kFirstSlot)]; }
        const T& operator[](int bar) const { return v[static_cast<size_t>(bar - kFirstSlot)]; }
        // Pointer to bar 0, so bar k is at data()[k].
        T* Bar0() { return v.data() - kFirstSlot; }
        const T* Bar0() const { return v.data() - kFirstSlot; }
    };

    Array<int32_t> date;
    Array<float> open;
    Array<float> close;
    Array<float> high;
    Array<float> low;
    Array<float> amount;
    Array<float> volume;
};

}  // namespace wex
