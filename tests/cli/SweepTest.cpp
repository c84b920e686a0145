// tirlan-batch --sweep: every point is the single run of the study with its
// values; failing points among many leave the sweep going; how many points
// run at once changes no byte; slices merge to the whole sweep; bad input is
// refused before anything is written.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/study/CsvText.h"
#include "app/study/ModellingRun.h"
#include "app/study/StudyFile.h"
#include "tests/cli/BatchProcess.h"
#include "tests/support/ExactNumber.h"

// Drives the tirlan-batch program as a child process and judges it by exit status, output streams
// and the files it leaves. The statuses expected are 0 when the points succeed, 1 when at least
// one point fails, and 2 when the command is refused or its output cannot be written. Each test
// gets a fresh scratch folder holding two studies, so a count of the folder's entries shows
// whether a run left anything behind. Sweeps are checked against runs made in this process, or
// against the same sweep under another number of threads, resource limit or split into parts,
// where the bytes must agree. The two /proc helpers serve the test that kills a sweep while its
// points are still computing.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Alpha shapes the object; F = Q + c runs for every c here, F = c divides by zero at c = 0.
void SaveStudyWithConstants(const fs::path& file, const char* f) {
    // Only the formulas and sizes below are replaced; the rest of the study stays as
    // InitialStudy() gives it, so both studies differ in F alone.
    TStudyInput study = InitialStudy();
    study.Formulas[fiObject] = "Alpha * X * X + 0.8 * V";
    study.Formulas[fiF] = f;
    // These sizes enter the expected counts: with 5 steps a successful point writes 5 rows per
    // filter.
    study.Steps = 5;
    study.Iterations = 150;
    TSSList constants;
    // Alpha must be added first: the single run in EachPointIsTheSingleRunWithItsValues changes it
    // as item 0 of the loaded list.
    constants.Add(new TScalar("Alpha", 0.15));
    // With c at 1 the study with F = c runs without failure as stored; only a sweep that brings c
    // to 0 makes points fail.
    constants.Add(new TScalar("c", 1));
    SaveStudy(file, study, constants);
}

// Holds the scratch folder, the two studies and the usual output path. Study succeeds for the
// values of Alpha and c swept here, while Faulty fails exactly where c is 0, so a test picks its
// failing points by the axis of c.
class SweepTest : public ::testing::Test {
protected:
    // Both studies are written before the test body, so the folder starts with two entries; tests
    // that expect no output compare Files() with 2.
    void SetUp() override {
        SaveStudyWithConstants(Study, "Q + c");
        SaveStudyWithConstants(Faulty, "c");
    }
    // Counts the entries directly in the folder, of whatever kind and without descending. A
    // temporary file left beside the output therefore raises the count just as a finished file
    // does.
    std::size_t Files() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()));
    }

    // Must stay the first member: the paths below are built from Folder.Path() in their
    // initializers, and members are initialized in the order of declaration.
    TScratchFolder Folder;
    // The Cyrillic names make the runs take non-ASCII paths from the command line as well.
    const fs::path Study = Folder.Path() / "исследование.sfd";
    const fs::path Faulty = Folder.Path() / "деление.sfd";
    // Nothing creates this file in SetUp, so its existence after a run means that the run wrote
    // it.
    const std::string Out = (Folder.Path() / "sweep.csv").string();
};

