#include "hostsim/html_report.h"

#include <sstream>

#include "hostsim/price_ladder.h"
#include "hostsim/report_levels.h"

namespace hostsim {

namespace {

const char kStyle[] = R"css(
:root { color-scheme: dark; }
body { margin: 0; background: #0e1217; color: #d8dee6;
  font: 14px/1.45 "DejaVu Sans", "Segoe UI", system-ui, sans-serif; }
main { max-width: 1180px; margin: 0 auto; padding: 22px 28px 40px; }
h1 { font-size: 22px; font-weight: 600; margin: 0 0 4px; }
h1 .symbol { color: #7cc4ff; }
h2 { font-size: 15px; font-weight: 600; letter-spacing: .04em; text-transform: uppercase;
  color: #8b96a5; margin: 30px 0 10px; }
.sub { color: #8b96a5; margin: 0 0 16px; }
.status { display: inline-block; padding: 6px 12px; border-radius: 6px; font-weight: 600; }
.status.ok { background: #12361f; color: #6fe39a; border: 1px solid #1f6b3b; }
.status.failed { background: #3d1518; color: #ff8a8f; border: 1px solid #7a2a2f; }
.facts { display: flex; flex-wrap: wrap; gap: 10px; margin: 16px 0 0; padding: 0; list-style: none; }
.facts li { background: #161c24; border: 1px solid #232c38; border-radius: 8px; padding: 8px 14px; }
.facts b { display: block; font-size: 20px; color: #f1f4f8; }
.facts span { color: #8b96a5; font-size: 12px; }
.panel { background: #131920; border: 1px solid #232c38; border-radius: 10px; padding: 14px;
  overflow-x: auto; }
.legend { color: #8b96a5; font-size: 12px; margin: 0 0 8px; }
.legend i { font-style: normal; border-radius: 3px; padding: 0 6px; margin: 0 4px 0 12px; }
.legend .m { outline: 2px solid #f1f4f8; } .legend .f { border: 1px dashed #8b96a5; }
.legend .w { color: #ffb84d; }
svg.ladder text { font-family: "DejaVu Sans", "Segoe UI", system-ui, sans-serif; font-size: 12.5px; }
svg .head { fill: #8b96a5; font-size: 11px; text-anchor: end; text-transform: uppercase; }
svg .head.left { text-anchor: start; }
svg .grid { stroke: #3a4452; stroke-width: 1; }
svg .axis { stroke: #4a5566; stroke-width: 1.5; }
svg .scale { fill: #6d7886; text-anchor: end; font-size: 11.5px; }
svg .tick { stroke-width: 3; }
svg .leader { fill: none; stroke-width: 1.2; opacity: .65; }
svg .price { fill: #e8edf3; font-family: "DejaVu Sans Mono", monospace; }
svg .note { font-weight: 600; }
svg .mark.merged .chip { stroke: #f1f4f8; stroke-width: 2; }
svg .mark.fill .chip { opacity: .55; stroke: #c8d0da; stroke-dasharray: 3 2; }
svg .mark.fill .tick { stroke-width: 1.5; }
svg .tag { fill: #aab4c0; font-size: 11px; }
svg .warn { fill: #ffb84d; }
svg .gap { fill: #7b8796; font-size: 11.5px; }
svg .gap.warn { fill: #ffb84d; font-weight: 600; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
th { text-align: left; color: #8b96a5; font-weight: 600; border-bottom: 1px solid #2a3441;
  padding: 6px 10px; }
td { border-bottom: 1px solid #1c232d; padding: 5px 10px; }
tr.level:hover td { background: #18202a; }
td.num, td.price { font-family: "DejaVu Sans Mono", monospace; }
td.price { color: #f1f4f8; }
td.note span { display: inline-block; padding: 1px 8px; border-radius: 4px; font-weight: 600; }
.swatch { display: inline-block; width: 12px; height: 12px; border-radius: 3px;
  vertical-align: -1px; margin-right: 6px; border: 1px solid #3a4452; }
.kind { color: #aab4c0; } .kind.warn { color: #ffb84d; }
ol.log { margin: 0; padding: 0 0 0 4.5em; font: 12px/1.5 "DejaVu Sans Mono", monospace;
  color: #aab4c0; max-height: 520px; overflow-y: auto; }
ol.log li.error { color: #ff8a8f; background: #2a1215; font-weight: 600; }
ul.warnings { margin: 0; padding-left: 1.2em; color: #ffb84d; }
details summary { cursor: pointer; color: #8b96a5; margin-bottom: 8px; }
)css";

std::string kindText(const ReportLevel& level) {
  std::string kind = level.merged ? "merged" : level.fill ? "fill" : "level";
  if (level.merged && level.fill) kind += ", fill";
  if (level.offGrid) kind += ", off grid";
  return kind;
}

void writeHeader(std::ostream& html, const RunReport& report, const std::string& symbol) {
  html << "<header><h1>Notes export <span class=\"symbol\">" << htmlEscaped(symbol)
       << "</span></h1><p class=\"sub\">" << htmlEscaped(report.moduleName) << ", interface "
       << report.moduleVersion << " &middot; scenario " << htmlEscaped(report.scenario)
       << " &middot; data folder " << htmlEscaped(report.dataFolder) << "</p>"
       << "<div class=\"status " << (report.status == 0 ? "ok" : "failed") << "\">"
       << htmlEscaped(summaryLine(report)) << "</div><ul class=\"facts\">";
  const struct {
    std::string value;
    const char* label;
  } facts[] = {
      {std::to_string(report.rows), "rows"},
      {std::to_string(report.mergedPrices.size()), "levels merged"},
      {std::to_string(report.fillLevels()), "fill levels"},
      {std::to_string(report.errorLines), "error lines"},
      {std::to_string(report.warnings.size()), "warnings"},
      {report.fileBytes ? std::to_string(*report.fileBytes) : "-", "bytes"},
  };
  for (const auto& fact : facts) {
    html << "<li><b>" << fact.value << "</b><span>" << fact.label << "</span></li>";
  }
  html << "</ul></header>";
}

void writeLadder(std::ostream& html, const std::vector<ReportLevel>& levels, float tickSize) {
  html << "<section><h2>Price ladder</h2><div class=\"panel\"><p class=\"legend\">one mark per "
          "row at its price, tick size "
       << tickSize
       << "<i class=\"m\">merged</i><i class=\"f\">fill</i><i class=\"w\">off grid</i></p>"
       << priceLadderSvg(levels, tickSize) << "</div></section>";
}

void writeRow(std::ostream& html, const ReportLevel& level) {
  html << "<tr class=\"level\" data-price=\"" << htmlEscaped(level.price) << "\"><td class=\"num\">"
       << level.row << "</td><td class=\"price\">" << htmlEscaped(level.price)
       << "</td><td class=\"note\"><span style=\"background:" << level.background
       << ";color:" << level.foreground << "\">" << htmlEscaped(level.note)
       << "</span></td><td><span class=\"swatch\" style=\"background:" << level.foreground
       << "\"></span>" << level.foreground << "</td><td><span class=\"swatch\" style=\"background:"
       << level.background << "\"></span>" << level.background << "</td><td>"
       << htmlEscaped(level.alignment) << "</td><td class=\"kind" << (level.offGrid ? " warn" : "")
       << "\">" << kindText(level) << "</td></tr>";
}

void writeTable(std::ostream& html, const std::vector<ReportLevel>& levels) {
  html << "<section><h2>Rows of the file</h2><div class=\"panel\"><table><thead><tr><th>#</th>"
          "<th>Price</th><th>Note</th><th>Foreground</th><th>Background</th><th>Align</th>"
          "<th>Kind</th></tr></thead><tbody>";
  for (const ReportLevel& level : levels) writeRow(html, level);
  html << "</tbody></table></div></section>";
}

void writeWarnings(std::ostream& html, const RunReport& report) {
  if (report.warnings.empty()) return;
  html << "<section><h2>Warnings</h2><div class=\"panel\"><ul class=\"warnings\">";
  for (const std::string& warning : report.warnings) html << "<li>" << htmlEscaped(warning) << "</li>";
  html << "</ul></div></section>";
}

void writeLog(std::ostream& html, const RunReport& report) {
  html << "<section><h2>Log</h2><div class=\"panel\"><details" << (report.errorLines > 0 ? " open" : "")
       << "><summary>" << report.log.size() << " lines, " << report.errorLines
       << " error lines</summary><ol class=\"log\">";
  for (const LogLine& line : report.log) {
    html << "<li" << (line.flag != 0 ? " class=\"error\"" : "") << ">" << htmlEscaped(line.text)
         << "</li>";
  }
  html << "</ol></details></div></section>";
}

std::string symbolOf(const RunReport& report) {
  if (!report.table || report.table->rows.empty()) return report.fileName.value_or("");
  return report.table->rows.front().front();
}

}  // namespace

std::string htmlReport(const RunReport& report) {
  const std::vector<ReportLevel> levels = reportLevels(report);
  const std::string symbol = symbolOf(report);
  std::ostringstream html;
  html << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Notes export "
       << htmlEscaped(symbol) << "</title><meta name=\"viewport\" content=\"width=device-width\">"
       // Nothing from elsewhere, and no scripts at all.
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'\">"
       << "<style>" << kStyle << "</style></head><body><main>";
  writeHeader(html, report, symbol);
  writeLadder(html, levels, report.tickSize);
  writeTable(html, levels);
  writeWarnings(html, report);
  writeLog(html, report);
  html << "</main></body></html>\n";
  return html.str();
}

}  // namespace hostsim
