#pragma once

// The frames of the parameter protocol, in plain C++ without Qt so that the
// unit model and the Windows tests can use them too.

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>

inline constexpr std::uint8_t kReadOperation = 82;    // 'R'
inline constexpr std::uint8_t kWriteOperation = 87;   // 'W'
inline constexpr std::uint8_t kCommandOperation = 67; // 'C'
inline constexpr std::uint32_t kReplyTimeoutMs = 2000;
inline constexpr std::size_t kFrameBufferSize = 10;
inline constexpr std::size_t kMaxDataBytes = kFrameBufferSize - 4;

// The sum of the bytes, modulo 256: a reply's checksum over all its bytes.
inline std::uint8_t byteSum(std::span<const std::uint8_t> bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t(0),
                           [](std::uint8_t total, std::uint8_t byte) { return std::uint8_t(total + byte); });
}

// The checksum of a request frame, given its bytes before the checksum. A read
// frame is summed over all of them; a write or command frame over its first
// n + 1 bytes only (n data bytes), which is what the units check.
inline std::uint8_t requestChecksum(std::span<const std::uint8_t> frameBeforeChecksum)
{
    const std::size_t size = frameBeforeChecksum.size();
    const bool read = size > 1 && frameBeforeChecksum[1] == kReadOperation;
    const std::size_t covered = read || size < 2 ? size : size - 2;
    return byteSum(frameBeforeChecksum.first(covered));
}
