/*
 * Counts finished points and redraws one status line after each. Whether to draw is decided once,
 * at construction, so redirected output gets neither the line nor its closing newline.
 */
#include "cli/SweepProgress.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

TSweepProgress::TSweepProgress(long long points)
    : FShown(::isatty(STDERR_FILENO) == 1), FPoints(points), FStart(std::chrono::steady_clock::now()) {
    Show();
}

TSweepProgress::~TSweepProgress() {
    if (FShown) std::cerr << '\n' << std::flush;
}

void TSweepProgress::PointDone(bool failed) {
    ++FDone;
    FFailed += failed;
    Show();
}

void TSweepProgress::Show() const {
    if (!FShown) return;
    std::string line = "точек готово " + std::to_string(FDone) + " из " + std::to_string(FPoints) + ", со сбоем " +
                       std::to_string(FFailed);
    // An estimate needs at least one finished point for its average. With 3 of 10 done in 60 s, 60
    // / 3 * 7 gives 140 s, shown as 2:20.
    if (FDone > 0 && FDone < FPoints) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
        const long long left = static_cast<long long>(elapsed / FDone * (FPoints - FDone) + 0.5);
        char time[32];
        std::snprintf(time, sizeof time, "%lld:%02lld", left / 60, left % 60);
        line += ", осталось около " + std::string(time);
    }
    // Blanks wipe what a longer line left behind.
    std::cerr << '\r' << line << "        " << std::flush;
}