TEST_F(SweepTest, EachPointIsTheSingleRunWithItsValues) {
    // Three axes of 3, 2 and 2 values give 12 points. The Alpha values 0.125, 0.25 and 0.375 are
    // exact in binary, so they can be compared with == later.
    const TProcessResult sweep =
        RunBatch({Study.string(), "--sweep", "Alpha=0.125:0.375:3", "--sweep", "iterations=100:200:2", "--sweep",
                  "steps=3:4:2", "--optimal", "--csv", Out, "--json", "-"});
    // Stops here on failure, since the checks below would otherwise read output that was not
    // produced.
    ASSERT_EQ(sweep.Status, 0) << sweep.Err;
    EXPECT_EQ(
        sweep.Out.rfind("{\"sweep\": {\"axes\": [{\"name\": \"Alpha\", \"from\": 0.125, \"to\": 0.375, \"count\": 3}, "
                        "{\"name\": \"iterations\", \"from\": 100, \"to\": 200, \"count\": 2}, "
                        "{\"name\": \"steps\", \"from\": 3, \"to\": 4, \"count\": 2}], \"point_count\": 12}, "
                        "\"points\": [\n  {\"point\": 0, \"values\": [0.125, 100, 3], \"criteria_mean\": {\"AOF\": ",
                        0),
        0u)
        << sweep.Out.substr(0, 300);
    // The rows are read back from the file while the JSON came through standard output, so one run
    // feeds both checks.
    const std::vector<TCsvRecord> records = ReadCsvRecords(ReadAll(Out));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].Fields, (std::vector<std::string>{"point", "Alpha", "iterations", "steps", "filter", "k",
                                                           "M[x]", "D[x]", "M[e]", "D[e]", "I[e]", "status", "seed"}));
    // Groups the rows by point number. The map holds pointers into records, so that vector must
    // not grow or be reassigned while byPoint is in use.
    std::map<int, std::vector<const TCsvRecord*>> byPoint;
    // Record 0 is the heading. A sweep that is not cut into parts has no #sweep-part line before
    // it.
    for (std::size_t r = 1; r < records.size(); ++r) byPoint[std::stoi(records[r].Fields[0])].push_back(&records[r]);
    ASSERT_EQ(byPoint.size(), 12u);

    // The first point, one in the middle and the last. Point 5 is Alpha index 5 / 4 = 1,
    // iterations index 5 / 2 % 2 = 0 and steps index 5 % 2 = 1, that is 0.25, 100 and 4.
    for (int point : {0, 5, 11}) {
        const std::vector<const TCsvRecord*>& rows = byPoint[point];
        // The last axis runs fastest.
        const double alpha = ReadExactNumber(rows[0]->Fields[1]);
        const int iterations = std::stoi(rows[0]->Fields[2]), steps = std::stoi(rows[0]->Fields[3]);
        // The integer division comes first: points 0 to 3 have 0.125, 4 to 7 have 0.25 and 8 to 11
        // have 0.375.
        EXPECT_EQ(alpha, 0.125 * (1 + point / 4));
        EXPECT_EQ(iterations, point / 2 % 2 ? 200 : 100);
        EXPECT_EQ(steps, point % 2 ? 4 : 3);

        // Repeats the point in this process: the study is loaded anew from the same file and given
        // the values read from the CSV, so nothing carries over from an earlier point.
        TStudyInput single;
        TSSList constants;
        LoadStudy(Study, single, constants);
        // Stands for --optimal on the command line; without it there would be no bound to compare
        // with the OPT rows.
        single.Optimal = true;
        // Item 0 is Alpha, the constant saved first.
        dynamic_cast<TScalar*>(constants.Items(0))->Value = alpha;
        single.Iterations = iterations;
        single.Steps = steps;
        TModellingResults results;
        ASSERT_FALSE(RunModelling(single, constants, results));

        // The five filters, then the optimal-filter bound.
        ASSERT_TRUE(results.Optimal && results.Optimal->Available());
        // The count is checked before rows is indexed below. With five filters and the bound, 3
        // steps give 18 rows and 4 steps give 24.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>((kFilterCount + 1) * steps));
        // In the order of the filter index, with OPT at index kFilterCount for the bound, so the
        // loop below can treat the bound as one more filter.
        const char* keys[] = {"AOF", "MAOF", "DUOF", "FOS", "MFOS", "OPT"};
        std::string means;
        for (int f = 0; f <= kFilterCount; ++f) {
            const FilterResult& filter = f < kFilterCount ? results.Filter(f) : results.Optimal->Result;
            double sum = 0;
            for (int k = 0; k < steps; ++k) {
                // Rows run by filter, then by step: with 4 steps, filter 2 at step 1 is row 2 * 4
                // + 1 = 9.
                const std::vector<std::string>& row = rows[f * steps + k]->Fields;
                const double m = filter.MeanError->GetElement(k), d = filter.ErrorVariance->GetElement(k);
                EXPECT_EQ(row[4], keys[f]);
                EXPECT_EQ(row[5], std::to_string(k));
                // The comparison is exact, not within a tolerance: the CSV must carry enough
                // digits for the same double to be read back. The mean and variance of the state
                // are the same for all filters at a given step.
                EXPECT_EQ(ReadExactNumber(row[6]), results.FStateMean->GetElement(k));
                EXPECT_EQ(ReadExactNumber(row[7]), results.FStateVariance->GetElement(k));
                EXPECT_EQ(ReadExactNumber(row[8]), m);
                EXPECT_EQ(ReadExactNumber(row[9]), d);
                // I[e] is the mean square error, the squared mean plus the variance. It is
                // computed here from the two doubles in the same form, so even its rounding has to
                // match.
                EXPECT_EQ(ReadExactNumber(row[10]), m * m + d);
                EXPECT_EQ(row[11], "ok");
                EXPECT_EQ(row[12], "0") << "fixing on: every point starts its generator at 0";
                // Added in step order, because the mean from the JSON is also compared bit for bit
                // and another order of addition could round differently.
                sum += m * m + d;
            }
            // The JSON's summary: the mean of I[e] over the steps.
            const std::string key = std::string("\"") + keys[f] + "\": ";
            // Finds the point's object first and then the first such key after it. The comma after
            // the number keeps point 1 from matching 11, and the opening quote in the key keeps
            // AOF from matching inside MAOF.
            const std::size_t at = sweep.Out.find(key, sweep.Out.find("{\"point\": " + std::to_string(point) + ","));
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(std::strtod(sweep.Out.c_str() + at + key.size(), nullptr), sum / steps) << point << keys[f];
        }
    }
}

// Ends whose difference overflows: the values between them are still the
// points of the segment, 0 in the middle, not infinities.
TEST_F(SweepTest, AxisWhoseEndsDifferBeyondTheDoubleRangeKeepsItsValuesFinite) {
    // 1e308 - (-1e308) is 2e308, above the largest double of about 1.8e308, so a step computed
    // from the plain difference would be infinite. The five values are 1e308, 5e307, 0, -5e307 and
    // -1e308.
    const TProcessResult sweep =
        RunBatch({Study.string(), "--sweep", "c=1e308:-1e308:5", "--iterations", "10", "--json", "-"});
    // The brackets make each match a whole list of values: [0] is found neither in a longer number
    // nor in a negative zero.
    for (const char* values :
         {"[1e+308]", "[5.0000000000000001e+307]", "[0]", "[-5.0000000000000001e+307]", "[-1e+308]"})
        EXPECT_NE(sweep.Out.find(std::string("\"values\": ") + values), std::string::npos) << values << sweep.Out;
}

