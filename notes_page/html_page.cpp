/*
 * Turns a NotesPage into one self-contained HTML document, with its style sheet inline and no
 * scripts. htmlPage first asks tableRows which levels the table shows, then passes a single string
 * stream from one section writer to the next, in the order the reader sees them. The findings
 * section comes before the table but links into it, so the choice of rows has to be made up front
 * and is handed to both. The page's texts go through htmlEscaped, directly or by way of writeCell,
 * while the colours and the ladder's SVG go in as they are. symbolsOf and comparisonSummary stand
 * outside that path, for callers that fill a page or need the same wording.
 */
#include "notes_page/html_page.h"

#include <algorithm>
#include <map>
#include <new>
#include <sstream>

#include "notes_page/page_text.h"
#include "notes_page/price_ladder.h"
#include "notes_page/table_rows.h"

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
.status.neutral { background: var(--card); color: var(--text); border: 1px solid var(--line); }
.status a { color: inherit; margin-left: 10px; font-weight: 400; }
.symbols { margin: 0 0 10px; color: var(--muted); }
.symbols b { color: var(--symbol); margin-right: 4px; }
.symbols span { margin-right: 14px; }
.rownumbers { color: var(--muted); font-size: 12px; margin: 10px 0 0; }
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
svg .mark.added .chip { stroke: var(--ok-text); stroke-width: 2.5; }
svg .mark.changed .chip { stroke: var(--warn); stroke-width: 2.5; }
svg .mark.gone .chip { opacity: .35; stroke: var(--muted); stroke-dasharray: 4 3; }
svg .mark.gone .note { text-decoration: line-through; }
.legend .a { outline: 2px solid var(--ok-text); } .legend .c { outline: 2px solid var(--warn); }
.legend .g { border: 1px dashed var(--muted); text-decoration: line-through; }
tr.change td.kind { font-weight: 600; }
tr.change[data-change="added"] td.kind { color: var(--ok-text); }
tr.change[data-change="changed"] td.kind { color: var(--warn); }
tr.change[data-change="gone"] td.kind { color: var(--muted); }
svg .tag { fill: var(--tag); font-size: 11px; }
svg .tags tspan.sep { fill: var(--muted); }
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
ol.findings { margin: 0; padding-left: 1.4em; }
ol.findings li { margin: 0 0 10px; }
ol.findings .title { font-weight: 600; }
ol.findings li.placement .title { color: var(--bad-text); }
ol.findings li.difference .title { color: var(--warn); }
ol.findings li.readability .title { color: var(--muted); }
ol.findings p { margin: 2px 0 0; }
ol.findings .rows a { color: var(--symbol); }
.severity { color: var(--muted); font-size: 12px; text-transform: uppercase; letter-spacing: .04em;
  margin: 12px 0 4px; }
.cut { color: var(--muted); font-size: 11px; font-style: italic; margin-left: 4px; }
tr.omitted td { color: var(--muted); font-style: italic; text-align: center; }
tr.differs td.kind { color: var(--warn); }
.tablenote { color: var(--muted); margin: 0 0 8px; }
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
  section.rows { break-before: page; }
  tr, li, svg .mark, svg .band { break-inside: avoid; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)css";

// Row numbers a finding spells out before it turns to a count: a finding of 25 rows lists ten and
// then says "and 15 more".
constexpr std::size_t kFindingRowsListed = 10;

// These words are also class names in kStyle (ol.findings li.placement .title and its siblings),
// so a change here needs the same change there or the title loses its colour.
const char* severityClass(FindingSeverity severity) {
  switch (severity) {
    case FindingSeverity::kPlacement: return "placement";
    case FindingSeverity::kDifference: return "difference";
    case FindingSeverity::kReadability: return "readability";
  }
  // Reached by a value that no case names, which is then styled like a difference.
  return "difference";
}

