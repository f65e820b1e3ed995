#include "notes_page/html_page.h"

#include <new>
#include <sstream>

#include "notes_page/page_text.h"
#include "notes_page/price_ladder.h"

namespace {

// Light unless the reader's system prefers dark; print on white. The notes
// keep their own colours in every scheme.
const char kStyle[] = R"css(
:root { color-scheme: light dark;
  --page: #f5f7fa; --text: #1b222b; --muted: #5a6573; --strong: #0d1117; --symbol: #0b5fad;
  --panel: #ffffff; --card: #eef2f6; --line: #d5dbe3; --row-line: #e6eaef; --hover: #eef3f8;
  --grid: #e0e5eb; --axis: #98a2af; --scale: #68737f; --price: #1b222b; --tag: #56616e;
  --warn: #9a5300; --outline: #1b222b;
  --ok-bg: #e2f4e8; --ok-text: #17663a; --ok-line: #9fd3b1;
  --bad-bg: #fce7e8; --bad-text: #a1232b; --bad-line: #efb1b5; }
@media (prefers-color-scheme: dark) {
  :root { --page: #0e1217; --text: #d8dee6; --muted: #8b96a5; --strong: #f1f4f8; --symbol: #7cc4ff;
    --panel: #131920; --card: #161c24; --line: #232c38; --row-line: #1c232d; --hover: #18202a;
    --grid: #3a4452; --axis: #4a5566; --scale: #6d7886; --price: #e8edf3; --tag: #aab4c0;
    --warn: #ffb84d; --outline: #f1f4f8;
    --ok-bg: #12361f; --ok-text: #6fe39a; --ok-line: #1f6b3b;
    --bad-bg: #3d1518; --bad-text: #ff8a8f; --bad-line: #7a2a2f; }
}
body { margin: 0; background: var(--page); color: var(--text);
  font: 14px/1.45 "DejaVu Sans", "Segoe UI", system-ui, sans-serif; }
main { max-width: 1180px; margin: 0 auto; padding: 22px 28px 40px; }
h1 { font-size: 22px; font-weight: 600; margin: 0 0 4px; }
h1 .symbol { color: var(--symbol); }
h2 { font-size: 15px; font-weight: 600; letter-spacing: .04em; text-transform: uppercase;
  color: var(--muted); margin: 30px 0 10px; }
.sub { color: var(--muted); margin: 0 0 16px; }
.status { display: inline-block; padding: 6px 12px; border-radius: 6px; font-weight: 600; }
.status.ok { background: var(--ok-bg); color: var(--ok-text); border: 1px solid var(--ok-line); }
.status.failed { background: var(--bad-bg); color: var(--bad-text); border: 1px solid var(--bad-line); }
.facts { display: flex; flex-wrap: wrap; gap: 10px; margin: 16px 0 0; padding: 0; list-style: none; }
.facts li { background: var(--card); border: 1px solid var(--line); border-radius: 8px; padding: 8px 14px; }
.facts b { display: block; font-size: 20px; color: var(--strong); }
.facts span { color: var(--muted); font-size: 12px; }
.panel { background: var(--panel); border: 1px solid var(--line); border-radius: 10px; padding: 14px;
  overflow-x: auto; }
.empty { color: var(--muted); font-style: italic; margin: 4px 0; }
.legend { color: var(--muted); font-size: 12px; margin: 0 0 8px; }
.legend i { font-style: normal; border-radius: 3px; padding: 0 6px; margin: 0 4px 0 12px; }
.legend .m { outline: 2px solid var(--outline); } .legend .f { border: 1px dashed var(--muted); }
.legend .w { color: var(--warn); }
svg.ladder text { font-family: "DejaVu Sans", "Segoe UI", system-ui, sans-serif; font-size: 12.5px; }
svg .head { fill: var(--muted); font-size: 11px; text-anchor: end; text-transform: uppercase; }
svg .head.left { text-anchor: start; }
svg .grid { stroke: var(--grid); stroke-width: 1; }
svg .axis { stroke: var(--axis); stroke-width: 1.5; }
svg .scale { fill: var(--scale); text-anchor: end; font-size: 11.5px; }
svg .tick { stroke-width: 3; }
svg .leader { fill: none; stroke-width: 1.2; opacity: .65; }
svg .price { fill: var(--price); font-family: "DejaVu Sans Mono", monospace; }
svg .note { font-weight: 600; }
svg .mark.merged .chip { stroke: var(--outline); stroke-width: 2; }
svg .mark.fill .chip { opacity: .55; stroke: var(--tag); stroke-dasharray: 3 2; }
svg .mark.fill .tick { stroke-width: 1.5; }
svg .band .span { opacity: .8; }
svg .band .chip { stroke: var(--tag); stroke-dasharray: 3 2; }
svg .tag { fill: var(--tag); font-size: 11px; }
svg .warn { fill: var(--warn); }
svg .bad { fill: var(--bad-text); font-weight: 600; }
svg .gap { fill: var(--scale); font-size: 11.5px; }
svg .gap.warn { fill: var(--warn); font-weight: 600; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
th { text-align: left; color: var(--muted); font-weight: 600; border-bottom: 1px solid var(--line);
  padding: 6px 10px; }
td { border-bottom: 1px solid var(--row-line); padding: 5px 10px; }
tr.level:hover td { background: var(--hover); }
td.num, td.price { font-family: "DejaVu Sans Mono", monospace; }
td.price { color: var(--strong); }
td.note span { display: inline-block; padding: 1px 8px; border-radius: 4px; font-weight: 600;
  white-space: pre-wrap; }
.swatch { display: inline-block; width: 12px; height: 12px; border-radius: 3px;
  vertical-align: -1px; margin-right: 6px; border: 1px solid var(--axis); }
.kind { color: var(--tag); } .kind.warn { color: var(--warn); }
tr.problem td.kind { color: var(--bad-text); font-weight: 600; }
ol.log { margin: 0; padding: 0 0 0 4.5em; font: 12px/1.5 "DejaVu Sans Mono", monospace;
  color: var(--tag); max-height: 520px; overflow-y: auto; }
ol.log li.error { color: var(--bad-text); background: var(--bad-bg); font-weight: 600; }
ul.warnings { margin: 0; padding-left: 1.2em; color: var(--warn); }
ul.problems { margin: 0; padding-left: 1.2em; color: var(--bad-text); font-weight: 600; }
details summary { cursor: pointer; color: var(--muted); margin-bottom: 8px; }
@media print {
  :root { color-scheme: light; --page: #ffffff; --panel: #ffffff; --card: #ffffff; --text: #000000;
    --strong: #000000; --muted: #444444; --price: #000000; --grid: #cccccc; --axis: #666666;
    --scale: #444444; --tag: #444444; --warn: #8a4a00; --line: #bbbbbb; --row-line: #dddddd;
    --symbol: #000000; --outline: #000000;
    --ok-bg: #e2f4e8; --ok-text: #17663a; --ok-line: #9fd3b1;
    --bad-bg: #fce7e8; --bad-text: #a1232b; --bad-line: #efb1b5; }
  main { max-width: none; padding: 0; }
  .panel { border: none; padding: 0; overflow: visible; }
  svg.ladder { width: 100%; height: auto; }
  ol.log { max-height: none; overflow: visible; }
  tr, li, svg .mark, svg .band { break-inside: avoid; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)css";

std::string kindText(const PageLevel& level) {
  std::string kind = level.merged ? "merged" : level.fill ? "fill" : "level";
  if (level.merged && level.fill) kind += ", fill";
  if (!level.value) kind += ", not a price";
  if (level.importProblem) kind += ", import problem";
  if (level.offGrid) kind += ", off grid";
  if (level.lowContrast()) kind += ", low contrast " + contrastText(level.contrast) + ":1";
  return kind;
}

void writeHeader(std::ostream& html, const NotesPage& page) {
  html << "<header><h1>" << htmlEscaped(page.heading) << " <span class=\"symbol\">"
       << htmlEscaped(page.symbol) << "</span></h1><p class=\"sub\">" << htmlEscaped(page.byline)
       << "</p><div class=\"status " << (page.ok ? "ok" : "failed") << "\">"
       << htmlEscaped(page.status) << "</div><ul class=\"facts\">";
  for (const PageFact& fact : page.facts) {
    html << "<li><b>" << htmlEscaped(fact.value) << "</b><span>" << htmlEscaped(fact.label)
         << "</span></li>";
  }
  html << "</ul></header>";
}

std::string noRowsText(const NotesPage& page) {
  return page.noRows.empty() ? "no rows" : "no rows: " + page.noRows;
}

void writeLadder(std::ostream& html, const NotesPage& page) {
  html << "<section><h2>Price ladder</h2><div class=\"panel\">";
  if (page.levels.empty()) {
    html << "<p class=\"empty\">" << htmlEscaped(noRowsText(page)) << "</p></div></section>";
    return;
  }
  html << "<p class=\"legend\">one mark per row at its price";
  if (page.tickSize) html << ", tick size " << *page.tickSize;
  html << ", runs of more than 8 fill levels as one band<i class=\"m\">merged</i>"
          "<i class=\"f\">fill</i><i class=\"w\">off grid</i><i class=\"w\">low contrast</i></p>"
       << priceLadderSvg(page.levels, page.tickSize) << "</div></section>";
}

void writeRow(std::ostream& html, const PageLevel& level) {
  const bool warn = level.offGrid || level.lowContrast() || !level.value || level.importProblem;
  html << "<tr class=\"level" << (level.fill ? " fill" : "") << (level.importProblem ? " problem" : "")
       << (level.lowContrast() ? " lowcontrast" : "") << "\" data-price=\""
       << htmlEscaped(level.price) << "\"";
  if (level.lowContrast()) html << " data-contrast=\"" << contrastText(level.contrast) << "\"";
  html << " title=\"" << htmlEscaped(levelSummary(level)) << "\"><td class=\"num\">" << level.row
       << "</td><td class=\"price\">" << htmlEscaped(level.price)
       << "</td><td class=\"note\"><span style=\"background:" << level.background
       << ";color:" << level.foreground << "\">" << htmlEscaped(level.note)
       << "</span></td><td><span class=\"swatch\" style=\"background:" << level.foreground
       << "\"></span>" << level.foreground << "</td><td><span class=\"swatch\" style=\"background:"
       << level.background << "\"></span>" << level.background << "</td><td>"
       << htmlEscaped(level.alignment) << "</td><td class=\"kind" << (warn ? " warn" : "")
       << "\">" << htmlEscaped(kindText(level)) << "</td></tr>";
}

void writeTable(std::ostream& html, const NotesPage& page) {
  html << "<section><h2>Rows of the file</h2><div class=\"panel\"><table><thead><tr><th>#</th>"
          "<th>Price</th><th>Note</th><th>Foreground</th><th>Background</th><th>Align</th>"
          "<th>Kind</th></tr></thead><tbody>";
  for (const PageLevel& level : page.levels) writeRow(html, level);
  if (page.levels.empty()) {
    html << "<tr class=\"empty\"><td colspan=\"7\">" << htmlEscaped(noRowsText(page)) << "</td></tr>";
  }
  html << "</tbody></table></div></section>";
}

void writeList(std::ostream& html, const char* title, const char* style,
               const std::vector<std::string>& items) {
  if (items.empty()) return;
  html << "<section><h2>" << title << "</h2><div class=\"panel\"><ul class=\"" << style << "\">";
  for (const std::string& item : items) html << "<li>" << htmlEscaped(item) << "</li>";
  html << "</ul></div></section>";
}

void writeLog(std::ostream& html, const std::vector<PageLogLine>& log) {
  std::size_t errors = 0;
  for (const PageLogLine& line : log) errors += line.error ? 1 : 0;
  html << "<section><h2>Log</h2><div class=\"panel\"><details" << (errors > 0 ? " open" : "")
       << "><summary>" << log.size() << " lines, " << errors << " error lines</summary><ol class=\"log\">";
  for (const PageLogLine& line : log) {
    html << "<li" << (line.error ? " class=\"error\"" : "") << ">" << htmlEscaped(line.text)
         << "</li>";
  }
  html << "</ol></details></div></section>";
}

}  // namespace

std::string htmlPage(const NotesPage& page) {
  std::ostringstream html;
  html << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
       << htmlEscaped(page.heading + " " + page.symbol)
       << "</title><meta name=\"viewport\" content=\"width=device-width\">"
       // Nothing from elsewhere, and no scripts at all.
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'\">"
       << "<meta name=\"color-scheme\" content=\"light dark\">"
       << "<style>" << kStyle << "</style></head><body><main>";
  writeHeader(html, page);
  writeLadder(html, page);
  writeTable(html, page);
  writeList(html, "Import problems", "problems", page.problems);
  writeList(html, "Warnings", "warnings", page.warnings);
  if (page.log) writeLog(html, *page.log);
  html << "</main></body></html>\n";
  // A string stream that cannot grow fails quietly, and the page would be cut.
  if (!html) throw std::bad_alloc();
  return html.str();
}