// The axis of c gives -2, -1, 0, 1 and 2, and Alpha runs fastest with 8 values, so the points with
// c = 0 are 16 to 23. These 8 fail and the other 32 must still deliver their rows.
TEST_F(SweepTest, FailingPointsAmongManyKeepTheSweepGoingAndCoresOrThreadsChangeNoByte) {
    // c = 0 makes F = 0: those points divide by zero in the AOF; 40 points keep every core busy.
    const std::vector<std::string> args{Faulty.string(),
                                        "--sweep",
                                        "c=-2:2:5",
                                        "--sweep",
                                        "Alpha=0.1:0.2:8",
                                        "--csv",
                                        "-",
                                        "--json",
                                        (Folder.Path() / "summary.json").string()};
    // Run without --threads; its standard output is the reference for the limited runs below.
    const TProcessResult all = RunBatch(args);
    EXPECT_EQ(all.Status, 1) << "a point failed";
    EXPECT_NE(all.Err.find("точек со сбоем: 8 из 40"), std::string::npos) << all.Err;
    // Parsed as CSV records and not split at line ends, because the status of a failed point is a
    // message that itself contains a line break.
    const std::vector<TCsvRecord> records = ReadCsvRecords(all.Out);
    int failed = 0, ok = 0;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string>& row = records[r].Fields;
        // Status and seed are the last two columns, so counting from the end finds them whatever
        // the number of axes.
        if (row[row.size() - 2] == "ok") {
            ++ok;
            continue;
        }
        ++failed;
        // Columns here are point, c, Alpha, filter and so on, so index 1 is c and index 3, checked
        // below, is the filter.
        EXPECT_EQ(row[1], "0") << "only c = 0 fails";
        EXPECT_EQ(row[row.size() - 2], "Деление на ноль на этапе синтеза АОФ\nФильтр АОФ, шаг 0, реализация 1");
        EXPECT_EQ(row.back(), "0") << "the run had started its generator";
        EXPECT_EQ(row[3], "") << "no figures for a failed point";
    }
    // A failed point writes a single row, so the number of such rows equals the number of failed
    // points.
    EXPECT_EQ(failed, 8);
    // 32 points with five filters and 5 steps each make 800 rows; there are no OPT rows because
    // --optimal is not given.
    EXPECT_EQ(ok, 32 * kFilterCount * 5);
    const std::string summary = ReadAll(Folder.Path() / "summary.json");
    // Point 16 is the first with c = 0, after two values of c with 8 points each. The line break
    // in the message appears escaped in JSON, unlike in the CSV field.
    EXPECT_NE(
        summary.find("{\"point\": 16, \"values\": [0, 0.10000000000000001], \"error\": {\"stage\": \"синтеза АОФ\", "
                     "\"message\": \"Деление на ноль на этапе синтеза АОФ\\nФильтр АОФ, шаг 0, реализация 1\", "
                     "\"filter\": \"AOF\", \"step\": 0, \"realization\": 1}, \"seed\": 0}"),
        std::string::npos)
        << summary;

    // One core: the points one after the other, the same bytes.
    std::vector<std::string> serial{"-c", "0", TIRLAN_BATCH};
    // taskset -c 0 binds the program to one processor, and the processes it starts inherit that
    // binding. The rest of the command line stays the same, so only the number of cores differs.
    serial.insert(serial.end(), args.begin(), args.end());
    const TProcessResult one = RunProgram("/usr/bin/taskset", serial);
    EXPECT_EQ(one.Status, 1) << one.Err;
    EXPECT_EQ(one.Out, all.Out);
    // --threads N: at most N points at once; the same bytes for any N.
    for (const char* threads : {"1", "3", "64"}) {
        // Extends a fresh copy, so the options do not pile up from one pass to the next. The value
        // 64 is more than the 40 points there are.
        std::vector<std::string> limited = args;
        limited.insert(limited.end(), {"--threads", threads});
        const TProcessResult some = RunBatch(limited);
        EXPECT_EQ(some.Status, 1) << some.Err;
        EXPECT_EQ(some.Out, all.Out) << "--threads " << threads;
    }
}

// The limit on processor time is inherited but counted separately in each process. This works only
// while a point runs in a process of its own, since the sweep must survive the point that is
// killed.
TEST_F(SweepTest, APointWhoseProcessDiesFailsAloneWithTheSignal) {
    // A second of processor time per process: the run of 30000 x 100 takes
    // several, the run of 10 realizations and the sweep itself a fraction.
    const TProcessResult limited =
        RunProgram("/usr/bin/prlimit", {"--cpu=1", TIRLAN_BATCH, TIRLAN_EXAMPLES_DIR "/nonlinear-sine.sfd", "--steps",
                                        "100", "--sweep", "iterations=10:30000:2", "--csv", "-"});
    // Status 1, not 2: a point killed by a signal counts as a failed point and the sweep itself
    // still finishes.
    EXPECT_EQ(limited.Status, 1) << limited.Err;
    const std::vector<TCsvRecord> records = ReadCsvRecords(limited.Out);
    // The heading, then 5 filters with 100 steps for the first point, then one row for the point
    // that was killed: 502 records.
    ASSERT_EQ(records.size(), 1u + 5u * 100u + 1u);
    // With one axis the columns are point, iterations, filter, k, five figures, status and seed,
    // which puts the status at 9 and the seed at 10.
    EXPECT_EQ(records[1].Fields[9], "ok");
    EXPECT_EQ(records.back().Fields[0], "1");
    // Only the start of the message is fixed; which signal ended the process is left open.
    EXPECT_EQ(records.back().Fields[9].rfind("расчёт точки прерван сигналом ", 0), 0u) << records.back().Text;
    EXPECT_EQ(records.back().Fields[10], "") << "no seed came back from the killed point";
}

// At the user's limit of processes or of open files, a point that cannot be
// started waits for a running one to end: the sweep is the unlimited one byte
// for byte. Only when no point runs at all does a point fail, with the reason.
TEST_F(SweepTest, ProcessAndDescriptorLimitsMakePointsWaitNotFail) {
    // The axis from 20 to 43 with 24 values has a step of exactly 1, so all values are whole.
    // Eight points at once would go beyond both limits below.
    const std::vector<std::string> args{TIRLAN_EXAMPLES_DIR "/linear-gaussian.sfd",
                                        "--steps",
                                        "3",
                                        "--iterations",
                                        "20",
                                        "--sweep",
                                        "iterations=20:43:24",
                                        "--threads",
                                        "8",
                                        "--csv",
                                        "-"};
    const TProcessResult free = RunBatch(args);
    // This output is the reference for the limited runs, so it has to be a complete one.
    ASSERT_EQ(free.Status, 0) << free.Err;
    // Runs the same sweep under a limit set by a function that ends its process with _exit on
    // failure, before the program starts. The limit then holds for the sweep and for the points it
    // starts.
    const auto limited = [&](int resource, rlim_t most) {
        return RunBatch(args, [resource, most] {
            // The limit of processes counts every process of the user and spares root: a user of our own.
            if (resource == RLIMIT_NPROC) {
                // A number between 60000 and 64999 taken from the process id, so that tests
                // running side by side are unlikely to share one count of processes.
                const uid_t user = 60000 + static_cast<uid_t>(getpid() % 5000);
                // The group must change first: once the user is no longer root, the right to
                // change the group is gone. Without the privilege to switch, the process ends with
                // 126 and the checks of the status fail.
                if (setgid(user) != 0 || setuid(user) != 0) _exit(126);
            }
            // Only the standard streams open, whatever the test runner left to its children.
            for (int fd = 3; fd < 1024; ++fd) close(fd);
            // Sets the soft and the hard limit alike, so the program cannot raise its own limit
            // again.
            const rlimit limit{most, most};
            if (setrlimit(resource, &limit) != 0) _exit(126);
        });
    };
    // The sweep and two points; standard streams and two points' pipes.
    for (const auto& [resource, most] : {std::pair{RLIMIT_NPROC, 3}, std::pair{RLIMIT_NOFILE, 6}}) {
        // Status 0 together with equal output shows that no point was failed for lack of room; it
        // was only started later.
        const TProcessResult waited = limited(resource, most);
        EXPECT_EQ(waited.Status, 0) << resource << ": " << waited.Err;
        EXPECT_EQ(waited.Out, free.Out) << resource;
    }
    // Room for no point's process or pipe at all: each point fails, and the sweep ends.
    struct TNoRoom {
        // One way of leaving no room: the resource limited, its limit, and the exact status text
        // expected for each point.
        int Resource;
        rlim_t Most;
        const char* Message;
    };
    // One process is the sweep itself, so no point can be started beside it. For open files, 4
    // leaves a single free descriptor after the three standard streams, and a pipe needs two.
    std::vector<TNoRoom> noRoom{{RLIMIT_NPROC, 1, "не удалось запустить процесс: достигнут предел числа процессов"}};
    // Not under the sanitizers: their checks of memory need a pipe of their own.
#ifndef __SANITIZE_ADDRESS__
    noRoom.push_back({RLIMIT_NOFILE, 4, "не удалось создать канал: открыто слишком много файлов"});
#endif
    for (const TNoRoom& c : noRoom) {
        // The program must come to an end here: with no point running there is none whose end
        // would free room, so waiting would never finish.
        const TProcessResult none = limited(c.Resource, c.Most);
        EXPECT_EQ(none.Status, 1) << c.Message;
        EXPECT_NE(none.Err.find("точек со сбоем: 24 из 24"), std::string::npos) << none.Err;
        const std::vector<TCsvRecord> records = ReadCsvRecords(none.Out);
        // The heading and one row for each of the 24 failed points.
        ASSERT_EQ(records.size(), 25u) << c.Message;
        for (std::size_t r = 1; r < records.size(); ++r) EXPECT_EQ(records[r].Fields[9], c.Message) << r;
    }
}

