// pow, exp, sin and cos for the Windows programs, in place of mingw-w64's: its x87 versions
// (fsin, fyl2x) are off by an ulp in about one call in six, and the curves must be the ones the
// Linux program draws, whose C library rounds these functions correctly but for cases rarer than
// any curve meets. These compute in double-double arithmetic (about 100 bits) and round once, so
// that they give the correctly rounded result all but never. Linked into the Windows programs as
// objects, they take the place of the C runtime's functions of the same names.
//
// The arithmetic needs IEEE double operations rounded to nearest without fused multiply-add:
// x86-64 SSE2, as mingw-w64 compiles for by default.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace {

struct DD {
    double hi;
    double lo;
};

// The arithmetic of double-double numbers, inlined: it is most of the time these functions take.

[[gnu::always_inline]] inline DD fast_two_sum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

[[gnu::always_inline]] inline DD two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split: hi has 26 significant bits, lo the rest. |a| below 2^995.
[[gnu::always_inline]] inline DD split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

[[gnu::always_inline]] inline DD two_prod(double a, double b) {
    const double p = a * b;
    const DD x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

[[gnu::always_inline]] inline DD add(DD a, DD b) {
    DD s = two_sum(a.hi, b.hi);
    const DD t = two_sum(a.lo, b.lo);
    s.lo += t.hi;
    s = fast_two_sum(s.hi, s.lo);
    s.lo += t.lo;
    return fast_two_sum(s.hi, s.lo);
}

[[gnu::always_inline]] inline DD negate(DD a) { return {-a.hi, -a.lo}; }

[[gnu::always_inline]] inline DD mul(DD a, DD b) {
    DD p = two_prod(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return fast_two_sum(p.hi, p.lo);
}

[[gnu::always_inline]] inline DD mul(DD a, double b) {
    DD p = two_prod(a.hi, b);
    p.lo += a.lo * b;
    return fast_two_sum(p.hi, p.lo);
}

DD div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = add(a, negate(mul(b, q1)));
    const double q2 = r.hi / b.hi;
    r = add(r, negate(mul(b, q2)));
    const double q3 = r.hi / b.hi;
    return add(fast_two_sum(q1, q2), DD{q3, 0.0});
}

std::uint64_t bits_of(double x) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof x);
    __builtin_memcpy(&bits, &x, sizeof bits);
    return bits;
}

// 2^n for a normal double: -1022 <= n <= 1023.
double power_of_two(int n) {
    const std::uint64_t bits = static_cast<std::uint64_t>(n + 1023) << 52;
    double x = 0.0;
    __builtin_memcpy(&x, &bits, sizeof x);
    return x;
}

// The whole number nearest to x (ties to even), for |x| < 2^51.
double nearest_integer(double x) { return (x + 0x1.8p52) - 0x1.8p52; }

// ln 2 and pi / 2 to 106 bits.
constexpr DD ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr DD half_pi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// The bits of 2 / pi after the binary point, 32 a word: 1216 of them, enough to reduce any
// double by pi / 2 with 128 bits to spare (integer arithmetic, Machin's formula for pi).
constexpr std::uint32_t two_over_pi[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB};

// 1 / n! for n = 0 to 29, to 106 bits.
constexpr DD inverse_factorial[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157}};

// sum of sign^k inverse_factorial[first + step k] x^k for k = 0, 1, ...: the terms from
// `double_from` on (small enough for double precision) in doubles, the others in double-double.
DD series(DD x, int first, int last, int step, double sign, int double_from) {
    double tail = 0.0;
    int n = last;
    for (; n >= double_from; n -= step) tail = tail * x.hi + ((n - first) / step % 2 != 0 ? sign : 1.0) * inverse_factorial[n].hi;
    DD sum = {tail, 0.0};
    for (; n >= first; n -= step) {
        const DD c = (n - first) / step % 2 != 0 && sign < 0 ? negate(inverse_factorial[n]) : inverse_factorial[n];
        sum = add(mul(sum, x), c);
    }
    return sum;
}

