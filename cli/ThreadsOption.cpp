// --threads N: how many threads the run computes on.

#include "cli/BatchOptions.h"

namespace {

// The error and help texts below spell this limit out, so change them together.
constexpr int kMaxThreads = 256;

int ParseThreads(const std::string& value) {
    int threads = 0;
    // Three characters at most keep the sum within 999, far from int overflow. "256" builds 2, 25,
    // 256; "007" passes as 7, while "0256" is refused.
    bool digits = !value.empty() && value.size() <= 3;
    for (char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) threads = threads * 10 + (c - '0');
    }
    if (!digits || threads < 1 || threads > kMaxThreads)
        throw TUsageError("значение --threads: целое число от 1 до 256, а не «" + value + "»");
    return threads;
}

const bool kThreadsRegistered = RegisterBatchOption(
    {"--threads", "N", "число потоков расчёта N (1..256; по умолчанию все доступные ядра)", TBatchMode::bmRun, 35,
     [](TBatchRequest& request, const std::string& value) { request.Threads = ParseThreads(value); }});

}  // namespace