// The line above a group of findings. writeFindings prints it once each time the severity changes,
// not once per finding.
const char* severityHeading(FindingSeverity severity) {
  switch (severity) {
    case FindingSeverity::kPlacement: return "May keep notes from being placed";
    case FindingSeverity::kDifference: return "Differs from the file the study writes";
    case FindingSeverity::kReadability: return "Readability";
  }
  return "";
}

// The second class of the status box; kStyle colours it through .status.ok, .status.failed and
// .status.neutral, so the words must match those selectors.
const char* verdictClass(PageVerdict verdict) {
  switch (verdict) {
    case PageVerdict::kWell: return "ok";
    case PageVerdict::kFailed: return "failed";
    case PageVerdict::kNeutral: return "neutral";
  }
  return "neutral";
}

// A text of the file in a cell: shortened past kCellCharacters, saying how
// many characters it left out.
void writeCell(std::ostream& html, const std::string& text, std::size_t longest = kCellCharacters) {
  // The cut is made on the raw text and escaping follows, so the limit counts characters of the
  // file and no entity such as &amp; can be split in the middle.
  const CutText cut = cutText(text, longest);
  html << htmlEscaped(cut.text);
  if (cut.leftOut > 0) {
    // The ellipsis has to reach the output as UTF-8, the charset that the page's head declares.
    html << "\u2026<span class=\"cut\">(" << cut.leftOut << " more characters)</span>";
  }
}

// The first symbol speaks for the file, with a count of the others: three symbols give the first
// one and " and 2 more". A page without symbols falls back on its name. The result is neither
// escaped nor shortened; both callers see to that.
std::string titleOf(const NotesPage& page) {
  if (page.symbols.empty()) return page.name;
  std::string title = page.symbols.front().symbol;
  if (page.symbols.size() > 1) title += " and " + std::to_string(page.symbols.size() - 1) + " more";
  return title;
}

void writeSymbols(std::ostream& html, const std::vector<PageSymbol>& symbols) {
  // A single symbol already stands in the heading through titleOf, so the list starts at two.
  if (symbols.size() < 2) return;
  html << "<p class=\"symbols\">symbols: ";
  const std::size_t shown = std::min(symbols.size(), kSymbolsShown);
  for (std::size_t i = 0; i < shown; ++i) {
    html << "<span class=\"symbol\" data-rows=\"" << symbols[i].rows << "\"><b>";
    writeCell(html, symbols[i].symbol.empty() ? "(empty)" : symbols[i].symbol);
    html << "</b>" << symbols[i].rows << (symbols[i].rows == 1 ? " row" : " rows") << "</span>";
  }
  // This counts symbols that are not listed, not their rows.
  if (symbols.size() > shown) html << "<span>and " << symbols.size() - shown << " more</span>";
  html << "</p>";
}

void writeHeader(std::ostream& html, const NotesPage& page) {
  html << "<header><h1>" << htmlEscaped(page.heading) << " <span class=\"symbol\">";
  writeCell(html, titleOf(page));
  html << "</span></h1>";
  writeSymbols(html, page.symbols);
  html << "<p class=\"sub\">" << htmlEscaped(page.byline) << "</p><div class=\"status "
       << verdictClass(page.verdict) << "\">" << htmlEscaped(page.status);
  // The same condition as in writeFindings, which writes the element with the id findings, so the
  // link appears just when it has a target.
  if (!page.findings.empty()) html << "<a href=\"#findings\">what to look at</a>";
  html << "</div><ul class=\"facts\">";
  for (const PageFact& fact : page.facts) {
    html << "<li><b>" << htmlEscaped(fact.value) << "</b><span>" << htmlEscaped(fact.label)
         << "</span></li>";
  }
  html << "</ul>";
  if (!page.rowNumbers.empty()) {
    html << "<p class=\"rownumbers\">" << htmlEscaped(page.rowNumbers) << "</p>";
  }
  html << "</header>";
}

