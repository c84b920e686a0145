// tirlan-batch --report: the window's four report files written without a
// window, with the numbers of the run, and nothing on failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "app/study/Report.h"
#include "app/study/StudyFile.h"
#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"
#include "tests/support/DecodedJpeg.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Pixels near a colour, allowing for the encoder's losses.
int PixelsNear(const TDecodedJpeg& image, int r, int g, int b) {
    int count = 0;
    // Steps over whole RGB triples; the bound i + 2 keeps the last access inside the data. For
    // orange (255, 128, 0) a pixel (230, 100, 40) counts, while (190, 128, 0) does not, as its red
    // is off by 65.
    for (std::size_t i = 0; i + 2 < image.Rgb.size(); i += 3)
        if (std::abs(image.Rgb[i] - r) < 60 && std::abs(image.Rgb[i + 1] - g) < 60 &&
            std::abs(image.Rgb[i + 2] - b) < 60)
            ++count;
    return count;
}

// Splits at CR LF only, so a bare line feed stays inside its line. "a\r\nb\r\n" gives "a" and "b";
// empty lines are kept.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // After a final terminator start equals the size, and no empty extra line is added.
    if (start != text.size()) lines.push_back(text.substr(start));  // an unterminated rest
    return lines;
}

// The elements of the array line "name = new Array(a, b, ...);", as written.
std::vector<std::string> ArrayTexts(const std::vector<std::string>& lines, const std::string& name) {
    const std::string head = name + " = new Array(";
    for (const std::string& line : lines) {
        // The prefix includes " = new Array(", so a name never matches a longer one that begins
        // with it. The length check leaves room for the closing ");" and keeps the unsigned
        // subtraction below from wrapping.
        if (line.rfind(head, 0) != 0 || line.size() < head.size() + 2) continue;
        std::vector<std::string> texts;
        const std::string body = line.substr(head.size(), line.size() - head.size() - 2);
        for (std::size_t start = 0;;) {
            // For the last element comma is npos, and npos - start is still large enough for
            // substr to take the whole rest. "0.500000, 1.000000" gives two texts; an empty body
            // gives one empty text.
            const std::size_t comma = body.find(", ", start);
            texts.push_back(body.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
        return texts;
    }
    // A missing array yields an empty list, which fails a comparison with the values expected of a
    // run.
    return {};
}

// to_chars ignores the locale, so the expected texts have a point even while a test sets a comma
// locale: 0.5 gives "0.500000".
std::vector<std::string> SixDecimals(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (const double value : values) {
        // The largest double in fixed notation needs 309 digits, and with sign, point and six
        // decimals 317 characters, so the buffer fits any finite value.
        char text[400];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
        // to_chars writes no terminating zero, so the string is built from the two pointers.
        texts.emplace_back(text, end);
    }
    return texts;
}

// A set, because directory iteration has no specified order. Comparing whole sets also catches
// files that should not be there.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Sets (or, with no value, removes) a variable for the programs started meanwhile.
class TEnvironmentChange {
public:
    TEnvironmentChange(const char* name, const char* value) : FName(name) {
        // The old value is copied before the change, since setenv or unsetenv may invalidate the
        // pointer returned by getenv.
        if (const char* old = std::getenv(name)) FOld = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left empty.
    ~TEnvironmentChange() { FOld ? setenv(FName, FOld->c_str(), 1) : unsetenv(FName); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* FName;
    std::optional<std::string> FOld;
};

// Root writes into any folder, so there the program runs as the unprivileged
// user. Returns the exit status and what went to standard error.
TProcessResult RunBatchUnprivileged(const std::vector<std::string>& args) {
    // execv replaces the whole process image, so the descriptors are arranged first and nothing
    // after a successful call runs.
    const TUnprivilegedResult run = RunUnprivileged([&](int output) {
        dup2(output, 2);
        const int null = open("/dev/null", O_WRONLY);
        // The program's tables are discarded, so only standard error reaches the captured text;
        // Out of the result stays empty.
        dup2(null, 1);
        // execv takes pointers to non-const char but does not modify the strings. The list starts
        // with the program's own path and must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(TIRLAN_BATCH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TIRLAN_BATCH, argv.data());
        // Reached only when execv fails; 101 differs from the statuses 0, 1 and 2 that the tests
        // expect of the program.
        return 101;
    });
    TProcessResult result;
    result.Status = run.Status;
    result.Err = run.Text;
    return result;
}

// Gives each test its own scratch folder with a small study in it, and runs the program on the
// file that Study names at that moment. A test switches to another study by assigning Study before
// it calls Report.
class ReportOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TStudyInput study = InitialStudy();
        // Six steps fix the length of the arrays checked in the data file.
        study.Steps = 6;
        study.Iterations = 300;
        SaveStudy(Study, study, TSSList());
    }

    // The study with one formula changed.
    fs::path StudyWith(TFormulaIndex formula, const std::string& text) {
        // Begins again from the initial study with the sizes of SetUp, so only the formula
        // differs. The file name is fixed: a second call in a test overwrites the first file, and
        // the file counts in the folder listings.
        TStudyInput study = InitialStudy();
        study.Steps = 6;
        study.Iterations = 300;
        study.Formulas[formula] = text;
        const fs::path file = Folder.Path() / "изменённое.sfd";
        SaveStudy(file, study, TSSList());
        return file;
    }

    TProcessResult Report(const std::string& stem, std::vector<std::string> more = {}) {
        // The stem is a path prefix to which the program adds its endings. Extra arguments go
        // last; the concurrency test uses them to replace the study's number of iterations.
        std::vector<std::string> args{Study.string(), "--report", (Folder.Path() / stem).string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunBatch(args);
    }

    std::string Read(const std::string& name) const { return ReadAll(Folder.Path() / name); }

    // Must be declared before Study, whose initializer uses it: members are initialized in the
    // order of declaration.
    TScratchFolder Folder;
    fs::path Study = Folder.Path() / "исследование.sfd";
};

TEST_F(ReportOptionTest, WritesThePageThePicturesAndTheData) {
    const TProcessResult batch = Report("отчёт");
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(batch.Err, "");
    EXPECT_NE(batch.Out.find("Критерии эффективности I[e]"), std::string::npos) << "the table stays";
    EXPECT_EQ(FileNames(Folder.Path()), (std::set<std::string>{"исследование.sfd", "отчёт.htm", "отчёт_disp.jpg",
                                                               "отчёт_crit.jpg", "отчёт_data.js"}));

    // The page is expected to depend on nothing but the template and the full stem, so it can be
    // rebuilt here without the run.
    EXPECT_EQ(Read("отчёт.htm"), ReportPage(ReadAll(TIRLAN_REPORT_TEMPLATE), (Folder.Path() / "отчёт").string()));

    for (const char* picture : {"отчёт_disp.jpg", "отчёт_crit.jpg"}) {
        const auto image = DecodeJpeg(Read(picture));
        // A fatal check, because the lines below dereference the decoded image.
        ASSERT_TRUE(image) << picture;
        EXPECT_EQ(image->Width, 304) << picture;
        EXPECT_EQ(image->Height, 166) << picture;
        EXPECT_EQ(image->Components, 3) << picture;
        EXPECT_FALSE(image->Progressive) << picture;
    }

    const std::string data = Read("отчёт_data.js");
    // An empty text must stop the test here, since size() - 2 would wrap around in the next check.
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.substr(data.size() - 2), "\r\n");
    for (std::size_t at = data.find('\n'); at != std::string::npos; at = data.find('\n', at + 1))
        EXPECT_EQ(data[at - 1], '\r') << "a bare line feed at " << at;
    const std::vector<std::string> lines = CrLfLines(data);
    // The 21 lines of the page's data, with the run's seed after the realizations,
    // then the five criteria.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "object = \"0.2 * X * X + 0.8 * V\";");
    EXPECT_EQ(lines[2], "steps = 6;");
    EXPECT_EQ(lines[8], "iterations = 300;");
    EXPECT_EQ(lines[9], "seed = 0;");
    // One value for each of the study's six steps.
    EXPECT_EQ(ArrayTexts(lines, "demfos").size(), 6u);
    EXPECT_EQ(ArrayTexts(lines, "iemfos").size(), 6u);
}

// The curves in the window's colours: one blue curve of D[x]; the criteria
// drawn in slots 0 to 4, the orange MFOS curve last and on top.
TEST_F(ReportOptionTest, PicturesShowTheCurvesInTheWindowsColours) {
    ASSERT_EQ(Report("report").Status, 0);
    const auto dispersion = DecodeJpeg(Read("report_disp.jpg"));
    const auto criteria = DecodeJpeg(Read("report_crit.jpg"));
    ASSERT_TRUE(dispersion && criteria);
    const int blue[] = {0, 0, 255}, orange[] = {255, 128, 0};
    EXPECT_GT(PixelsNear(*dispersion, blue[0], blue[1], blue[2]), 100);
    // No orange at all in this picture shows that the orange counted in the other one is not part
    // of something both have in common.
    EXPECT_EQ(PixelsNear(*dispersion, orange[0], orange[1], orange[2]), 0);
    EXPECT_GT(PixelsNear(*criteria, orange[0], orange[1], orange[2]), 100);
}

// The page reads exactly what --json reports, in six decimals with "."; Qt
// takes the comma locale of the environment, and neither file may follow it.
TEST_F(ReportOptionTest, DataHoldsTheNumbersOfJsonOnACommaLocale) {
    // Set before the program starts, so the child inherits it, and undone when the test ends.
    const TEnvironmentChange locale("LC_ALL", "ru_RU.UTF-8");
    // One run writes both files, so their numbers come from the same realizations and can be
    // compared exactly.
    const TProcessResult batch = Report("report", {"--json", (Folder.Path() / "run.json").string()});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    const std::string json = Read("run.json");
    const std::vector<std::string> lines = CrLfLines(Read("report_data.js"));
    ASSERT_EQ(lines.size(), 27u);

    EXPECT_EQ(ArrayTexts(lines, "xmean"), SixDecimals(JsonArray(json, "state_mean")));
    EXPECT_EQ(ArrayTexts(lines, "xdisp"), SixDecimals(JsonArray(json, "state_variance")));
    // Each row holds a filter's key in the JSON, then the names of its mean, variance and
    // criterion arrays in the data file.
    const char* const filters[][4] = {{"AOF", "meaof", "deaof", "ieaof"},
                                      {"MAOF", "memaof", "demaof", "iemaof"},
                                      {"DUOF", "meduof", "deduof", "ieduof"},
                                      {"FOS", "mefos", "defos", "iefos"},
                                      {"MFOS", "memfos", "demfos", "iemfos"}};
    for (const auto& [key, mean, variance, criterion] : filters) {
        const std::vector<double> me = JsonArray(json, "mean_error", key), de = JsonArray(json, "error_variance", key);
        EXPECT_EQ(ArrayTexts(lines, mean), SixDecimals(me)) << key;
        EXPECT_EQ(ArrayTexts(lines, variance), SixDecimals(de)) << key;
        // The criterion from the run's own doubles, which JSON carries in full.
        std::vector<double> ie;
        // The squared mean error plus the error variance: 0.1 and 0.2 give 0.21, written
        // "0.210000". Starting from the rounded texts could change the last decimal.
        for (std::size_t k = 0; k < me.size(); ++k) ie.push_back(me[k] * me[k] + de[k]);
        EXPECT_EQ(ArrayTexts(lines, criterion), SixDecimals(ie)) << key;
    }
}

TEST_F(ReportOptionTest, StemTypedWithAnExtensionKeepsIt) {
    // The endings are appended to the stem as typed and do not replace its extension, hence
    // "report.htm.htm" for the page.
    ASSERT_EQ(Report("report.htm").Status, 0);
    EXPECT_EQ(FileNames(Folder.Path()),
              (std::set<std::string>{"исследование.sfd", "report.htm.htm", "report.htm_disp.jpg", "report.htm_crit.jpg",
                                     "report.htm_data.js"}));
}

TEST_F(ReportOptionTest, FailedRunWritesNoReport) {
    // Two operators in a row make the formula invalid, so the run fails with status 1.
    Study = StudyWith(fiObject, "X +* V");
    const TProcessResult batch = Report("report");
    EXPECT_EQ(batch.Status, 1);
    EXPECT_NE(batch.Err, "");
    // Only the two studies remain: neither a report file nor a temporary one was left behind.
    EXPECT_EQ(FileNames(Folder.Path()), (std::set<std::string>{"исследование.sfd", "изменённое.sfd"}));
}

TEST_F(ReportOptionTest, UnwritableFolderGivesTheMessageAndKeepsTheEarlierReport) {
    // A first report has to exist, so that the refused second one has something to damage.
    ASSERT_EQ(Report("report").Status, 0);
    const std::string page = Read("report.htm"), picture = Read("report_disp.jpg"), data = Read("report_data.js");
    // A study of other numbers, which the earlier files must not take on.
    Study = StudyWith(fiMeasure, "X + 0.5 * W");

    // Without execute permission on the parent folder the unprivileged user could not reach the
    // scratch folder, and the failure would be a different one.
    fs::permissions(Folder.Path().parent_path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Everyone may list and enter the folder but not create, rename or remove entries in it; the
    // owner loses that right too.
    fs::permissions(Folder.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string stem = (Folder.Path() / "report").string();
    const TProcessResult batch = RunBatchUnprivileged({Study.string(), "--report", stem});
    // Write permission returns before the checks, so the folder's contents can be removed
    // afterwards whatever the outcome.
    fs::permissions(Folder.Path(), fs::perms::owner_all);

    EXPECT_EQ(batch.Status, 2) << batch.Err;
    EXPECT_EQ(batch.Err, "tirlan-batch: Не удалось сохранить файл «" + stem + ".htm»: нет доступа.\n");
    EXPECT_EQ(Read("report.htm"), page);
    EXPECT_EQ(Read("report_disp.jpg"), picture);
    EXPECT_EQ(Read("report_data.js"), data);
    // Two studies and the four files of the first report.
    EXPECT_EQ(FileNames(Folder.Path()).size(), 6u) << "no temporary file stays";
}

// Qt starts only for a report, and then on its own offscreen platform.
TEST_F(ReportOptionTest, QtStartsOnlyForTheReport) {
    {
        // With all three variables removed the child is told of no display and no platform, yet it
        // has to draw the pictures. The inner block ends these changes before the second half of
        // the test.
        const TEnvironmentChange platform("QT_QPA_PLATFORM", nullptr);
        const TEnvironmentChange display("DISPLAY", nullptr);
        const TEnvironmentChange wayland("WAYLAND_DISPLAY", nullptr);
        const TProcessResult batch = Report("report");
        EXPECT_EQ(batch.Status, 0) << batch.Err;
        EXPECT_TRUE(fs::exists(Folder.Path() / "report_crit.jpg"));
    }
    // A Qt GUI application aborts at startup when its platform plugin cannot be found, so success
    // with this name shows that a run with JSON output alone starts none.
    const TEnvironmentChange platform("QT_QPA_PLATFORM", "no-such-platform");
    const TProcessResult batch = RunBatch({Study.string(), "--json", (Folder.Path() / "run.json").string()});
    EXPECT_EQ(batch.Status, 0) << batch.Err;
}

// Needs no fixture, because the arguments are refused without any study being given.
TEST(ReportOptionUsageTest, BadStemsAreUsageErrors) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Message;
    };
    // The folder is named in several ways: by a trailing slash, by dots and by an existing path.
    // The message quotes the stem as typed, not a resolved form.
    const TCase cases[] = {
        {{"--report", ""}, "для --report нужно имя отчёта"},
        {{"--report=out/"}, "«out/» — папка, а для --report нужно имя отчёта в ней"},
        {{"--report", "."}, "«.» — папка, а для --report нужно имя отчёта в ней"},
        {{"--report", "a/.."}, "«a/..» — папка, а для --report нужно имя отчёта в ней"},
        {{"--report", "/tmp"}, "«/tmp» — папка, а для --report нужно имя отчёта в ней"},
        {{"--report"}, "параметру --report нужно значение STEM"},
        {{"--formula", "X", "--report", "r"}, "параметр --report не сочетается с --formula"},
    };
    for (const TCase& c : cases) {
        const TProcessResult batch = RunBatch(c.Args);
        EXPECT_EQ(batch.Status, 2) << c.Message;
        // Message is a plain pointer, so the prefix is made a std::string first for + to join the
        // texts.
        EXPECT_EQ(batch.Err, std::string("tirlan-batch: ") + c.Message + "\n");
    }
}

// A report file that is the study itself (here the page r.htm) is refused
// before the run, and the study stays.
TEST_F(ReportOptionTest, ReportOverTheStudyFileIsRefused) {
    // Stem "r" gives the page the name r.htm, which is the very file the study is read from.
    const fs::path study = Folder.Path() / "r.htm";
    fs::copy_file(Study, study);
    const std::string before = ReadAll(study);
    const TProcessResult batch = RunBatch({study.string(), "--report", (Folder.Path() / "r").string()});
    EXPECT_EQ(batch.Status, 2);
    EXPECT_EQ(batch.Err, "tirlan-batch: «" + study.string() +
                             "» — это файл исследования, который читается; результаты в него не пишутся\n");
    EXPECT_EQ(ReadAll(study), before);
    // No picture either: the refusal covers the whole report, not just the file that collides.
    EXPECT_FALSE(fs::exists(Folder.Path() / "r_disp.jpg"));
}

TEST(ReportOptionUsageTest, HelpOffersTheReport) {
    const TProcessResult help = RunBatch({"--help"});
    ASSERT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("[--report STEM]"), std::string::npos) << help.Out;
    // The option has to appear twice: in brackets in the synopsis above and, here, at the head of
    // its own indented description.
    EXPECT_NE(help.Out.find("  --report STEM "), std::string::npos) << help.Out;
}

// Eight runs writing one report at once: its page, pictures and data end as
// the files of one of them, never some of one run and some of another.
TEST_F(ReportOptionTest, ConcurrentReportsOfOneStemLeaveOneRunsFiles) {
    constexpr int kRuns = 8;
    const auto files = [&](const std::string& stem) {
        // The page is left out because its text depends on the stem, so pages of "alone3" and
        // "one" could not be compared. The other three files are joined into one text, which
        // matches only if all of them match.
        return Read(stem + "_data.js") + Read(stem + "_disp.jpg") + Read(stem + "_crit.jpg");
    };
    std::vector<std::string> alone;
    for (int i = 0; i < kRuns; ++i) {
        const std::string stem = "alone" + std::to_string(i);
        // Each run has its own number of iterations, 100, 110 and so on up to 170. The data file
        // states that number, so the eight references differ from one another.
        ASSERT_EQ(Report(stem, {"--iterations", std::to_string(100 + 10 * i)}).Status, 0);
        alone.push_back(files(stem));
    }
    std::vector<std::vector<std::string>> writers;
    // The same eight argument sets again, now all aimed at one stem.
    for (int i = 0; i < kRuns; ++i)
        writers.push_back({Study.string(), "--iterations", std::to_string(100 + 10 * i), "--report",
                           (Folder.Path() / "one").string()});
    // Losing the race is no error: each run must still report success.
    for (const int status : RunBatchesAtOnce(writers)) EXPECT_EQ(status, 0);
    // Which run wins is left open. Data of the 100-iteration run beside a differing picture of the
    // 110-iteration run would equal none of the references.
    EXPECT_NE(std::find(alone.begin(), alone.end(), files("one")), alone.end());
}

}  // namespace
