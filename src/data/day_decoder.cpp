#include "data/day_decoder.h"

#include "data/day_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wex {

namespace {

// The cleaning rules of CleanBarSeries for one value; applied in either order they give the
// same result, as a replaced value lies inside both limits.
float CleanPrice(float price, float close) {
    return PriceTooLow(price) || price > kHighestPrice ? close : price;
}
float CleanQuantity(float q) {
    return !(q >= 1.0F) || q > kHighestQuantity ? 1.0F : q;  // also catches NaN
}

// The stored prices (x 1000) whose price is neither too low nor too high for CleanBarSeries and
// the reader: the price grows with the integer, so they form one interval.
constexpr int32_t kLowestStoredPrice = 11;
constexpr int32_t kHighestStoredPrice = 1000000031;
static_assert(!(static_cast<double>(static_cast<float>(10 * 0.001)) >= 0.01));
static_assert(static_cast<double>(static_cast<float>(11 * 0.001)) >= 0.01);
static_assert(static_cast<float>(1000000031 * 0.001) <= kHighestPrice);
static_assert(!(static_cast<float>(1000000032 * 0.001) <= kHighestPrice));
constexpr uint32_t kStoredPriceSpan =
    static_cast<uint32_t>(kHighestStoredPrice) - static_cast<uint32_t>(kLowestStoredPrice);

bool UsablePrice(int32_t stored) {
    return static_cast<uint32_t>(stored) - static_cast<uint32_t>(kLowestStoredPrice) <=
           kStoredPriceSpan;
}

// x * 0.001 rounded to float equals x / 1000.0 rounded to float for every 32-bit x (checked
// for all of them), and a multiplication costs a fraction of a division.
constexpr double kPriceScale = 0.001;
float PriceOf(int32_t stored) {
    return static_cast<float>(stored * kPriceScale);
}

int32_t Le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

// The record at p through the rule; false once it shows that the window holds more bars than
// the limit. `span` is endDate - startDate, so that the date test is one unsigned comparison.
inline bool KeepOne(const char* p, const KeepRule& rule, uint32_t span, KeptBars& out) {
    const int32_t d = Le32(p);
    if (static_cast<uint32_t>(d) - static_cast<uint32_t>(rule.startDate) > span) return true;
    const int32_t rawClose = Le32(p + 16);
    if (out.count >= rule.limit) {
        // One more bar of the range is enough to know that some were left out.
        if (!UsablePrice(rawClose)) return true;
        out.capped = true;
        return false;
    }
    const int k = ++out.count;
    const int32_t rawOpen = Le32(p + 4);
    const int32_t rawHigh = Le32(p + 8);
    const int32_t rawLow = Le32(p + 12);
    const int32_t rawAmount = Le32(p + 20);
    const int32_t rawVolume = Le32(p + 24);
    out.date[k] = d;
    out.open[k] = PriceOf(rawOpen);
    out.high[k] = PriceOf(rawHigh);
    out.low[k] = PriceOf(rawLow);
    out.close[k] = PriceOf(rawClose);
    out.amount[k] = static_cast<float>(rawAmount);
    out.volume[k] = static_cast<float>(rawVolume);
    // Nearly every record is usable as it is: one test, nothing to clean. (Bitwise "&" keeps
    // it one branch.)
    if (UsablePrice(rawClose) & UsablePrice(rawOpen) & UsablePrice(rawHigh) & UsablePrice(rawLow) &
        (rawAmount >= 1) & (rawVolume >= 1))
        return true;
    if (!UsablePrice(rawClose)) {
        --out.count;  // the next kept record takes the place of a bar with an absurd close
        return true;
    }
    if (rule.clean) {
        const float c = out.close[k];
        out.open[k] = CleanPrice(out.open[k], c);
        out.high[k] = CleanPrice(out.high[k], c);
        out.low[k] = CleanPrice(out.low[k], c);
        out.amount[k] = CleanQuantity(out.amount[k]);
        out.volume[k] = CleanQuantity(out.volume[k]);
    }
    return true;
}

#if defined(__SSE2__)

// The tests of KeepOne for four records side by side. Unsigned "x - low <= span" is a signed
// comparison once both sides have their sign bit flipped.
struct FourRule {
    __m128i startDate;
    __m128i dateSpan;  // flipped
    __m128i lowestPrice;
    __m128i priceSpan;  // flipped
};

FourRule FourRuleOf(const KeepRule& rule, uint32_t span) {
    const auto flip = [](uint32_t v) { return _mm_set1_epi32(static_cast<int>(v ^ 0x80000000U)); };
    return {_mm_set1_epi32(rule.startDate), flip(span), _mm_set1_epi32(kLowestStoredPrice),
            flip(kStoredPriceSpan)};
}

// All ones in the lanes where v - low > span, unsigned.
__m128i Outside(__m128i v, __m128i low, __m128i flippedSpan) {
    const __m128i shifted = _mm_xor_si128(_mm_sub_epi32(v, low), _mm_set1_epi32(INT32_MIN));
    return _mm_cmpgt_epi32(shifted, flippedSpan);
}

// Four stored prices as KeepOne's PriceOf gives them: exact in double, multiplied in double
// and rounded to float to nearest, as static_cast does.
__m128 PricesOf(__m128i stored) {
    const __m128d scale = _mm_set1_pd(kPriceScale);
    const __m128 lo = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(stored), scale));
    const __m128 hi =
        _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(stored, 0xEE)), scale));
    return _mm_movelh_ps(lo, hi);
}