// Row numbers as links to the table's rows that it shows.
void writeFindingRows(std::ostream& html, const PageFinding& finding,
                      const std::vector<bool>& rowShown) {
  // A finding may concern the file as a whole and name no rows; it then gets no empty "rows" line.
  if (finding.rows.empty()) return;
  html << "<p class=\"rows\">" << (finding.rows.size() == 1 ? "row " : "rows ");
  const std::size_t listed = std::min(finding.rows.size(), kFindingRowsListed);
  for (std::size_t i = 0; i < listed; ++i) {
    const std::size_t row = finding.rows[i];
    if (i > 0) html << ", ";
    // rowShown is indexed by row number, not by position in page.levels. A row past its end or
    // left out of the table has no element to jump to, so its number is printed as plain text.
    if (row < rowShown.size() && rowShown[row]) {
      html << "<a href=\"#row-" << row << "\">" << row << "</a>";
    } else {
      html << row;
    }
  }
  if (finding.rows.size() > listed) html << " and " << finding.rows.size() - listed << " more";
  html << "</p>";
}

// Writes one heading and one list for each run of findings with the same severity. The findings
// are taken in the order given, so they must come grouped by severity; a severity that returned
// later would get its heading a second time.
void writeFindings(std::ostream& html, const NotesPage& page, const std::vector<bool>& rowShown) {
  if (page.findings.empty()) return;
  html << "<section id=\"findings\"><h2>What to look at</h2><div class=\"panel\">";
  // Empty until the first finding. An empty optional differs from any severity, so the first
  // finding opens a list without closing one before it.
  std::optional<FindingSeverity> heading;
  for (const PageFinding& finding : page.findings) {
    if (heading != finding.severity) {
      // Ends the list of the previous severity; the last list is closed after the loop.
      if (heading) html << "</ol>";
      heading = finding.severity;
      html << "<p class=\"severity\">" << severityHeading(finding.severity)
           << "</p><ol class=\"findings\">";
    }
    // The id is used both for the anchor and for data-finding, and the table's rows repeat it in
    // data-findings, which ties a row to its findings.
    html << "<li class=\"finding " << severityClass(finding.severity) << "\" id=\"finding-"
         << htmlEscaped(finding.id) << "\" data-finding=\"" << htmlEscaped(finding.id)
         << "\" data-rows=\"" << finding.rows.size() << "\"><span class=\"title\">"
         << htmlEscaped(finding.title) << "</span>";
    if (!finding.detail.empty()) html << "<p class=\"detail\">" << htmlEscaped(finding.detail) << "</p>";
    writeFindingRows(html, finding, rowShown);
    if (!finding.effect.empty()) html << "<p class=\"effect\">" << htmlEscaped(finding.effect) << "</p>";
    if (!finding.remedy.empty()) html << "<p class=\"remedy\">" << htmlEscaped(finding.remedy) << "</p>";
    html << "</li>";
  }
  // The </ol> here always has a list to close, since the early return leaves at least one finding
  // for the loop.
  html << "</ol></div></section>";
}

// The sentence that takes the place of both the ladder and the table's body when the file has no
// levels, with the reason when the page gives one.
std::string noRowsText(const NotesPage& page) {
  return page.noRows.empty() ? "no rows" : "no rows: " + page.noRows;
}

// Explains just the marks that occur: each flag comes from the finished drawing, so priceLadder
// has to run before this.
void writeLegend(std::ostream& html, const NotesPage& page, const LadderDrawing& ladder) {
  html << "<p class=\"legend\">one mark per row at its price";
  if (page.tickSize) html << ", tick size " << *page.tickSize;
  // The 8 is written out by hand and repeats kLongestUnbandedRun from fill_bands.h: a run of 8
  // stays single marks, a run of 9 becomes a band. Change the two together.
  if (ladder.bands) html << "; runs of more than 8 fill levels as one band";
  if (ladder.groups) html << "; neighbouring levels as one band, to keep the ladder short";
  if (ladder.merged) html << "<i class=\"m\">merged</i>";
  if (ladder.fill) html << "<i class=\"f\">fill</i>";
  if (ladder.offGrid) html << "<i class=\"w\">off grid</i>";
  if (ladder.problem) html << "<i class=\"w\">import problem</i>";
  if (ladder.lowContrast) html << "<i class=\"w\">low contrast</i>";
  if (ladder.added) html << "<i class=\"a\">added</i>";
  if (ladder.changed) html << "<i class=\"c\">changed</i>";
  if (ladder.gone) html << "<i class=\"g\">gone, at its old price</i>";
  // Rows without a drawable price would otherwise be missing from the ladder without a word,
  // though the legend promises one mark per row.
  if (ladder.undrawn > 0) {
    html << "<br>" << ladder.undrawn << (ladder.undrawn == 1 ? " row has" : " rows have")
         << " no price the ladder can draw";
  }
  html << "</p>";
}

