#pragma once
// The HTML report without any widget: the page, its two pictures and the
// data file that the page reads, all named after the stem. The window and
// tirlan-batch hand in the page template (from the program's resources) and
// the pictures of the two accuracy plots.

#include <string>

#include "app/study/ModellingRun.h"
#include "app/study/ReportImage.h"
#include "app/study/Study.h"

// The four files of a report with stem S (a file system path without
// extension, taken as typed: "a/report.htm" gives "a/report.htm.htm").
struct TReportFiles {
    std::string Page;                // S.htm
    std::string Dispersion;          // S_disp.jpg
    std::string Criteria;            // S_crit.jpg
    std::string ValidationCriteria;  // S_vcrit.jpg, for a run with a validation sample
    std::string Data;                // S_data.js, so that every report keeps its own numbers
};
TReportFiles ReportFiles(const std::string& stem);

// The page of a report: the template with its pictures and its data file named
// after the stem, by addresses relative to the page, so that a report of any
// name shows its own pictures and numbers from whatever folder it is opened.
std::string ReportPage(const std::string& templatePage, const std::string& stem);

// The data file's lines for the study's input and complete results: the 21
// lines of the input, M[x], D[x] and the five filters' M[e] and D[e]; after
// "iterations" the run's seed when it has one; then the five criteria I[e]
// (ieaof ... iemfos); three more (meopt, deopt, ieopt) when the run has the
// optimal-filter bound; and at the end the validation sample's lines
// (viterations, vxmean, vxdisp, vmeaof ... viemfos) when the run had it.
std::string ReportScript(const TStudyInput& input, const TModellingResults& results);

// Writes the page (ReportPage; with the bound's table and legend entry when
// the run has the bound), the two pictures as JPEG (and the validation
// criteria's picture, when given), and the data file, in this order, holding a
// lock on the report's folder meanwhile, so that reports written at once to one
// stem end as the files of one of them. Each file appears complete or not at all; a file that cannot be written stops the report with
// EWriteError, files written before stay.
void WriteReport(const std::string& stem, const std::string& templatePage, const TStudyInput& input,
                 const TModellingResults& results, const TRgbImage& dispersion, const TRgbImage& criteria,
                 const TRgbImage* validationCriteria = nullptr);