// The four records at p as bars count+1..count+4, when each of them is a bar of the window
// that needs no cleaning and the limit leaves room for all four; otherwise nothing is written
// and KeepOne must take them one by one.
inline bool KeepFour(const char* p, const FourRule& rule, int limit, KeptBars& out) {
    if (out.count + 4 > limit) return false;
    // Each record's date, open, high, low, then its close, amount, volume and a reserved
    // field; the file is little-endian, as is every processor with SSE2.
    const auto load = [p](size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
    };
    const __m128i a0 = load(0), a1 = load(40), a2 = load(80), a3 = load(120);
    const __m128i b0 = load(16), b1 = load(56), b2 = load(96), b3 = load(136);
    // Transposed: one field of the four records per register.
    const __m128i s0 = _mm_unpacklo_epi32(a0, a1), s1 = _mm_unpacklo_epi32(a2, a3);
    const __m128i s2 = _mm_unpackhi_epi32(a0, a1), s3 = _mm_unpackhi_epi32(a2, a3);
    const __m128i t0 = _mm_unpacklo_epi32(b0, b1), t1 = _mm_unpacklo_epi32(b2, b3);
    const __m128i t2 = _mm_unpackhi_epi32(b0, b1), t3 = _mm_unpackhi_epi32(b2, b3);
    const __m128i date = _mm_unpacklo_epi64(s0, s1);
    const __m128i open = _mm_unpackhi_epi64(s0, s1);
    const __m128i high = _mm_unpacklo_epi64(s2, s3);
    const __m128i low = _mm_unpackhi_epi64(s2, s3);
    const __m128i close = _mm_unpacklo_epi64(t0, t1);
    const __m128i amount = _mm_unpackhi_epi64(t0, t1);
    const __m128i volume = _mm_unpacklo_epi64(t2, t3);

    const __m128i one = _mm_set1_epi32(1);
    const __m128i bad = _mm_or_si128(
        _mm_or_si128(Outside(date, rule.startDate, rule.dateSpan),
                     _mm_or_si128(_mm_cmplt_epi32(amount, one), _mm_cmplt_epi32(volume, one))),
        _mm_or_si128(_mm_or_si128(Outside(open, rule.lowestPrice, rule.priceSpan),
                                  Outside(high, rule.lowestPrice, rule.priceSpan)),
                     _mm_or_si128(Outside(low, rule.lowestPrice, rule.priceSpan),
                                  Outside(close, rule.lowestPrice, rule.priceSpan))));
    if (_mm_movemask_epi8(bad) != 0) return false;

    const int k = out.count + 1;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.date + k), date);
    _mm_storeu_ps(out.open + k, PricesOf(open));
    _mm_storeu_ps(out.high + k, PricesOf(high));
    _mm_storeu_ps(out.low + k, PricesOf(low));
    _mm_storeu_ps(out.close + k, PricesOf(close));
    // Rounded to nearest under the default rounding mode, as static_cast<float> of an int32.
    _mm_storeu_ps(out.amount + k, _mm_cvtepi32_ps(amount));
    _mm_storeu_ps(out.volume + k, _mm_cvtepi32_ps(volume));
    out.count += 4;
    return true;
}

#endif

}  // namespace

void KeepDayRecords(const char* bytes, size_t records, const KeepRule& rule, KeptBars& out,
                    bool vector) {
    // An inverted window keeps nothing.
    if (rule.startDate > rule.endDate || out.capped) return;
    const uint32_t span =
        static_cast<uint32_t>(rule.endDate) - static_cast<uint32_t>(rule.startDate);
    size_t i = 0;
#if defined(__SSE2__)
    if (vector) {
        const FourRule four = FourRuleOf(rule, span);
        while (i + 4 <= records) {
            const char* p = bytes + i * kDayRecordSize;
            if (KeepFour(p, four, rule.limit, out)) {
                i += 4;
                continue;
            }
            // A group with anything unusual goes record by record, in order.
            for (const size_t end = i + 4; i < end; ++i, p += kDayRecordSize)
                if (!KeepOne(p, rule, span, out)) return;
        }
    }
#else
    (void)vector;
#endif
    for (const char* p = bytes + i * kDayRecordSize; i < records; ++i, p += kDayRecordSize)
        if (!KeepOne(p, rule, span, out)) return;
}

}  // namespace wex