// The levels of the file and, after them, those gone since the older one.
std::vector<PageLevel> withGone(const NotesPage& page) {
  // A copy, since the page is const and its own levels must stay those of the file: the table and
  // the row counts are taken from them.
  std::vector<PageLevel> levels = page.levels;
  // Reads the comparison without asking whether there is one; writeLadder calls this only when
  // there is.
  levels.insert(levels.end(), page.comparison->gone.begin(), page.comparison->gone.end());
  return levels;
}

void writeLadder(std::ostream& html, const NotesPage& page) {
  html << "<section class=\"ladder\"><h2>Price ladder</h2><div class=\"panel\">";
  // Decided by the file's own levels alone, so a file without rows gets the sentence even when a
  // comparison holds gone levels.
  if (page.levels.empty()) {
    html << "<p class=\"empty\">" << htmlEscaped(noRowsText(page)) << "</p></div></section>";
    return;
  }
  // Only a page with a comparison pays for the copy that withGone makes; otherwise the levels go
  // to the ladder directly.
  const LadderDrawing ladder = page.comparison ? priceLadder(withGone(page), page.tickSize)
                                               : priceLadder(page.levels, page.tickSize);
  writeLegend(html, page, ladder);
  html << ladder.svg << "</div></section>";
}

// Says something only when there is something to say.
std::string kindText(const PageLevel& level, const std::vector<PageFinding>& findings) {
  std::vector<std::string> kinds;
  if (level.merged) kinds.push_back("merged");
  if (level.fill) kinds.push_back("fill");
  for (std::size_t i = 0; i < findings.size(); ++i) {
    // Bit i of level.findings stands for findings[i], and the shift binds tighter than the &. A
    // value of 5 (binary 101) marks findings 0 and 2. The findings must therefore keep the order
    // they had when the bits were set. A finding without a label adds nothing here, though
    // findingIds still names it.
    if ((level.findings >> i & 1u) != 0 && !findings[i].label.empty()) {
      kinds.push_back(findings[i].label);
    }
  }
  if (level.offGrid) kinds.push_back("off grid");
  // contrastText cuts instead of rounding, so a ratio of 4.499 reads "low contrast 4.49:1" and not
  // as the readable 4.50.
  if (level.lowContrast()) kinds.push_back("low contrast " + contrastText(level.contrast) + ":1");
  std::string text;
  // The separator is chosen while text is still as it was, so the first kind gets none: "merged",
  // then "merged, off grid".
  for (const std::string& kind : kinds) text += (text.empty() ? "" : ", ") + kind;
  return text;
}

// The ids of the findings that touch this level, read from the same bits as in kindText. They are
// joined by blanks into one attribute, so an id that itself held a blank would read as two.
std::string findingIds(const PageLevel& level, const std::vector<PageFinding>& findings) {
  std::string ids;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if ((level.findings >> i & 1u) != 0) ids += (ids.empty() ? "" : " ") + findings[i].id;
  }
  return ids;
}

// Shows a colour as a small square and as text. The string goes unescaped into a style attribute
// as well as into the cell, so it has to be a checked colour such as "#rrggbb" before it gets
// here.
void writeSwatchCell(std::ostream& html, const std::string& color) {
  html << "<td><span class=\"swatch\" style=\"background:" << color << "\"></span>" << color
       << "</td>";
}