// e^z as a double-double mantissa times 2^exponent; z.hi within about +-746.
struct Scaled {
    DD mantissa;
    int exponent;
};

Scaled exp_scaled(DD z) {
    const double k = nearest_integer(z.hi / ln2.hi);
    DD r = add(z, negate(mul(ln2, k)));  // |r| <= ln 2 / 2
    r = {r.hi * 0x1p-9, r.lo * 0x1p-9};
    // The Taylor series to r^11 / 11!, below 2^-125 of the sum for |r| < 0.35 / 512; from r^5 on
    // the terms are below 2^-60.
    DD sum = series(r, 0, 11, 1, 1.0, 5);
    for (int i = 0; i < 9; ++i) sum = mul(sum, sum);  // e^(512 r)
    return {sum, static_cast<int>(k)};
}

double finish(const Scaled& value) { return std::ldexp(value.mantissa.hi, value.exponent); }

// --- The quick way: the same series in the x87's extended precision ---------------------------
// A sum of the series in long double (64 bits) is within `extended_error` of the true value, and
// rounds to the correctly rounded double unless it lies that close to a midpoint between two
// doubles; only then is the double-double way taken. Both ways are plain IEEE arithmetic, so the
// Linux and the Windows builds of this file compute the same results (their long double is the
// same x87 format).
using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64, "the quick way needs the x87 extended format");
constexpr extended extended_error = 0x1p-60L;  // relative: 8 times the worst seen, 2^-62.9

// 1 / n! in extended precision.
constexpr extended inverse_factorial_x(int n) {
    return static_cast<extended>(inverse_factorial[n].hi) + static_cast<extended>(inverse_factorial[n].lo);
}

// The double nearest to v when v is far enough from a midpoint to be sure of it; false otherwise.
// v is finite, normal and not 0; a result at a power of two (where the spacing changes) is left to
// the sure way.
bool round_surely(extended v, double& out) {
    const double d = static_cast<double>(v);
    const std::uint64_t bits = bits_of(d);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if ((bits & ((std::uint64_t{1} << 52) - 1)) == 0 || biased <= 54 || biased == 0x7FF) return false;
    const extended half_ulp = power_of_two(biased - 1023 - 53);
    const extended off = v - static_cast<extended>(d);  // exact
    const extended margin = extended_error * (v < 0 ? -v : v);
    const extended from_midpoint = half_ulp - (off < 0 ? -off : off);
    if (from_midpoint <= margin) return false;
    out = d;
    return true;
}

extended to_extended(DD a) { return static_cast<extended>(a.hi) + static_cast<extended>(a.lo); }

// e^r for |r| <= ln 2 / 2 + a little: the Taylor series to r^20 / 20! (terms below 2^-89).
extended exp_series_x(extended r) {
    extended sum = inverse_factorial_x(20);
    for (int n = 19; n >= 0; --n) sum = sum * r + inverse_factorial_x(n);
    return sum;
}

// sin r / r and cos r for |r| <= pi / 4 + a little, to r^22 (terms below 2^-75).
extended sin_over_r_x(extended r2) {
    extended sum = inverse_factorial_x(23);
    for (int k = 10; k >= 0; --k) sum = inverse_factorial_x(2 * k + 1) - r2 * sum;
    return sum;
}
extended cos_x(extended r2) {
    extended sum = inverse_factorial_x(22);
    for (int k = 10; k >= 0; --k) sum = inverse_factorial_x(2 * k) - r2 * sum;
    return sum;
}

constexpr double exp_overflow = 709.782712893384;     // above it e^x is beyond the largest double
constexpr double exp_underflow = -745.1332191019412;  // below it e^x rounds to 0

double exp_of(DD z) {
    if (z.hi > exp_overflow) return std::numeric_limits<double>::infinity();
    if (z.hi < exp_underflow) return 0.0;
    const double k = nearest_integer(z.hi / ln2.hi);
    if (k > -1020 && k < 1020) {  // a normal result, scaled exactly
        const DD r = add(z, negate(mul(ln2, k)));
        double mantissa = 0.0;
        if (round_surely(exp_series_x(to_extended(r)), mantissa)) return mantissa * power_of_two(static_cast<int>(k));
    }
    return finish(exp_scaled(z));
}

