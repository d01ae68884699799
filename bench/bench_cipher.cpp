// Throughput of the stored-file cipher over a 64 MiB buffer, as the ratio of its time to a
// memcpy of the same buffer measured in the same run (median of several repetitions), so
// that the figure does not depend on the machine.
#include "core/cipher.h"
#include "mediantime.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace quorvo;

namespace {

constexpr std::int32_t BufferSize = 64 * 1024 * 1024;
constexpr int Repetitions = 7;

double medianSeconds(const std::function<void()> &run)
{
    return bench::medianSeconds(Repetitions, run);
}

} // namespace

int main()
{
    std::vector<std::uint8_t> plain(BufferSize), cipher(BufferSize), back(BufferSize);
    std::uint32_t x = 2463534242u; // xorshift: content the cipher cannot shortcut
    for (auto &b : plain) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    const CipherKey key = cipherKey();

    const double copy = medianSeconds([&] {
        std::memcpy(back.data(), plain.data(), BufferSize);
        // Keep the copy observable so that it is not optimised away.
        asm volatile("" : : "r"(back.data()) : "memory");
    });
    const double encrypt = medianSeconds(
        [&] { EncryptBuffer(plain.data(), BufferSize, cipher.data(), key, BufferSize); });
    const double decrypt = medianSeconds(
        [&] { DecryptBuffer(cipher.data(), BufferSize, back.data(), key, BufferSize); });
    if (back != plain) {
        std::fprintf(stderr, "bench_cipher: decrypting did not give the plaintext back\n");
        return 1;
    }

    const double mib = BufferSize / (1024.0 * 1024.0);
    std::printf("buffer %.0f MiB, median of %d runs\n", mib, Repetitions);
    std::printf("%-8s %10.1f MiB/s  time ratio to memcpy %6.1f\n", "memcpy", mib / copy, 1.0);
    std::printf("%-8s %10.1f MiB/s  time ratio to memcpy %6.1f\n", "encrypt", mib / encrypt,
                encrypt / copy);
    std::printf("%-8s %10.1f MiB/s  time ratio to memcpy %6.1f\n", "decrypt", mib / decrypt,
                decrypt / copy);
    return 0;
}