void writeRow(std::ostream& html, const PageLevel& level, const std::vector<PageFinding>& findings) {
  const std::string kind = kindText(level, findings);
  const std::string ids = findingIds(level, findings);
  // An import problem is not among these: its row carries the class problem, and kStyle colours
  // the kind cell through that.
  const bool warn = level.offGrid || level.lowContrast() || level.differs;
  // The id row-N, built from the level's row number, is the target of the links that
  // writeFindingRows prints; both must keep the same form.
  html << "<tr class=\"level" << (level.fill ? " fill" : "") << (level.importProblem ? " problem" : "")
       << (level.differs ? " differs" : "") << (level.lowContrast() ? " lowcontrast" : "")
       << "\" id=\"row-" << level.row << "\" data-row=\"" << level.row << "\" data-price=\""
       << htmlEscaped(shortened(level.price, kCellCharacters)) << "\"";
  if (level.lowContrast()) html << " data-contrast=\"" << contrastText(level.contrast) << "\"";
  if (!ids.empty()) html << " data-findings=\"" << htmlEscaped(ids) << "\"";
  // Left out for an unchanged level, so the presence of the attribute alone tells that the row
  // changed.
  if (level.change != LevelChange::kNone) html << " data-change=\"" << changeName(level.change) << "\"";
  html << " title=\"" << htmlEscaped(levelSummary(level, kCellCharacters)) << "\"><td class=\"num\">"
       << level.row << "</td><td class=\"symbol\">";
  writeCell(html, level.symbol);
  html << "</td><td class=\"price\">";
  writeCell(html, level.price);
  html << "</td><td class=\"note\"><span style=\"background:" << level.background
       << ";color:" << level.foreground << "\">";
  writeCell(html, level.note, kNoteCharacters);
  html << "</span></td>";
  writeSwatchCell(html, level.foreground);
  writeSwatchCell(html, level.background);
  html << "<td>";
  writeCell(html, level.alignment);
  html << "</td><td class=\"kind" << (warn ? " warn" : "") << "\">" << htmlEscaped(kind)
       << "</td></tr>";
}

// Must equal the number of headings in writeTable and of cells in writeRow, or the rows that span
// the table come out too narrow or too wide.
constexpr int kTableColumns = 8;

// Stands in for the levels at positions from up to but not including to, so to must be greater
// than from. With 3 and 7 it says 4 rows were left out and names the row numbers of positions 3
// and 6.
void writeOmitted(std::ostream& html, const NotesPage& page, std::size_t from, std::size_t to) {
  html << "<tr class=\"omitted\"><td colspan=\"" << kTableColumns << "\">" << to - from
       << (to - from == 1 ? " row" : " rows") << " left out here, rows "
       << page.levels[from].row << " to " << page.levels[to - 1].row << "</td></tr>";
}

// Writes the chosen levels and a summary line for each gap between them. shown holds positions in
// page.levels and must ascend without repeats, since gaps are found by comparing each position
// with the one expected next.
void writeTable(std::ostream& html, const NotesPage& page, const std::vector<std::size_t>& shown) {
  html << "<section class=\"rows\"><h2>Rows of the file</h2><div class=\"panel\">";
  if (shown.size() < page.levels.size()) {
    html << "<p class=\"tablenote\">The file has " << page.levels.size() << " rows: the table shows "
         << shown.size() << " of them, the first and the last " << kEndRowsShown
         << " and the first rows of each finding. Every row was checked.</p>";
  }
  html << "<table><thead><tr><th>#</th><th>Symbol</th><th>Price</th><th>Note</th>"
          "<th>Foreground</th><th>Background</th><th>Align</th><th>Kind</th></tr></thead><tbody>";
  // The first position not yet accounted for. With 8 levels and 0, 1 and 5 shown, position 5 meets
  // next at 2 and reports 3 rows left out; after the loop next is 6 and the last 2 are reported.
  std::size_t next = 0;
  for (const std::size_t index : shown) {
    if (index > next) writeOmitted(html, page, next, index);
    writeRow(html, page.levels[index], page.findings);
    next = index + 1;
  }
  // A gap at the end has no shown row after it to trigger the check in the loop.
  if (next < page.levels.size()) writeOmitted(html, page, next, page.levels.size());
  if (page.levels.empty()) {
    html << "<tr class=\"empty\"><td colspan=\"" << kTableColumns << "\">"
         << htmlEscaped(noRowsText(page)) << "</td></tr>";
  }
  html << "</tbody></table></div></section>";
}