// ln x for a finite x > 0: ln of the mantissa by one Newton step from the runtime's logarithm,
// which doubles its precision, plus the exponent times ln 2.
DD log_of(double x) {
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // [0.5, 1)
    if (m < 0.7071067811865476) {
        m *= 2.0;
        --exponent;
    }
    const double guess = std::log(m);
    const Scaled e = exp_scaled(DD{guess, 0.0});
    const DD power = {std::ldexp(e.mantissa.hi, e.exponent), std::ldexp(e.mantissa.lo, e.exponent)};
    const DD step = div(add(DD{m, 0.0}, negate(power)), power);
    return add(add(DD{guess, 0.0}, step), mul(ln2, static_cast<double>(exponent)));
}

bool is_integer(double y) { return std::isfinite(y) && std::nearbyint(y) == y; }
bool is_odd_integer(double y) { return is_integer(y) && std::fabs(y) < 0x1p53 && std::fmod(y, 2.0) != 0.0; }

// x reduced by multiples of pi / 2: x = (4n + quadrant) pi / 2 + r, |r| <= pi / 4. x >= 0.
struct Reduced {
    int quadrant;
    DD r;
};

// The 64 bits of 2/pi from position `first` on (1 is the first after the point; positions below
// 1 are the zeros before it).
std::uint64_t bits_of_two_over_pi(int first) {
    const auto word = [](int w) -> std::uint64_t {
        return w >= 0 && w < static_cast<int>(std::size(two_over_pi)) ? two_over_pi[w] : 0u;
    };
    const int index = first - 1;
    const int w = index >= 0 ? index / 32 : -((-index + 31) / 32);
    const int offset = index - 32 * w;  // 0 to 31
    const std::uint64_t high = (word(w) << 32) | word(w + 1);
    const std::uint64_t low = word(w + 2) << 32;
    return offset == 0 ? high : (high << offset) | (low >> (64 - offset));
}

// Payne and Hanek's reduction: x = M 2^E with M an integer of 53 bits; of x 2/pi only the part
// below 4 matters, which the window of 192 bits of 2/pi from position E - 1 on gives exactly but
// for less than 2^-137.
Reduced reduce(double x) {
    if (x <= 0.7853981633974483) return {0, {x, 0.0}};
    const std::uint64_t bits = bits_of(x);
    const int biased = static_cast<int>(bits >> 52);  // x > pi / 4: normal, positive
    const std::uint64_t M = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int E = biased - 1075;
    const int first = E - 1;
    const std::uint64_t window[3] = {bits_of_two_over_pi(first + 128), bits_of_two_over_pi(first + 64),
                                     bits_of_two_over_pi(first)};  // least significant first
    // M * window, 256 bits, least significant word first; the value is product * 2^-190.
    std::uint64_t product[4] = {};
    unsigned __int128 carry = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned __int128 term = static_cast<unsigned __int128>(M) * window[i] + carry;
        product[i] = static_cast<std::uint64_t>(term);
        carry = term >> 64;
    }
    product[3] = static_cast<std::uint64_t>(carry);
    int quadrant = static_cast<int>((product[2] >> 62) & 3u);
    // The fraction of a quadrant: the 190 bits below, moved up to fill 192.
    std::uint64_t f[3] = {product[0] << 2, (product[1] << 2) | (product[0] >> 62), (product[2] << 2) | (product[1] >> 62)};
    bool negative = false;
    if ((f[2] >> 63) != 0) {  // half a quadrant or more: the next quadrant, less the rest
        quadrant = (quadrant + 1) & 3;
        negative = true;
        unsigned __int128 borrow = 1;
        for (auto& word : f) {
            const unsigned __int128 flipped = static_cast<unsigned __int128>(~word) + borrow;
            word = static_cast<std::uint64_t>(flipped);
            borrow = flipped >> 64;
        }
    }
    // The smallest parts first; every part is a double exactly, and so is its scaling.
    constexpr double scale[6] = {0x1p-192, 0x1p-160, 0x1p-128, 0x1p-96, 0x1p-64, 0x1p-32};
    DD fraction = {0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        fraction = add(fraction, DD{static_cast<double>(f[i] & 0xFFFFFFFFu) * scale[2 * i], 0.0});
        fraction = add(fraction, DD{static_cast<double>(f[i] >> 32) * scale[2 * i + 1], 0.0});
    }
    DD r = mul(fraction, half_pi);
    if (negative) r = negate(r);
    return {quadrant, r};
}

