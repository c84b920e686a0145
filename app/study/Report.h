#pragma once
// The HTML report without any widget: the page, its two pictures and the
// data.js that the page reads, all in the folder of the stem. The window and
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
    std::string Data;                // data.js in the folder of S, shared by every report there
};
TReportFiles ReportFiles(const std::string& stem);

// The page of a report: the template with its two pictures named after the
// stem, so that a report of any name shows its own pictures ("report" leaves
// the template as it is).
std::string ReportPage(const std::string& templatePage, const std::string& stem);

// The 21 lines of data.js for the study's input and complete results; after
// "iterations" the run's seed when it has one; two more (meopt, deopt) when the
// run has the optimal-filter bound; and at the end the validation sample's
// lines (viterations, vxmean, vxdisp, vmeaof ... vdemfos) when the run had it.
std::string ReportScript(const TStudyInput& input, const TModellingResults& results);

// Writes the page (ReportPage; with the bound's table and legend entry when
// the run has the bound), the two pictures as JPEG (and the validation
// criteria's picture, when given), and data.js, in this order. Each file appears
// complete or not at all; a file that cannot be written stops the report with
// EWriteError, files written before stay.
void WriteReport(const std::string& stem, const std::string& templatePage, const TStudyInput& input,
                 const TModellingResults& results, const TRgbImage& dispersion, const TRgbImage& criteria,
                 const TRgbImage* validationCriteria = nullptr);