// One cell with a line per value. An empty list still yields the cell, which keeps the columns
// after it in place.
void writeValues(std::ostream& html, const std::vector<std::string>& values) {
  html << "<td>";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) html << "<br>";
    writeCell(html, values[i]);
  }
  html << "</td>";
}

// One row of six cells, in the order of the headings in writeComparison. The change's name serves
// as visible text and as data-change, by which kStyle picks the colour, so renaming a change
// touches the style too.
void writeChange(std::ostream& html, const PageChange& change) {
  html << "<tr class=\"change\" data-change=\"" << changeName(change.kind) << "\" data-price=\""
       << htmlEscaped(shortened(change.price, kCellCharacters)) << "\"><td class=\"kind\">"
       << changeName(change.kind) << "</td><td class=\"price\">";
  writeCell(html, change.price);
  html << "</td><td class=\"num\">";
  // Row 0 means that the level has no row in the older file, and the cell stays empty; newRow
  // works the same way for the newer one.
  if (change.oldRow > 0) html << change.oldRow;
  html << "</td><td class=\"num\">";
  if (change.newRow > 0) html << change.newRow;
  html << "</td>";
  writeValues(html, change.was);
  writeValues(html, change.is);
  html << "</tr>";
}

// Appears for every comparison made, even one without changes: the summary then says so, and only
// the table is dropped.
void writeComparison(std::ostream& html, const PageComparison& comparison) {
  html << "<section id=\"changes\"><h2>Changes since ";
  writeCell(html, comparison.since);
  html << "</h2><div class=\"panel\"><p class=\"tablenote\">" << htmlEscaped(comparisonSummary(comparison))
       << "; levels compared by price, as numbers, the first row of a price held twice</p>";
  // Problems of the older file are told apart from those of this one by putting the older file's
  // name before each.
  for (const std::string& problem : comparison.olderProblems) {
    html << "<p class=\"tablenote older\">";
    writeCell(html, comparison.since);
    html << ": " << htmlEscaped(problem) << "</p>";
  }
  if (!comparison.changes.empty()) {
    html << "<table><thead><tr><th>Change</th><th>Price</th><th>Old row</th><th>New row</th><th>Was</th>"
            "<th>Is</th></tr></thead><tbody>";
    // Caps the length of the table alone; the counts in the summary above it still cover all
    // changes.
    const std::size_t shown = std::min(comparison.changes.size(), kChangesShown);
    for (std::size_t i = 0; i < shown; ++i) writeChange(html, comparison.changes[i]);
    if (shown < comparison.changes.size()) {
      // The 6 is the number of headings above, separate from kTableColumns, which belongs to the
      // table of rows.
      html << "<tr class=\"omitted\"><td colspan=\"6\">" << comparison.changes.size() - shown
           << " more changes left out here</td></tr>";
    }
    html << "</tbody></table>";
  }
  html << "</div></section>";
}

void writeWarnings(std::ostream& html, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  html << "<section><h2>Warnings</h2><div class=\"panel\"><ul class=\"warnings\">";
  for (const std::string& warning : warnings) html << "<li>" << htmlEscaped(warning) << "</li>";
  html << "</ul></div></section>";
}

// Goes through the log twice: the number of errors decides whether the details element starts open
// and stands in its summary, both of which are written before the first line.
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

