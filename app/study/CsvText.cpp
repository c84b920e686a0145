/*
 * Turns fields into comma-separated records and scans such text back into fields. CsvRecord passes
 * each field through CsvField, which quotes just those that need it. ReadCsvRecords makes one pass
 * from left to right, and no state outlives a call.
 */
#include "app/study/CsvText.h"

#include <stdexcept>

namespace {

constexpr std::string_view kRecordEnd = "\r\n";

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? "," : "") + CsvField(fields[i]);
    return record += kRecordEnd;
}

std::vector<TCsvRecord> ReadCsvRecords(std::string_view text) {
    std::vector<TCsvRecord> records;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        TCsvRecord record;
        std::string field;
        bool quoted = false;
        for (;;) {
            // Tested before text[at] is read. Text that ends inside a record throws, so a last
            // line without CR LF is refused, not returned.
            if (at == text.size()) throw std::invalid_argument(quoted ? "open quote" : "record without CR LF");
            const char c = text[at];
            if (quoted) {
                ++at;
                if (c != '"') {
                    field += c;
                } else if (at < text.size() && text[at] == '"') {
                    // A doubled quote stands for one: "a""b",c gives the fields a"b and c.
                    field += '"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else if (c == '"' && field.empty()) {
                quoted = true;
                ++at;
            } else if (c == ',') {
                record.Fields.push_back(std::move(field));
                field.clear();
                ++at;
            } else if (text.substr(at, kRecordEnd.size()) == kRecordEnd) {
                record.Fields.push_back(std::move(field));
                at += kRecordEnd.size();
                break;
            } else {
                field += c;
                ++at;
            }
        }
        // A view into the caller's text, valid only as long as that text lives.
        record.Text = text.substr(start, at - start);
        records.push_back(std::move(record));
    }
    return records;
}