// sin r and cos r for |r| <= pi / 4, by their Taylor series to r^29 and r^28 (terms below 2^-110);
// from r^19 on the terms are below 2^-62 and are summed in doubles.
DD sin_reduced(DD r) { return mul(r, series(mul(r, r), 1, 29, 2, -1.0, 19)); }
DD cos_reduced(DD r) { return series(mul(r, r), 0, 28, 2, -1.0, 20); }

struct SineAndCosine {
    double sine;
    double cosine;
};

SineAndCosine sine_and_cosine(double x) {
    if (!std::isfinite(x)) return {x - x, x - x};  // NaN for infinities, the NaN itself for a NaN
    if (std::fabs(x) < 0x1p-27) return {x, 1.0};
    const Reduced reduced = reduce(std::fabs(x));
    // The quick way first: sin r and cos r in extended precision, then the signs of the quadrant.
    {
        const extended r = to_extended(reduced.r);
        const extended r2 = r * r;
        extended sine = r * sin_over_r_x(r2), cosine = cos_x(r2);
        if ((reduced.quadrant & 1) != 0) std::swap(sine, cosine);
        if (reduced.quadrant == 2 || reduced.quadrant == 3) sine = -sine;
        if (reduced.quadrant == 1 || reduced.quadrant == 2) cosine = -cosine;
        if (x < 0) sine = -sine;
        SineAndCosine quick{};
        if (round_surely(sine, quick.sine) && round_surely(cosine, quick.cosine)) return quick;
    }
    const DD s = sin_reduced(reduced.r), c = cos_reduced(reduced.r);
    // sin and cos of (quadrant pi / 2 + r).
    DD sine = (reduced.quadrant & 1) != 0 ? c : s;
    DD cosine = (reduced.quadrant & 1) != 0 ? s : c;
    if (reduced.quadrant == 2 || reduced.quadrant == 3) sine = negate(sine);
    if (reduced.quadrant == 1 || reduced.quadrant == 2) cosine = negate(cosine);
    if (x < 0) sine = negate(sine);
    return {sine.hi, cosine.hi};
}

double power(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0) return 1.0;
        return (ax > 1.0) == (y > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    const bool odd = is_odd_integer(y);
    const bool negative_result = x < 0 && odd;
    if (ax == 0.0 || std::isinf(ax)) {
        const bool large = (ax == 0.0) == (y < 0);
        const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
        return negative_result ? -magnitude : magnitude;
    }
    if (x < 0 && !is_integer(y)) return std::numeric_limits<double>::quiet_NaN();
    // The logarithm of the last base, kept: the curves raise one base to many powers. The
    // programs that use this run on one thread.
    static double last_base = 0.0;
    static DD last_log = {0.0, 0.0};
    if (ax != last_base) {
        last_log = log_of(ax);
        last_base = ax;
    }
    const double magnitude = exp_of(mul(last_log, y));
    return negative_result ? -magnitude : magnitude;
}

}  // namespace

extern "C" {

double exp(double x) {
    if (std::isnan(x)) return x + x;
    return exp_of(DD{x, 0.0});
}

double pow(double x, double y) { return power(x, y); }
double sin(double x) { return sine_and_cosine(x).sine; }
double cos(double x) { return sine_and_cosine(x).cosine; }
// The compiler joins sin and cos of one argument into one call of this.
void sincos(double x, double* sine, double* cosine) {
    const SineAndCosine both = sine_and_cosine(x);
    *sine = both.sine;
    *cosine = both.cosine;
}

}  // extern "C"