// Row number -> shown in the table.
std::vector<bool> shownRowNumbers(const NotesPage& page, const std::vector<std::size_t>& shown) {
  // Sized by the last level's row number plus one, so that the number itself is a valid index: a
  // last row of 12 gives entries 0 to 12. This needs the last level to have the highest row
  // number, as a higher one earlier would be written past the end.
  std::vector<bool> rowShown(page.levels.empty() ? 0 : page.levels.back().row + 1, false);
  for (const std::size_t index : shown) rowShown[page.levels[index].row] = true;
  return rowShown;
}

}  // namespace

std::string comparisonSummary(const PageComparison& comparison) {
  const std::size_t gone = comparison.gone.size();
  // The three counts are added to test for none at all. As soon as one is not zero all three are
  // printed, zeros included: "0 added, 2 gone, 0 changed since ...".
  if (comparison.added + gone + comparison.changed == 0) return "no change since " + comparison.since;
  return std::to_string(comparison.added) + " added, " + std::to_string(gone) + " gone, " +
         std::to_string(comparison.changed) + " changed since " + comparison.since;
}

// Counts the rows of each symbol and puts the most frequent first, which is the one titleOf shows
// when the page holds this list. Levels with the symbols B, B, A, C, C give B 2, C 2, A 1.
std::vector<PageSymbol> symbolsOf(const std::vector<PageLevel>& levels) {
  std::map<std::string, std::size_t> counts;
  // Rows of one symbol follow each other: the search runs once per change.
  std::size_t* rows = nullptr;
  // Points into levels, which does not change during the loop, and so spares a copy of the symbol
  // for each row.
  const std::string* last = nullptr;
  for (const PageLevel& level : levels) {
    // The pointer to the count stays valid while other symbols are added, because a std::map does
    // not move its elements; a vector or a flat map would break this. A new symbol starts at 0,
    // and one that returns later finds its old count again.
    if (last == nullptr || level.symbol != *last) rows = &counts[level.symbol];
    last = &level.symbol;
    ++*rows;
  }
  std::vector<PageSymbol> symbols;
  // In this loop rows is the count from the map and hides the pointer of the same name above.
  for (const auto& [symbol, rows] : counts) symbols.push_back(PageSymbol{symbol, rows});
  // The map delivers the symbols in sorted order and the stable sort keeps that order among equal
  // counts, so the same levels always give the same list.
  std::stable_sort(symbols.begin(), symbols.end(),
                   [](const PageSymbol& a, const PageSymbol& b) { return a.rows > b.rows; });
  return symbols;
}

std::string htmlPage(const NotesPage& page) {
  // Chosen before anything is written, because the findings need to know which rows they can link
  // to and the table further down must show exactly those.
  const std::vector<std::size_t> shown = tableRows(page);
  std::ostringstream html;
  // A title element holds plain text only, so the title is cut with shortened; writeCell would put
  // a span into it.
  html << "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
       << htmlEscaped(page.heading + " " + shortened(titleOf(page), kCellCharacters))
       << "</title><meta name=\"viewport\" content=\"width=device-width\">"
       // Nothing from elsewhere, and no scripts at all.
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'\">"
       << "<meta name=\"color-scheme\" content=\"light dark\">"
       << "<style>" << kStyle << "</style></head><body><main>";
  writeHeader(html, page);
  writeFindings(html, page, shownRowNumbers(page, shown));
  if (page.comparison) writeComparison(html, *page.comparison);
  writeLadder(html, page);
  writeTable(html, page, shown);
  writeWarnings(html, page.warnings);
  // Asks whether there is a log, not whether it has lines: an empty log still gets its section,
  // with "0 lines, 0 error lines".
  if (page.log) writeLog(html, *page.log);
  html << "</main></body></html>\n";
  // A string stream that cannot grow fails quietly, and the page would be cut.
  if (!html) throw std::bad_alloc();
  return html.str();
}
