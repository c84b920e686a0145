// Study files and outputs: reading 100 MB of bare newlines as a study (the
// reader's cost per line, with the peak resident size of the process as a
// counter), a study of very many constants, and replacing a 1 MB output file
// whole.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "app/study/ModellingRun.h"
#include "app/study/StudyFile.h"
#include "platform/FileReplace.h"

namespace {

namespace fs = std::filesystem;

fs::path ScratchFile(const std::string& name) {
    return fs::temp_directory_path() / ("tirlan-bench-" + std::to_string(::getpid()) + "-" + name);
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void HundredMegabytesOfNewlines(benchmark::State& state) {
    const fs::path file = ScratchFile("lines.sfd");
    {
        std::ofstream out(file, std::ios::binary);
        const std::string block(1 << 20, '\n');
        for (int i = 0; i < 100; ++i) out << block;
        out << "[Modeling]\nIterations=77\n";
    }
    for (auto _ : state) {
        TStudyInput study;
        TSSList constants;
        benchmark::DoNotOptimize(LoadStudy(file, study, constants));
    }
    fs::remove(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (100 << 20));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(HundredMegabytesOfNewlines)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 2 KB study that declares 99999 constants (their keys left out, so each is
// NameI = 0) and an equation of 1000 names, loaded and run once: binding the
// names must not walk the equation once per constant.
void ManyConstantsAndManyNames(benchmark::State& state) {
    const fs::path file = ScratchFile("constants.sfd");
    {
        std::string equation = "Q";
        for (int i = 1; i < 1000; ++i) equation += "+Q";
        std::ofstream(file, std::ios::binary)
            << "[System]\nObject=0.5 * X + V\nMeasure=X + W\nSteps=3\nConsts=99999\n[Structure]\nTau=0.5 * z\n"
               "Theta=0.25 * P + 1\nH=s\nF="
            << equation << "\nG=1\n[Modeling]\nIterations=10\n";
    }
    for (auto _ : state) {
        TStudyInput study;
        TSSList constants;
        LoadStudy(file, study, constants);
        TModellingResults results;
        TRunControl control;
        control.Threads = 1;
        benchmark::DoNotOptimize(RunModelling(study, constants, results, control));
    }
    fs::remove(file);
}
BENCHMARK(ManyConstantsAndManyNames)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReplaceOneMegabyte(benchmark::State& state) {
    const fs::path file = ScratchFile("out.json");
    const std::string content(1 << 20, 'j');
    for (auto _ : state) ReplaceFile(file, content);
    fs::remove(file);
}
BENCHMARK(ReplaceOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
