#include "app/study/Report.h"

#include "app/study/OptimalTexts.h"
#include "app/study/ReferenceRun.h"
#include "app/study/ReportJpeg.h"
#include "app/study/ReportScript.h"
#include "platform/Cp1251.h"
#include "app/study/ValidationResults.h"
#include "platform/FileReplace.h"
#include "platform/FolderLock.h"

namespace {

// Keeps the slash, so that folder and file name join back to the stem: "out/run1" splits into
// "out/" and "run1". A stem without a slash has an empty folder.
std::string FolderOf(const std::string& stem) {
    const auto slash = stem.rfind('/');
    return slash == std::string::npos ? std::string() : stem.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& stem) { return stem.substr(FolderOf(stem).size()); }

// A file name as a relative address: every byte but letters, digits and
// "-._~" percent-encoded, so that blanks, quotes, '#' or Cyrillic names work.
std::string Address(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because, where char is signed, a byte of 0x80 or more would
    // make c >> 4 a negative index into hex. A blank, 0x20, becomes %20.
    for (const unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, since WithBound's table replacements contain
    // the very fragment they replace; searching again from the same place would never end. The
    // from text must not be empty, and a text without it stays as it is.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void WriteJpeg(const std::string& path, const TRgbImage& image) {
    const auto bytes = EncodeJpeg(image);
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool HasBound(const TModellingResults& results) { return results.Optimal && results.Optimal->Available(); }

// The bound's table after the five and its name in the legend, in navy. The
// validation sample's table only when that sample's bound came out available.
std::string WithBound(std::string page) {
    const TOptimalTexts& t = OptimalTexts();
    const std::string lastTable = "memfos, demfos, iemfos);\r\n";
    ReplaceAll(page, lastTable, lastTable + "writeTable(\"" + t.Caption + "\", meopt, deopt, ieopt);\r\n");
    const std::string lastSampleTable = "vmemfos, vdemfos, viemfos, vxmean, vxdisp);\r\n";
    ReplaceAll(page, lastSampleTable,
               lastSampleTable + "  if (typeof vmeopt != \"undefined\") writeTable(\"" + t.Caption +
                   "\", vmeopt, vdeopt, vieopt, vxmean, vxdisp);\r\n");
    const std::string lastName = Cp1251("МФОС.</font>");
    ReplaceAll(page, lastName, Cp1251("МФОС,</font> <font color=\"#000080\">") + t.Name + ".</font>");
    return page;
}

// The report's arrays of reference filter j: "ekf" for meekf, deekf and ieekf;
// unekf holds the message of one that is not available.
std::string ReferenceArrays(int j) {
    std::string name(ReferenceTable()[j].Key);
    for (char& c : name) c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The criteria plot's colours of the references' slots (plot/CustomGraphic.cpp).
const char* const kReferenceColours[kReferenceCount] = {"#008080", "#800080", "#996633", "#FF00FF"};

// A sample's tables of the reference filters ("" the run's, "v" the validation
// sample's): each one's where the data have its arrays, else its message.
std::string ReferenceTables(const std::string& sample, const std::string& states) {
    std::string tables;
    for (int j = 0; j < kReferenceCount; ++j) {
        const auto array = [&](const char* kind) { return sample + kind + ReferenceArrays(j); };
        tables += "  if (typeof " + array("me") + " != \"undefined\") writeTable(\"" + ReferenceTable()[j].Caption +
                  "\", " + array("me") + ", " + array("de") + ", " + array("ie") + states + ");\r\n" +
                  "  else if (typeof " + array("un") + " != \"undefined\") { document.write('<p>'); writeText(" +
                  array("un") + "); document.write('</p>'); }\r\n";
    }
    return tables;
}

void InsertAfter(std::string& page, const std::string& anchor, const std::string& text) {
    if (const auto at = page.find(anchor); at != std::string::npos) page.insert(at + anchor.size(), text);
}

// The reference filters' tables after the five's and the bound's on each
// sample; their names in the legend.
std::string WithReferences(std::string page, bool bound) {
    InsertAfter(page, bound ? "meopt, deopt, ieopt);\r\n" : "memfos, demfos, iemfos);\r\n", ReferenceTables("", ""));
    InsertAfter(
        page,
        bound ? "vmeopt, vdeopt, vieopt, vxmean, vxdisp);\r\n" : "vmemfos, vdemfos, viemfos, vxmean, vxdisp);\r\n",
        ReferenceTables("v", ", vxmean, vxdisp"));
    std::string names;
    for (int j = 0; j < kReferenceCount; ++j)
        names += std::string(j == 0 ? "," : "") + "</font> <font color=\"" + kReferenceColours[j] + "\">" +
                 ReferenceTable()[j].Name + (j + 1 < kReferenceCount ? "," : "");
    const std::string legendEnd = ".</font></b></font></p>";
    if (const auto at = page.find(legendEnd); at != std::string::npos) page.insert(at, names);
    return page;
}

// Its message on one line: a script text holds no line break.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

TReportFiles ReportFiles(const std::string& stem) {
    return {stem + ".htm", stem + "_disp.jpg", stem + "_crit.jpg", stem + "_vcrit.jpg", stem + "_data.js"};
}

std::string ReportPage(const std::string& templatePage, const std::string& stem) {
    std::string page = templatePage;
    const std::string name = Address(FileNameOf(stem));
    ReplaceAll(page, "src=\"report_disp.jpg\"", "src=\"" + name + "_disp.jpg\"");
    ReplaceAll(page, "src=\"report_crit.jpg\"", "src=\"" + name + "_crit.jpg\"");
    ReplaceAll(page, "src=\"report_vcrit.jpg\"", "src=\"" + name + "_vcrit.jpg\"");
    ReplaceAll(page, "src=\"data.js\"", "src=\"" + name + "_data.js\"");
    return page;
}

std::string ReportScript(const TStudyInput& input, const TModellingResults& results) {
    const auto& f = input.Formulas;
    std::string script = ScriptTextLine("object", f[fiObject]) + ScriptTextLine("measure", f[fiMeasure]) +
                         ScriptNumberLine("steps", input.Steps) + ScriptTextLine("tau", f[fiTau]) +
                         ScriptTextLine("theta", f[fiTheta]) + ScriptTextLine("h", f[fiH]) +
                         ScriptTextLine("F", f[fiF]) + ScriptTextLine("G", f[fiG]) +
                         ScriptNumberLine("iterations", input.Iterations);
    if (results.Seed) script += ScriptNumberLine("seed", *results.Seed);
    script += ScriptArrayLine("xmean", results.FStateMean) + ScriptArrayLine("xdisp", results.FStateVariance);
    // A filter's arrays: "me", "de" and "ie" before its name in the report, "v" before those for the
    // validation sample. The criteria come from the run's own doubles, not from the rounded arrays.
    const auto arrays = [](const std::string& sample, const std::string& name, const FilterResult& filter) {
        return ScriptArrayLine(sample + "me" + name, filter.MeanError) +
               ScriptArrayLine(sample + "de" + name, filter.ErrorVariance);
    };
    const auto criteria = [](const std::string& sample, const std::string& name, const FilterResult& filter) {
        return ScriptCriterionLine(sample + "ie" + name, filter.MeanError, filter.ErrorVariance);
    };
    // The five filters' me and de lines come first, in the order the page has always read them.
    const auto filters = [&](const std::string& sample, const auto& filterAt, const TOptimalBound* bound) {
        std::string lines;
        for (int i = 0; i < kFilterCount; ++i)
            lines += arrays(sample, std::string(FilterTable()[i].ReportArrays), filterAt(i));
        for (int i = 0; i < kFilterCount; ++i)
            lines += criteria(sample, std::string(FilterTable()[i].ReportArrays), filterAt(i));
        if (bound && bound->Available())
            lines += arrays(sample, "opt", bound->Result) + criteria(sample, "opt", bound->Result);
        return lines;
    };
    // A reference filter's arrays as a filter's, or "un" and its name before its message.
    const auto references = [&](const std::string& sample, const TReferenceFilters* filters) {
        std::string lines;
        if (filters)
            for (int j = 0; j < kReferenceCount; ++j) {
                const TReferenceResult& reference = filters->Filters[j];
                const std::string name = ReferenceArrays(j);
                lines += reference.Available()
                             ? arrays(sample, name, reference.Result) + criteria(sample, name, reference.Result)
                             : ScriptTextLine(sample + "un" + name, OneLine(reference.Unavailable));
            }
        return lines;
    };
    script += filters(
        "", [&](int i) -> const FilterResult& { return results.Filter(i); }, results.Optimal.get());
    script += references("", results.References.get());
    if (const TValidationResults* validation = results.Validation.get()) {
        script += ScriptNumberLine("viterations", validation->Iterations) +
                  ScriptArrayLine("vxmean", validation->StateMean.get()) +
                  ScriptArrayLine("vxdisp", validation->StateVariance.get());
        script += filters(
            "v", [&](int i) -> const FilterResult& { return validation->Filters[i]; }, validation->Optimal.get());
        script += references("v", validation->References.get());
    }
    return script;
}

void WriteReport(const std::string& stem, const std::string& templatePage, const TStudyInput& input,
                 const TModellingResults& results, const TRgbImage& dispersion, const TRgbImage& criteria,
                 const TRgbImage* validationCriteria) {
    const TReportFiles files = ReportFiles(stem);
    const std::string page = ReportPage(templatePage, stem);
    // Another writer of the same report waits until this one's files are all in place.
    const TFolderLock lock(FolderOf(stem));
    std::string shown = HasBound(results) ? WithBound(page) : page;
    if (results.References) shown = WithReferences(shown, HasBound(results));
    ReplaceFile(files.Page, shown);
    WriteJpeg(files.Dispersion, dispersion);
    WriteJpeg(files.Criteria, criteria);
    if (validationCriteria) WriteJpeg(files.ValidationCriteria, *validationCriteria);
    ReplaceFile(files.Data, ReportScript(input, results));
}
