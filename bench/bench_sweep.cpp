// Large sweeps and merges of tirlan-batch, run as the real program: time per
// point and the peak resident size of the sweep's own process (its points'
// processes counted apart), which must not grow with the points. Points of
// 100 steps and 10 realizations, so that the sweep's own work shows; the CSV
// goes to /dev/null (a sweep of 100000 such points writes 7 GB of it), the
// JSON to a file. TIRLAN_BENCH_SWEEP_POINTS=100000 adds a sweep of that many.
// The merge puts together the two parts of a sweep, written as files.

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / ("tirlan-bench-sweep-" + std::to_string(::getpid()));

std::vector<std::string> SweepOf(long long points) {
    return {TIRLAN_EXAMPLES_DIR "/linear-gaussian.sfd",  "--steps", "100", "--iterations", "10", "--sweep",
            "iterations=10:10:" + std::to_string(points)};
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct TRun {
    double Seconds = 0;
    double OwnPeakMB = 0;   // the program's own process
    double TreePeakMB = 0;  // the largest of it and its points' processes
    int Status = -1;
};

// Runs tirlan-batch with its output streams on /dev/null, watching its peak size as it goes.
TRun RunBatch(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(TIRLAN_BATCH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    TRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, TIRLAN_BATCH, &actions, nullptr, argv.data(), environ) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    long own = 0;
    int status = 0;
    rusage usage{};
    // The size can be read only while the process lives, so it is read as it runs.
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        own = std::max(own, PeakKiB(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.OwnPeakMB = own / 1024.0;
    run.TreePeakMB = usage.ru_maxrss / 1024.0;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void Report(benchmark::State& state, const TRun& run, long long points) {
    if (run.Status != 0) state.SkipWithError("tirlan-batch failed");
    state.SetIterationTime(run.Seconds);
    state.counters["points"] = static_cast<double>(points);
    state.counters["ms_per_point"] = run.Seconds * 1000 / static_cast<double>(points);
    state.counters["own_peak_MB"] = run.OwnPeakMB;
    state.counters["tree_peak_MB"] = run.TreePeakMB;
}

void BM_Sweep(benchmark::State& state) {
    const long long points = state.range(0);
    fs::create_directories(kFolder);
    std::vector<std::string> args = SweepOf(points);
    args.insert(args.end(), {"--csv", "/dev/null", "--json", (kFolder / "sweep.json").string()});
    for (auto _ : state) Report(state, RunBatch(args), points);
    fs::remove_all(kFolder);
}

void BM_Merge(benchmark::State& state) {
    const long long points = state.range(0);
    fs::create_directories(kFolder);
    std::vector<std::string> merge{"--merge", "/dev/null"};
    double partBytes = 0;
    for (const char* part : {"1/2", "2/2"}) {
        const std::string file = (kFolder / ("part-" + std::string(1, part[0]) + ".csv")).string();
        std::vector<std::string> args = SweepOf(points);
        args.insert(args.end(), {"--sweep-part", part, "--csv", file});
        if (RunBatch(args).Status != 0) state.SkipWithError("a part failed");
        merge.push_back(file);
        partBytes += static_cast<double>(fs::file_size(file));
    }
    for (auto _ : state) Report(state, RunBatch(merge), points);
    state.counters["parts_MB"] = partBytes / (1 << 20);
    fs::remove_all(kFolder);
}

void SweepSizes(benchmark::internal::Benchmark* bench) {
    for (const long long points : {1000, 4000, 16000}) bench->Arg(points);
    if (const char* more = std::getenv("TIRLAN_BENCH_SWEEP_POINTS")) bench->Arg(std::atoll(more));
}

BENCHMARK(BM_Sweep)->Apply(SweepSizes)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Merge)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
