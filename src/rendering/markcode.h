#pragma once
// The error-correcting code that carries a mark's payload bits through the
// chips: a tail-biting convolutional code of constraint length 7 and rate
// 1/4 (generators 117, 127, 155 and 171 octal, free distance 20). Each
// payload bit enters a shift register of its six predecessors, and each of
// the four generators gives one coded bit of that register's parity; the
// register starts filled with the last six bits, so the code spends nothing
// on a tail and ends in the state it began in.
//
// Decoding is soft: the Viterbi algorithm, run once from each of the 64
// states the register can start in, finds the payloads whose coded bits
// agree best with the correlations read, weighing a confident correlation
// more than a doubtful one. A read with many coded bits weak or wrong thus
// still comes back whole; whether it did is for the payload's CRC to say.

#include "rendering/markpayload.h"

#include <array>
#include <cstdint>
#include <vector>

namespace MarkCode {

constexpr int kConstraint = 7;
constexpr int kStates = 1 << (kConstraint - 1);
constexpr int kRate = 4; // coded bits per payload bit
constexpr int kCodedBits = MarkPayload::kBits * kRate;

using Coded = std::array<uint8_t, kCodedBits>; // 0 or 1 each
// For each coded bit, positive for a 1 and negative for a 0, its size the
// confidence.
using Soft = std::array<float, kCodedBits>;

Coded encode(const MarkPayload::Bits &bits);

// The `count` likeliest payloads for `soft`, likeliest first: the best
// tail-biting path from each of that many starting states, by how well its
// coded bits agree with `soft`.
std::vector<MarkPayload::Bits> decode(const Soft &soft, int count = 1);

} // namespace MarkCode
