#include "model/variant.h"

#include <array>

namespace model {
namespace {

// FNV-1a, 64 bits, over the key's bytes.
std::uint64_t key_seed(std::string_view key) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3u;
    }
    return h;
}

// SplitMix64: every draw a whole number of a fixed sequence of the seed.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    // From `least` to `most`, both included.
    int between(int least, int most) {
        const auto span = static_cast<std::uint64_t>(most - least + 1);
        return least + static_cast<int>(next() % span);
    }

private:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

float from_tenths(int tenths) {
    const float value = static_cast<float>(tenths) / 10.0f;
    return value;
}

int at_least(int a, int b) { return a > b ? a : b; }

// T1 and T2 of the kind, in tenths.
void time_constants(ElementKind kind, Draws& draws, int& T1, int& T2) {
    switch (kind) {
        case ElementKind::first_order:
            T1 = draws.between(5, 25);
            T2 = 0;
            return;
        case ElementKind::second_order:
            // T1 / T2 at least 2.5: well clear of the critical pair T1 = 2 T2.
            T2 = draws.between(2, 10);
            T1 = draws.between(at_least(10, (5 * T2 + 1) / 2), 25);
            return;
        case ElementKind::damped:
            // T1 / T2 from 0.5 to 1.6, and T2^2 / T1 at most 1.2 (t2^2 <= 12 t1 in tenths).
            do {
                T2 = draws.between(5, 15);
                T1 = draws.between((T2 + 1) / 2, 16 * T2 / 10);
            } while (T2 * T2 > 12 * T1);
            return;
    }
}

int magnitude(int v) { return v < 0 ? -v : v; }

}  // namespace

TaskElement task_element(int variant, std::string_view key) {
    Draws draws(key_seed(key) ^ (static_cast<std::uint64_t>(variant) * 0xd1b54a32d192ed03u));
    constexpr std::array<ElementKind, 3> kinds{ElementKind::first_order, ElementKind::second_order, ElementKind::damped};
    TaskElement e{};
    e.variant = variant;
    e.kind = kinds[static_cast<std::size_t>(draws.between(0, 2))];
    e.Q_tenths = -40 + 5 * draws.between(0, 2);
    time_constants(e.kind, draws, e.T1_tenths, e.T2_tenths);
    constexpr std::array<int, 6> steps{-20, -15, -10, 10, 15, 20};
    const int overshoot_tenths = e.kind == ElementKind::damped ? 6 : 0;
    for (;;) {
        e.Xn_tenths = 5 * draws.between(-2, 2);
        e.Xk_tenths = e.Xn_tenths + steps[static_cast<std::size_t>(draws.between(0, 5))];
        e.K_tenths = draws.between(5, 20);
        // In hundredths of a unit of value; the peak in thousandths.
        const int Yn = e.K_tenths * e.Xn_tenths, Yk = e.K_tenths * e.Xk_tenths;
        const int peak = 10 * Yk + overshoot_tenths * (Yk - Yn);
        if (magnitude(Yk - Yn) >= 100 && magnitude(Yn) <= 300 && magnitude(Yk) <= 300 && magnitude(peak) <= 3000) break;
    }
    e.parameters.T1 = from_tenths(e.T1_tenths);
    e.parameters.T2 = from_tenths(e.T2_tenths);
    e.parameters.K = from_tenths(e.K_tenths);
    e.parameters.Xn = from_tenths(e.Xn_tenths);
    e.parameters.Xk = from_tenths(e.Xk_tenths);
    e.parameters.Q = from_tenths(e.Q_tenths);
    return e;
}

std::string key_digest(std::string_view key) {
    // A digest of its own, not the seed of the variants.
    std::uint64_t h = key_seed(key);
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdu;
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53u;
    h ^= h >> 33;
    constexpr char hex[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, h >>= 4) text[static_cast<std::size_t>(i)] = hex[h & 15u];
    return text;
}

}  // namespace model
