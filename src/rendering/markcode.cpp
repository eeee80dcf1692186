#include "rendering/markcode.h"

#include <algorithm>
#include <limits>

namespace MarkCode {

namespace {

constexpr int kGenerators[kRate] = {0117, 0127, 0155, 0171};
constexpr int kRegisters = 1 << kConstraint;

// The register holds the newest bit at its top and the oldest at bit 0; the
// state is the register without its oldest bit.
struct Outputs {
    std::array<uint8_t, kRegisters> pattern{}; // the coded bits, generator g at bit g
    Outputs()
    {
        for (int reg = 0; reg < kRegisters; ++reg)
            for (int g = 0; g < kRate; ++g)
                pattern[size_t(reg)] |=
                    uint8_t((__builtin_popcount(unsigned(reg & kGenerators[g])) & 1) << g);
    }
};
const Outputs &outputs()
{
    static const Outputs table;
    return table;
}

int registerAt(const MarkPayload::Bits &bits, int t)
{
    int reg = 0;
    for (int k = 0; k < kConstraint; ++k)
        reg |= bits[size_t((t - k + MarkPayload::kBits) % MarkPayload::kBits)]
               << (kConstraint - 1 - k);
    return reg;
}

struct Path {
    float metric;
    MarkPayload::Bits bits;
};

// The best path that starts and ends in `start`, with branch metrics
// `branch[t * 16 + pattern]`.
Path bestPathFrom(int start, const std::vector<float> &branch)
{
    constexpr float none = -std::numeric_limits<float>::infinity();
    const auto &pattern = outputs().pattern;
    std::array<float, kStates> metric, next;
    metric.fill(none);
    metric[size_t(start)] = 0;
    // For each step and state reached, the oldest bit of the state it came
    // from.
    std::vector<std::array<uint8_t, kStates>> came(MarkPayload::kBits);
    for (int t = 0; t < MarkPayload::kBits; ++t) {
        const float *b = branch.data() + size_t(t) * 16;
        for (int state = 0; state < kStates; ++state) {
            const int bit = state >> (kConstraint - 2);
            const int low = (state << 1) & (kStates - 1);
            // The two predecessors differ in their oldest bit.
            const int reg0 = (bit << (kConstraint - 1)) | low;
            const int reg1 = reg0 | 1;
            const float m0 = metric[size_t(low)] + b[pattern[size_t(reg0)]];
            const float m1 = metric[size_t(low | 1)] + b[pattern[size_t(reg1)]];
            const bool second = m1 > m0;
            next[size_t(state)] = second ? m1 : m0;
            came[size_t(t)][size_t(state)] = second;
        }
        metric = next;
    }
    Path path{metric[size_t(start)], {}};
    int state = start;
    for (int t = MarkPayload::kBits - 1; t >= 0; --t) {
        path.bits[size_t(t)] = uint8_t(state >> (kConstraint - 2));
        state = ((state << 1) & (kStates - 1)) | came[size_t(t)][size_t(state)];
    }
    return path;
}

} // namespace

Coded encode(const MarkPayload::Bits &bits)
{
    Coded coded{};
    for (int t = 0; t < MarkPayload::kBits; ++t) {
        const int p = outputs().pattern[size_t(registerAt(bits, t))];
        for (int g = 0; g < kRate; ++g)
            coded[size_t(t * kRate + g)] = (p >> g) & 1;
    }
    return coded;
}

std::vector<MarkPayload::Bits> decode(const Soft &soft, int count)
{
    // What each of the 16 patterns of coded bits scores at each step.
    std::vector<float> branch(size_t(MarkPayload::kBits) * 16);
    for (int t = 0; t < MarkPayload::kBits; ++t)
        for (int p = 0; p < 16; ++p) {
            float s = 0;
            for (int g = 0; g < kRate; ++g) {
                const float v = soft[size_t(t * kRate + g)];
                s += (p >> g) & 1 ? v : -v;
            }
            branch[size_t(t) * 16 + size_t(p)] = s;
        }
    std::vector<Path> paths;
    paths.reserve(kStates);
    for (int start = 0; start < kStates; ++start)
        paths.push_back(bestPathFrom(start, branch));
    count = std::clamp(count, 0, kStates);
    std::partial_sort(paths.begin(), paths.begin() + count, paths.end(),
                      [](const Path &a, const Path &b) { return a.metric > b.metric; });
    std::vector<MarkPayload::Bits> best;
    for (int i = 0; i < count; ++i)
        best.push_back(paths[size_t(i)].bits);
    return best;
}

} // namespace MarkCode
