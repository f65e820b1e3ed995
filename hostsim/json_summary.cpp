/*
 * Builds the JSON object a script reads after a run, for an export that ran and for one that never
 * started. Both functions write the same keys in the same order, which the ordered JSON type
 * keeps, so a key added to one belongs in the other too. Both end in dumped, which settles the
 * indentation and the treatment of bytes that are not UTF-8.
 */
#include "hostsim/json_summary.h"

#include <nlohmann/json.hpp>

namespace hostsim {

namespace {

using Json = nlohmann::ordered_json;

// Null when the log named no file. With a name, "bytes" is null if no size could be read, and
// "complete" is true only if the export also logged its end.
Json fileOf(const RunReport& report) {
  if (!report.fileName) return nullptr;
  Json file = {{"path", *report.fileName}, {"rows", report.rows}};
  file["bytes"] = report.fileBytes ? Json(*report.fileBytes) : Json(nullptr);
  file["complete"] = report.wroteFile();
  return file;
}

// Each row as an object keyed by the header's column names.
Json rowsOf(const RunReport& report) {
  Json rows = Json::array();
  if (!report.table) return rows;
  for (const std::vector<std::string>& fields : report.table->rows) {
    Json row = Json::object();
    // Indexing the header by field position relies on rows being no longer than the header. If two
    // columns shared a name, the later field would win.
    for (std::size_t i = 0; i < fields.size(); ++i) row[report.table->header[i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string dumped(const Json& object) {
  return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string summaryJson(const RunReport& report) {
  Json summary = {
      {"status", report.status},
      {"summary", summaryLine(report)},
      {"module", {{"name", report.moduleName}, {"interface", report.moduleVersion}}},
      {"scenario", report.scenario},
      {"dataFolder", report.dataFolder},
      {"exportEnded", report.exportEnded},
      {"file", fileOf(report)},
      {"levelsMerged", report.mergedPrices.size()},
      {"fillLevels", report.fillLevels()},
      {"errors", report.errors},
      {"warnings", report.warnings},
      {"rows", rowsOf(report)},
  };
  return dumped(summary);
}

std::string failureJson(const RunFailure& failure) {
  const Json summary = {
      {"status", failure.status},
      {"summary", "no export was run"},
      {"module", nullptr},
      {"scenario", failure.scenario},
      {"dataFolder", failure.dataFolder},
      {"exportEnded", false},
      {"file", nullptr},
      {"levelsMerged", 0},
      {"fillLevels", 0},
      {"errors", {failure.problem}},
      {"warnings", Json::array()},
      {"rows", Json::array()},
  };
  return dumped(summary);
}

}  // namespace hostsim