// The rows go to the output as the points end; a write that fails midway (here
// beyond the file-size limit) ends the sweep with the reason, the earlier file
// kept whole and no temporary left.
TEST_F(SweepTest, OutputFailingMidwayEndsTheSweepAndKeepsTheEarlierFile) {
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the program starts.
    std::ofstream(Out, std::ios::binary) << "old";
    const TProcessResult failed =
        RunBatch({TIRLAN_EXAMPLES_DIR "/linear-gaussian.sfd", "--steps", "100", "--iterations", "10", "--sweep",
                  "iterations=10:10:40", "--csv", Out},
                 [] {
                     // 40 points with 5 filters and 100 steps make 20000 rows, so the limit is met
                     // well into the output and not at its first write.
                     const rlimit limit{1 << 20, 1 << 20};  // a megabyte: 40 points write more than two
                     setrlimit(RLIMIT_FSIZE, &limit);
                 });
    // Going beyond the file-size limit raises SIGXFSZ, which by default ends a process. Status 2
    // shows that the program got the write error instead and could report it. It is not 1, since
    // no point failed.
    EXPECT_EQ(failed.Status, 2);
    // Compares the whole of standard error, so any further message would fail the test too.
    EXPECT_EQ(failed.Err, "tirlan-batch: Не удалось сохранить файл «" + Out + "»: слишком большой файл.\n");
    EXPECT_EQ(ReadAll(Out), "old");
    EXPECT_EQ(Files(), 3u) << "the two studies and the earlier file";
}

