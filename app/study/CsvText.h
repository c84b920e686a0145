#pragma once
// Comma-separated text as spreadsheets and data tools read it (RFC 4180):
// records end in CR LF; a field holding a comma, a quote, CR or LF is quoted,
// its quotes doubled. Texts are UTF-8.

#include <string>
#include <string_view>
#include <vector>

std::string CsvField(std::string_view text);
// The fields, each as CsvField gives it, joined by commas and ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

struct TCsvRecord {
    std::vector<std::string> Fields;  // unquoted
    std::string_view Text;            // the record as it stands in the text, its CR LF included
};

// Splits a text written as above into records. A quote left open or a record
// not ended by CR LF throws std::invalid_argument.
std::vector<TCsvRecord> ReadCsvRecords(std::string_view text);