// A process's state letter from /proc, or 0 when it is gone.
char ProcessState(pid_t pid) {
    // For a process that is gone the file cannot be opened, the text stays empty and the result is
    // 0.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name stands in parentheses and may itself contain spaces or parentheses, so the last
    // closing one is searched. In "12 (name) R 1" it is followed by a space and then the state,
    // hence the offset 2.
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// Reads the children started by the process's main thread, as Linux lists them under its task
// entry. The result is empty when the process is gone or the list cannot be read.
std::vector<pid_t> Children(pid_t pid) {
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

TEST_F(SweepTest, AKilledSweepLeavesNoPointComputingAndNoFile) {
    // Two points, of 29000 and 30000 realizations with 100 steps, long enough to be still
    // computing when the signal arrives.
    const std::vector<std::string> args{TIRLAN_BATCH, TIRLAN_EXAMPLES_DIR "/nonlinear-sine.sfd",
                                        "--steps",    "100",
                                        "--sweep",    "iterations=29000:30000:2",
                                        "--csv",      Out};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay alive and unchanged until the
    // program is started. The cast only suits the signature of posix_spawn, which does not change
    // the strings.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t sweep = 0;
    // Started directly because the test needs the process id while the sweep runs; RunBatch gives
    // back only the result of a finished run.
    ASSERT_EQ(posix_spawn(&sweep, TIRLAN_BATCH, nullptr, nullptr, argv.data(), environ), 0);
    std::vector<pid_t> points;
    // Asks every 10 ms for at most 10 seconds and goes on as soon as both points are there, so a
    // slow start does not fail the test.
    for (int wait = 0; wait < 1000 && points.size() < 2; ++wait) {
        usleep(10000);
        points = Children(sweep);
    }
    ASSERT_EQ(points.size(), 2u) << "both points running";
    kill(sweep, SIGTERM);
    int status = 0;
    // Waits until the sweep itself has ended, so the time given to the points below starts from
    // its end.
    waitpid(sweep, &status, 0);
    // The sweep must die by the signal and not exit normally.
    EXPECT_TRUE(WIFSIGNALED(status));
    // Each point computes for seconds; killed with the sweep, it is gone within half a second.
    for (pid_t point : points) {
        // At most 50 waits of 10 ms for each point. State Z counts as ended: such a process
        // computes no more and only waits for its parent to collect it.
        for (int wait = 0; wait < 50 && ProcessState(point) != 0 && ProcessState(point) != 'Z'; ++wait) usleep(10000);
        EXPECT_TRUE(ProcessState(point) == 0 || ProcessState(point) == 'Z') << "point " << point << " still runs";
    }
    // No earlier file existed, so an interrupted sweep must leave nothing under the output's name.
    EXPECT_FALSE(fs::exists(Out));
}

// The README's recipe: slices on the hosts GNU parallel is given (here this
// machine), then one merge; and the Slurm array script, task by task.
TEST_F(SweepTest, SlicesMergeToTheSingleProcessSweepByteForByte) {
    const std::vector<std::string> axes{"--sweep", "c=-1:1:3", "--sweep", "Alpha=0.1:0.2:4"};
    std::vector<std::string> whole{Faulty.string(), "--csv", Out};
    // The axes go right after the study, before --csv.
    whole.insert(whole.begin() + 1, axes.begin(), axes.end());
    ASSERT_EQ(RunBatch(whole).Status, 1) << "c = 0 fails";
    // The bytes of the undivided sweep, which both ways of slicing below must reproduce after
    // their merge.
    const std::string expected = ReadAll(Out);

    // GNU parallel puts its argument, 1 to 3, in place of the braces both here and in {}/3, so
    // each job writes its own file.
    const std::string part = (Folder.Path() / "part-{}.csv").string();
    // With --halt never the remaining jobs go on after one has failed, and the exit status of
    // parallel is then the number of failed jobs.
    std::vector<std::string> parallel{"--halt", "never", TIRLAN_BATCH, Faulty.string()};
    parallel.insert(parallel.end(), axes.begin(), axes.end());
    for (const char* arg : {"--sweep-part", "{}/3", "--csv"}) parallel.push_back(arg);
    for (const std::string& arg : {part, std::string(":::"), std::string("1"), std::string("2"), std::string("3")})
        parallel.push_back(arg);
    const TProcessResult slices = RunProgram("/usr/bin/parallel", parallel);
    EXPECT_EQ(slices.Status, 3) << "each slice holds a failed point: " << slices.Err;
    const std::string merged = (Folder.Path() / "merged.csv").string();
    std::vector<std::string> merge{"--merge", merged};
    // Given out of order on purpose: the merge must arrange the rows by point and not by the order
    // of its arguments.
    for (int i : {3, 1, 2}) merge.push_back((Folder.Path() / ("part-" + std::to_string(i) + ".csv")).string());
    const TProcessResult joined = RunBatch(merge);
    ASSERT_EQ(joined.Status, 1) << "a point failed, as in the whole sweep: " << joined.Err;
    // The merge does not run the points again, so the number of failures has to come from the rows
    // of the parts: points 4, 5, 6 and 7.
    EXPECT_EQ(joined.Err, "точек со сбоем: 4 из 12 (сообщения — в столбце status)\n");
    EXPECT_EQ(ReadAll(merged), expected);

    const std::string slurm = (Folder.Path() / "slurm").string();
    // Plays the scheduler: the tasks run one after the other with the variables that Slurm would
    // set for an array of three.
    for (int task = 1; task <= 3; ++task) {
        // env takes the leading NAME=value words as variables and runs the rest: the script, then
        // the study, the folder for the parts and the axes. The test does not create that folder
        // itself.
        std::vector<std::string> env{"SLURM_ARRAY_TASK_ID=" + std::to_string(task),
                                     "SLURM_ARRAY_TASK_COUNT=3",
                                     std::string("TIRLAN_BATCH=") + TIRLAN_BATCH,
                                     TIRLAN_SOURCE_DIR "/scripts/slurm-sweep.sh",
                                     Faulty.string(),
                                     slurm};
        env.insert(env.end(), axes.begin(), axes.end());
        EXPECT_EQ(RunProgram("/usr/bin/env", env).Status, 1);
    }
    // The output name - sends the merged rows to standard output, where they must equal the file
    // of the whole sweep.
    const TProcessResult fromSlurm =
        RunBatch({"--merge", "-", slurm + "/part-1.csv", slurm + "/part-2.csv", slurm + "/part-3.csv"});
    ASSERT_EQ(fromSlurm.Status, 1) << fromSlurm.Err;
    EXPECT_EQ(fromSlurm.Out, expected);
}

TEST_F(SweepTest, BadSweepsAreRefusedBeforeAnythingIsWritten) {
    // Extra arguments and a piece of the message expected. Some worked cases: 1000 by 101 values
    // make 101000 points, above 100000; steps=2:3:3 has 2.5 in the middle; steps=1:3:3 is whole
    // but is still refused as a number of steps; alpha repeats Alpha, since case does not count.
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--sweep", "Alpha=0:1:0"}, "ось Alpha: число значений «0» должно быть целым от 1"},
        {{"--sweep", "Alpha=0:1:x"}, "ось Alpha: число значений «x»"},
        {{"--sweep", "Alpha=x:1:3"}, "ось Alpha: начало «x» не число"},
        {{"--sweep", "Alpha=0:1,5:3"}, "ось Alpha: конец «1,5» не число"},
        {{"--sweep", "Alpha=0:1"}, "ось «Alpha=0:1»: нужен вид ИМЯ=ОТ:ДО:ЧИСЛО"},
        {{"--sweep", "Beta=0:1:3"}, "ось Beta: в исследовании нет такой константы (константы: Alpha, c;"},
        {{"--sweep", "Alpha=0:1:2", "--sweep", "alpha=0:1:2"}, "ось alpha задана дважды"},
        {{"--sweep", "steps=3:4:2", "--sweep", "steps=5:6:2"}, "ось steps задана дважды"},
        {{"--sweep", "Alpha=0:1:1000", "--sweep", "c=0:1:101"}, "в сетке больше 100000 точек"},
        {{"--sweep", "Alpha=0:1:100001"}, "больше 100000 значений"},
        {{"--sweep", "steps=2:3:3"}, "ось steps: значение 2.5 не целое"},
        {{"--sweep", "steps=1:3:3"}, "ось steps: Целочисленное поле [число шагов]"},
        {{"--sweep", "iterations=10:30001:2"}, "ось iterations: Целочисленное поле [число итераций]"},
        {{"--sweep", "Alpha=0:1:3", "--sweep-part", "0/3"}, "--sweep-part 0/3: номер части от 1 до 3"},
        {{"--sweep", "Alpha=0:1:3", "--sweep-part", "4/3"}, "--sweep-part 4/3: номер части от 1 до 3"},
        {{"--sweep", "Alpha=0:1:3", "--sweep-part", "1/0"}, "нужен вид I/N"},
        {{"--sweep", "Alpha=0:1:3", "--sweep-part", "2"}, "нужен вид I/N"},
        {{"--sweep-part", "1/2"}, "параметр --sweep-part действует только вместе с --sweep"},
        {{"--sweep", "Alpha=0:1:3", "--filter", "AOF"}, "параметр --filter не сочетается с --sweep"},
        {{"--sweep", "Alpha=0:1:3", "--validation"}, "параметр --validation не сочетается с --sweep"},
        {{"--sweep", "Alpha=0:1:3", "--csv", "-", "--json", "-"}, "не могут оба писать в стандартный вывод"},
        {{"--sweep", "Alpha=0:1:3", "--csv", Study.string()}, "— это файл исследования, который читается"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{Study.string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        // Gives an output where the case names none, because a sweep without --csv or --json is
        // refused for that alone and would hide the message under test.
        if (std::find(args.begin(), args.end(), "--csv") == args.end()) args.insert(args.end(), {"--csv", Out});
        const TProcessResult refused = RunBatch(args);
        EXPECT_EQ(refused.Status, 2) << c.Message;
        EXPECT_NE(refused.Err.find(c.Message), std::string::npos) << refused.Err;
        EXPECT_EQ(refused.Out, "");
        // Temporaries count as well, so the refusal has to come before any file is opened for
        // writing.
        EXPECT_EQ(Files(), 2u) << c.Message << ": only the two studies";
    }
    // Builds without Qt have no report at all.
    if (RunBatch({"--help"}).Out.find("--report") != std::string::npos) {
        const TProcessResult report =
            RunBatch({Study.string(), "--sweep", "Alpha=0:1:3", "--report", "r", "--csv", Out});
        EXPECT_EQ(report.Status, 2);
        EXPECT_NE(report.Err.find("параметр --report не сочетается с --sweep"), std::string::npos) << report.Err;
        EXPECT_EQ(Files(), 2u);
    }
    // The only refusal here without any output option, hence kept out of the table, which adds
    // --csv.
    const TProcessResult noOutput = RunBatch({Study.string(), "--sweep", "Alpha=0:1:3"});
    EXPECT_EQ(noOutput.Status, 2);
    EXPECT_NE(noOutput.Err.find("для --sweep нужен --csv или --json"), std::string::npos) << noOutput.Err;
}

TEST_F(SweepTest, BadMergesNameTheProblemAndWriteNothing) {
    // Writes one part and returns its path for use in the tables below. Status 1 is accepted
    // because failed points still make a valid part; 2 would mean that no part was written.
    const auto slice = [&](const fs::path& file, const std::string& axis, const std::string& part,
                           const std::string& csv, const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{file.string(), "--sweep", axis, "--sweep-part", part, "--csv", csv};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_LE(RunBatch(args).Status, 1);
        return csv;
    };
    const fs::path p = Folder.Path();
    // Of the 4 points, part 1/2 holds 0 and 2 and part 2/2 holds 1 and 3. The parts that follow
    // differ from a2 in one thing each: axis, study, number of parts, bound or seed.
    const std::string a1 = slice(Study, "Alpha=0.1:0.2:4", "1/2", (p / "a1.csv").string());
    const std::string a2 = slice(Study, "Alpha=0.1:0.2:4", "2/2", (p / "a2.csv").string());
    const std::string otherAxis = slice(Study, "Alpha=0.1:0.3:4", "2/2", (p / "b2.csv").string());
    const std::string otherStudy = slice(Faulty, "Alpha=0.1:0.2:4", "2/2", (p / "c2.csv").string());
    const std::string thirds = slice(Study, "Alpha=0.1:0.2:4", "2/3", (p / "d2.csv").string());
    const std::string bound = slice(Study, "Alpha=0.1:0.2:4", "2/2", (p / "e2.csv").string(), {"--optimal"});
    const std::string seeded = slice(Study, "Alpha=0.1:0.2:4", "2/2", (p / "f2.csv").string(), {"--seed", "5"});
    // a1 with its last point cut off, and with its first point again at the end.
    const std::string a1Text = ReadAll(a1);
    const std::vector<TCsvRecord> records = ReadCsvRecords(a1Text);
    const std::string cut = (p / "cut.csv").string(), twice = (p / "twice.csv").string();
    std::string kept;
    // Drops only the records that begin with 2, the rows of point 2. Its #point-rows record begins
    // with the mark and stays.
    for (const TCsvRecord& record : records)
        if (record.Fields[0] != "2") kept += record.Text;
    std::ofstream(cut, std::ios::binary) << kept;
    std::string again = a1Text;
    // Starts after the #sweep-part line and the heading and stops at point 0's #point-rows record,
    // so only its rows are repeated.
    for (std::size_t r = 2; r < records.size() && records[r].Fields[0] == "0"; ++r) again += records[r].Text;
    std::ofstream(twice, std::ios::binary) << again;
    // a1 with the numbers of its #sweep-part line damaged.
    int damaged = 0;
    // Writes a copy of a1 whose first record has another part number or point count; the other
    // fields and all later records stay as they are. The counter gives each copy its own file
    // name.
    const auto marked = [&](const std::string& part, const std::string& points) {
        const std::vector<std::string>& mark = records[0].Fields;
        std::string text = CsvRecord({mark[0], part, points, mark[3], mark[4]});
        for (std::size_t r = 1; r < records.size(); ++r) text += records[r].Text;
        const std::string file = (p / ("damaged-" + std::to_string(++damaged) + ".csv")).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    };
    const std::string pointCount = " — не часть перебора: в строке #sweep-part число точек ";
    // This undivided sweep serves twice: as a file that is no part, and as the result expected of
    // the good merges at the end.
    ASSERT_EQ(RunBatch({Study.string(), "--sweep", "Alpha=0.1:0.2:4", "--csv", Out}).Status, 0);
    const std::string merged = (p / "merged.csv").string();

    // Parts to merge and a piece of the message. The point count is tried just above its bound at
    // 100001, far beyond the 32-bit range, at 0 and below it. The part numbers fail for being
    // outside 1 to N, and 2147483647, the largest 32-bit int, is a valid N whose part 2 is simply
    // absent.
    const struct {
        std::vector<std::string> Parts;
        std::string Message;
    } cases[] = {
        {{a1, otherStudy}, "c2.csv» — часть другого перебора, чем «"},
        {{a1, otherStudy}, "a1.csv»: другое исследование"},
        {{a1, bound}, "e2.csv» — часть другого перебора, чем «"},
        {{a1, seeded}, "f2.csv» — часть другого перебора, чем «"},
        {{a1, otherAxis}, "b2.csv» — часть другого перебора, чем «"},
        {{a1, otherAxis}, ": другие оси («Alpha=0.10000000000000001:0.29999999999999999:4» и"},
        {{a1, thirds}, "другое число частей (2/3 и 1/2)"},
        {{a1}, "нет части 2/2"},
        {{a1, a2, a2}, "часть 2/2 дана дважды"},
        {{cut, a2}, "нет точки 2: её должна содержать часть 1/2, «"},
        {{twice, a2}, "точка 0 встречается дважды"},
        {{a1, Out}, "sweep.csv» — не часть перебора: в начале нет строки #sweep-part"},
        {{a1, (p / "absent.csv").string()}, "Не удалось прочитать файл «"},
        {{marked("1/2", "99999999999999")}, "99999999999999, а в переборе их от 1 до 100000"},
        {{marked("1/2", "100001")}, "100001, а в переборе их от 1 до 100000"},
        {{marked("1/2", "-3")}, pointCount + "-3,"},
        {{marked("1/2", "0"), a2}, pointCount + "0,"},
        {{a1, marked("2/2", "-3")}, pointCount + "-3,"},
        {{marked("-3/-3", "4")}, ".csv»: нет части -3/-3"},
        {{marked("1/0", "4")}, ".csv»: нет части 1/0"},
        {{marked("0/2", "4")}, ".csv»: нет части 0/2"},
        {{marked("3/2", "4")}, ".csv»: нет части 3/2"},
        {{marked("1/2147483647", "4")}, "нет части 2/2147483647"},
        {{}, "для --merge нужны файлы частей"},
    };
    // Must be counted after the table: building it calls marked, which writes the damaged files.
    const std::size_t files = Files();
    for (const auto& c : cases) {
        std::vector<std::string> args{"--merge", merged};
        args.insert(args.end(), c.Parts.begin(), c.Parts.end());
        const TProcessResult refused = RunBatch(args);
        EXPECT_EQ(refused.Status, 2) << c.Message;
        EXPECT_NE(refused.Err.find(c.Message), std::string::npos) << refused.Err;
        EXPECT_EQ(Files(), files) << c.Message;
    }
    const TProcessResult runOption = RunBatch({"--merge", merged, a1, a2, "--steps", "5"});
    EXPECT_EQ(runOption.Status, 2);
    EXPECT_NE(runOption.Err.find("параметр --steps не сочетается с --merge"), std::string::npos) << runOption.Err;
    // The output is also one of the inputs, which must be refused before it is opened for writing;
    // the comparison of a1 below proves it unchanged.
    const TProcessResult overPart = RunBatch({"--merge", a1, a1, a2});
    EXPECT_EQ(overPart.Status, 2);
    EXPECT_NE(overPart.Err.find("a1.csv» — это часть, которая читается"), std::string::npos) << overPart.Err;
    EXPECT_EQ(ReadAll(a1), a1Text);
    // The parts may stand before --merge as well as after it.
    const std::vector<std::string> orders[] = {
        {"--merge", merged, a2, a1}, {a1, a2, "--merge", merged}, {a2, "--merge", merged, a1}};
    for (const std::vector<std::string>& order : orders) {
        // Without this the file from the previous order could pass for the result of this one.
        // Removing a file that does not exist is no error.
        fs::remove(merged);
        const TProcessResult ok = RunBatch(order);
        ASSERT_EQ(ok.Status, 0) << ok.Err;
        EXPECT_EQ(ReadAll(merged), ReadAll(Out));
    }
}

// Each point's rows in a part end with the record that proves them: their
// number and digest. A part damaged in any way is refused, naming the part,
// the line and the point, and nothing is written.
TEST_F(SweepTest, DamagedPartsAreRefusedNamingPartLineAndPoint) {
    const fs::path p = Folder.Path();
    // Shared by the parts and by the whole sweep at the end, so their rows are comparable. With 2
    // steps a point has 5 * 2 = 10 rows.
    const std::vector<std::string> sweep{Study.string(), "--sweep", "Alpha=0.1:0.2:4", "--steps", "2"};
    const auto slice = [&](const std::string& part, const std::string& csv) {
        std::vector<std::string> args = sweep;
        args.insert(args.end(), {"--sweep-part", part, "--csv", csv});
        EXPECT_EQ(RunBatch(args).Status, 0);
        return csv;
    };
    const std::string a1 = slice("1/2", (p / "a1.csv").string()), a2 = slice("2/2", (p / "a2.csv").string());
    const std::string a1Text = ReadAll(a1);
    const std::vector<TCsvRecord> records = ReadCsvRecords(a1Text);
    // The mark, the heading, point 0's ten rows (lines 3 to 12) and its proof, point 2's rows and proof.
    ASSERT_EQ(records.size(), 24u);
    ASSERT_EQ(records[12].Fields[0], "#point-rows");
    using TRecords = std::vector<std::string>;
    // Applies a change to a fresh copy of the records and joins them again, so the cases do not
    // build on each other.
    const auto damaged = [&](const std::function<void(TRecords&)>& damage) {
        TRecords texts;
        for (const TCsvRecord& record : records) texts.emplace_back(record.Text);
        damage(texts);
        std::string text;
        for (const std::string& t : texts) text += t;
        return text;
    };
    // Replaces everything before the first comma, the point number, and keeps the other fields.
    const auto respelled = [](std::string row, const std::string& point) { return point + row.substr(row.find(',')); };
    // The cases give lines of the damaged file, counted from 1, so record r[i] stands on line i +
    // 1 until something is removed or added before it.
    const std::string at = "«" + a1 + "», строка ";
    const struct {
        const char* What;
        std::string Text;
        std::string Message;
    } cases[] = {
        {"a row cut off at its end", damaged([](TRecords& r) { r.erase(r.begin() + 11); }),
         at + "12: строки точки 0 не те, что записаны при расчёте"},
        {"a row doubled", damaged([](TRecords& r) { r.insert(r.begin() + 5, r[5]); }),
         at + "14: строки точки 0 не те, что записаны при расчёте"},
        {"two rows swapped", damaged([](TRecords& r) { std::swap(r[3], r[4]); }),
         at + "13: строки точки 0 не те, что записаны при расчёте"},
        {"a figure changed", damaged([](TRecords& r) { r[6][r[6].find(",0.") + 3] ^= 1; }),
         at + "13: строки точки 0 не те, что записаны при расчёте"},
        {"a proof's digest changed", damaged([](TRecords& r) { r[12][r[12].size() - 3] ^= 1; }),
         at + "13: строки точки 0 не те, что записаны при расчёте"},
        {"a row cut down to its point", damaged([](TRecords& r) { r[4] = "0\r\n"; }),
         at + "5: в строке точки 0 полей 1, а столбцов 11"},
        {"a point written as 02", damaged([&](TRecords& r) { r[15] = respelled(r[15], "02"); }),
         at + "16: строка с точкой «02», которой нет в части 1/2"},
        {"a point written as 00", damaged([&](TRecords& r) { r[2] = respelled(r[2], "00"); }),
         at + "3: строка с точкой «00», которой нет в части 1/2"},
        {"a proof missing", damaged([](TRecords& r) { r.erase(r.begin() + 12); }),
         at + "13: после строк точки 0 нет записи #point-rows"},
        {"a part written before there were proofs", damaged([](TRecords& r) {
             r.erase(std::remove_if(r.begin(), r.end(),
                                    [](const std::string& t) { return t.rfind("#point-rows", 0) == 0; }),
                     r.end());
         }),
         at + "13: после строк точки 0 нет записи #point-rows"},
        {"the last point lost", damaged([](TRecords& r) { r.resize(13); }),
         "нет точки 2: её должна содержать часть 1/2, «" + a1 + "» (она кончается раньше)"},
        {"cut inside a record", a1Text.substr(0, a1Text.size() - 30), at + "24: файл обрывается посреди записи"},
        {"a point again at the end", damaged([](TRecords& r) { r.push_back(r[2]); }),
         at + "25: точка 0 встречается дважды"},
    };
    const std::string merged = (p / "merged.csv").string();
    // Counted with both parts present. The cases overwrite a1 in place, so a correct refusal
    // leaves the number the same.
    const std::size_t files = Files();
    for (const auto& c : cases) {
        std::ofstream(a1, std::ios::binary | std::ios::trunc) << c.Text;
        const TProcessResult refused = RunBatch({"--merge", merged, a1, a2});
        EXPECT_EQ(refused.Status, 2) << c.What;
        EXPECT_NE(refused.Err.find(c.Message), std::string::npos) << c.What << ": " << refused.Err;
        EXPECT_EQ(Files(), files) << c.What;
    }
    // Any cut short of the whole: at every record's end and at bytes in between.
    std::set<std::size_t> cuts;
    // Adds the offset at which each record ends. The last record is left out, since its end is the
    // whole file and that would merge.
    for (std::size_t end = 0, r = 0; r + 1 < records.size(); ++r) cuts.insert(end += records[r].Text.size());
    // Offsets 1, 38, 75 and so on fall mostly inside records; the set drops any that repeat a
    // record's end.
    for (std::size_t cut = 1; cut < a1Text.size(); cut += 37) cuts.insert(cut);
    for (const std::size_t cut : cuts) {
        std::ofstream(a1, std::ios::binary | std::ios::trunc) << a1Text.substr(0, cut);
        EXPECT_EQ(RunBatch({"--merge", merged, a1, a2}).Status, 2) << "cut at byte " << cut;
    }
    EXPECT_EQ(Files(), files);
    // Whole again, it merges.
    std::ofstream(a1, std::ios::binary | std::ios::trunc) << a1Text;
    // After all the refusals the restored part must merge, which shows that the damage alone
    // caused them.
    std::vector<std::string> whole = sweep;
    whole.insert(whole.end(), {"--csv", Out});
    ASSERT_EQ(RunBatch(whole).Status, 0);
    ASSERT_EQ(RunBatch({"--merge", merged, a1, a2}).Status, 0);
    EXPECT_EQ(ReadAll(merged), ReadAll(Out));
}

// Only regular files are parts: a pipe would hold the merge forever, a device never end.
TEST_F(SweepTest, PartsThatAreNoRegularFilesAreRefusedUnread) {
    // Nothing ever writes to this pipe, so merely opening it for reading in the usual way would
    // block the merge.
    const fs::path pipe = Folder.Path() / "part.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string merged = (Folder.Path() / "merged.csv").string();
    // A folder gets a reason of its own, while the pipe and the device share one.
    for (const auto& [part, reason] :
         {std::pair{pipe.string(), "это не обычный файл"}, std::pair{std::string("/dev/zero"), "это не обычный файл"},
          std::pair{Folder.Path().string(), "это папка, а не файл"}}) {
        const TProcessResult refused = RunBatch({"--merge", merged, part});
        EXPECT_EQ(refused.Status, 2) << part;
        // The whole message is compared: the refusal must concern this file and not, for instance,
        // missing parts.
        EXPECT_EQ(refused.Err, "tirlan-batch: Не удалось прочитать файл «" + part + "»: " + reason + ".\n");
    }
    EXPECT_FALSE(fs::exists(merged));
}

TEST_F(SweepTest, ProgressLineOnlyOnATerminal) {
    // This string goes through a shell, hence the single quotes around the paths.
    const std::string command = std::string(TIRLAN_BATCH) + " '" + Faulty.string() +
                                "' --sweep c=-1:1:3 --sweep Alpha=0.1:0.2:2 --csv '" + Out + "'";
    // script gives the program a terminal for its standard error.
    const TProcessResult terminal = RunProgram("/usr/bin/script", {"-qec", command, "/dev/null"});
    EXPECT_EQ(terminal.Status, 1) << terminal.Out;
    // 3 values of c with 2 of Alpha make 6 points, of which the 2 with c = 0 fail. The carriage
    // return at the start lets each state overwrite the one before on the same line.
    EXPECT_NE(terminal.Out.find("\rточек готово 6 из 6, со сбоем 2"), std::string::npos) << terminal.Out;
    EXPECT_NE(terminal.Out.find("\rточек готово 0 из 6, со сбоем 0"), std::string::npos) << terminal.Out;

    // Here standard error is captured and is not a terminal, so the progress text must be absent,
    // although a point still fails at c = 0.
    const TProcessResult file = RunBatch({Faulty.string(), "--sweep", "c=-1:1:3", "--csv", Out});
    EXPECT_EQ(file.Err.find("точек готово"), std::string::npos) << file.Err;
}

}  // namespace
