#include "viewer/view_command.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "notes_page/console_text.h"
#include "notes_page/html_page.h"
#include "notes_page/page_text.h"
#include "notes_reader/notes_reader.h"
#include "platform/file.h"
#include "tools_platform/output_file.h"
#include "tools_platform/system_error.h"
#include "tools_platform/text_code_page.h"
#include "viewer/comparison.h"
#include "viewer/import_checks.h"
#include "viewer/viewer_page.h"

namespace viewer {

namespace {

namespace fs = std::filesystem;

const char kProgram[] = "ExportQuenlorView";

const char kDescription[] =
    "Writes one HTML page of a notes file as the study wrote it: its levels on a price\n"
    "ladder, every row, and what would keep its notes from being imported.";

const char kFooter[] =
    "The page goes beside the file, with .html in place of .csv, unless --out names it;\n"
    "its path is printed last. Import problems, differences from the study's file and\n"
    "one line on hard-to-read notes go to standard error, each kind once with its rows.\n"
    "\n"
    "Exit status:\n"
    "  0  no import problem (differences and hard-to-read notes allowed)\n"
    "  1  the page was written and lists import problems\n"
    "  2  a bad command line, a file that cannot be read or is no notes file, a\n"
    "     page that cannot be written or could not be opened in the browser\n"
    "\n"
    "Examples:\n"
    "  ExportQuenlorView ESM5-ExportQuenlor.csv\n"
    "  ExportQuenlorView --tick 0.25 --out levels.html --open ESM5-ExportQuenlor.csv\n"
    "  ExportQuenlorView --since ESM5-yesterday.csv ESM5-ExportQuenlor.csv";

// A notes file holds a few hundred rows; anything far larger is something else.
constexpr std::uintmax_t kLargestNotesFile = 64u << 20;

struct Options {
  std::string file;
  std::optional<std::string> since;  // the older notes file, to compare with
  std::vector<std::string> files;    // as given: the notes file, or two dropped
  std::optional<std::string> out;
  // Kept as text, so that tickOf can check the whole of it and quote it when it is refused.
  std::optional<std::string> tick;
  bool open = false;
  bool quiet = false;
  bool version = false;
  bool help = false;
};

// The command line is refused; the text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is not viewed; the text names it and says why.
class ViewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// CLI11's own wording, where it shows through, in ours.
std::string usageText(const CLI::ParseError& e) {
  const std::string what = e.what();
  const std::size_t colon = what.find(':');
  // A text of the form "--tick: ... received ..." becomes "--tick given twice". Without the colon
  // or that word, CLI11's text goes out unchanged at the end.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && colon != std::string::npos &&
      what.find("received") != std::string::npos) {
    return what.substr(0, colon) + " given twice";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && colon != std::string::npos) {
    // Skips the colon and the blank after it. The min is needed because substr throws when its
    // start lies beyond the end of the text.
    const std::string extra = what.substr(std::min(what.size(), colon + 2));
    if (extra.rfind('-', 0) == 0) return "unknown option " + consoleText(extra);
    return "one notes file at a time, not also " + consoleText(extra);
  }
  return what;
}

Options parseCommandLine(const std::vector<std::string>& args, std::ostream& out) {
  Options options;
  CLI::App app(kDescription, kProgram);
  app.footer(kFooter);
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(20);
  app.add_option("--tick", options.tick,
                 "The tick size: gaps in ticks, prices off the tick grid\n"
                 "marked, one-tick runs of a note drawn as fill bands")
      ->type_name("T");
  app.add_option("--out", options.out, "Where the page goes (default: beside the file)")
      ->type_name("PAGE.html");
  app.add_flag("--open", options.open, "Open the page in the default browser");
  app.add_flag("-q,--quiet", options.quiet, "Only import problems and the page's path");
  app.add_flag("--version", options.version, "The viewer's version");
  app.add_option("--since", options.since,
                 "The notes file imported before: the page also shows the\n"
                 "levels added, gone and changed since, by price")
      ->type_name("OLD.csv");
  app.add_option("file", options.files, "The notes file")->type_name("NOTES.csv")->expected(0, 2);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    options.help = true;
  } catch (const CLI::ParseError& e) {
    throw UsageError(usageText(e));
  }
  if (!options.files.empty()) options.file = options.files.front();
  if (options.file.empty() && !options.help && !options.version) {
    throw UsageError("no notes file given; drop one onto the program, or name it");
  }
  return options;
}

std::optional<float> tickOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  char* end = nullptr;
  const float tick = std::strtof(text->c_str(), &end);
  // strtof stops at the first character it cannot use, so "0.25x" leaves end on the x and is
  // refused. "nan", "inf" and an overflowing "1e99" fail isfinite, and "0" and "-0.25" fail the
  // last test.
  if (text->empty() || *end != '\0' || !std::isfinite(tick) || !(tick > 0)) {
    throw UsageError("--tick takes a positive number such as 0.25, not \"" + consoleText(*text) + "\"");
  }
  return tick;
}

// u8path expects UTF-8, while on Windows the arguments come in the ANSI code page.
fs::path pathOf(const std::string& argument) {
  return fs::u8path(platform::fromAnsiCodePage(argument));
}

std::string shown(const fs::path& path) { return consoleText(path.u8string()); }

const char kNoReason[] = "the system gave no reason";

std::string reasonOf(int error) { return error != 0 ? std::strerror(error) : kNoReason; }


std::string readNotesFile(const fs::path& path) {
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) throw ViewError(shown(path) + ": is a folder, not a notes file");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ViewError(shown(path) + ": cannot be read: " + reasonOf(errno));
  std::string bytes;
  const std::uintmax_t size = fs::file_size(path, ignored);
  if (size <= kLargestNotesFile) bytes.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kLargestNotesFile) {
      throw ViewError(shown(path) + ": not a notes file: it is larger than 64 MiB");
    }
  }
  if (in.bad()) throw ViewError(shown(path) + ": cannot be read: " + reasonOf(errno));
  return bytes;
}

// `suffix` in lower case.
bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  // A name that is nothing but the suffix does not count: ".csv" gets the page ".csv.html", not
  // ".html".
  if (name.size() <= suffix.size()) return false;
  std::string end = name.substr(name.size() - suffix.size());
  // tolower is undefined for negative values, which bytes from 0x80 up would be where char is
  // signed.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == suffix;
}

// "ESM5.csv" -> "ESM5.html"; any other name gets ".html" added.
std::string pageNameFor(const std::string& notesFile) {
  const std::string csv = ".csv";
  if (endsWithIgnoringCase(notesFile, csv)) {
    return notesFile.substr(0, notesFile.size() - csv.size()) + ".html";
  }
  return notesFile + ".html";
}

// The desktop opens a file by its extension: a page named x.bat would be run,
// with the notes' texts in it, rather than shown.
void checkOpenable(const std::string& page) {
  if (endsWithIgnoringCase(page, ".html") || endsWithIgnoringCase(page, ".htm")) return;
  throw UsageError("--open opens only a page whose name ends in .html or .htm, not " +
                   consoleText(page));
}

// "~eqv0.tmp" in the page's folder: short, so that the page's own last part
// may take all the characters the system allows, and never taken for a page
// by its extension.
const char kTemporaryStem[] = "~eqv";

// The data folder is shared with other programs: whatever lies at the page's
// name (a link to another file, say) is replaced, never written through, and
// a failed write leaves the old page. The notes file is never removed or
// replaced, whatever its name. `name` is `page` as the system's calls take it.
void writePage(const std::string& name, const fs::path& page,
               const std::vector<platform::FileIdentity>& inputs, const std::string& html) {
  const platform::KeptFiles kept{inputs.data(), inputs.size()};
  const platform::OutputResult result =
      platform::writeOutputFile(name.c_str(), html, kTemporaryStem, kept);
  if (result.outcome == platform::OutputOutcome::kWritten) return;
  if (result.outcome == platform::OutputOutcome::kKept) {
    throw ViewError("the page " + shown(page) + " would replace the notes file");
  }
  const fs::path folder = page.has_parent_path() ? page.parent_path() : fs::path(".");
  throw ViewError("cannot write the page " + shown(page.filename()) + " into the folder " +
                  shown(folder) + ": " +
                  consoleText(platform::outputFailureText(result, kTemporaryStem)));
}

// The file that was read, so that nothing written can take its place.
platform::FileIdentity identityOf(const std::string& name, const fs::path& path) {
  platform::FileIdentity identity{};
  if (!platform::fileIdentity(name.c_str(), identity)) {
    throw ViewError(shown(path) + ": cannot be read: " + kNoReason);
  }
  return identity;
}

// Why the bytes are no notes file, naming what their first line holds.
std::string refusalOf(const std::string& bytes, const NotesReading& reading) {
  if (bytes.empty()) return "it is empty";
  return "its first line, \"" + consoleText(shortened(reading.firstLine, 60)) +
         "\", is no header with the columns \"Symbol\" and \"Price Level\"";
}

// As the page words it, on one line.
std::string findingLine(const PageFinding& finding) {
  std::string line = finding.title;
  if (!finding.rows.empty()) line += " (" + rowsText(finding.rows) + ")";
  if (!finding.detail.empty()) line += ": " + finding.detail;
  line += ". " + finding.effect + " " + finding.remedy;
  return consoleText(line);
}

// Import problems, then differences; hard-to-read notes in one line.
void printFindings(const NotesPage& page, const Options& options, std::ostream& err) {
  for (const PageFinding& finding : page.findings) {
    if (finding.severity == FindingSeverity::kPlacement) err << "problem: " << findingLine(finding) << '\n';
  }
  if (options.quiet) return;
  for (const PageFinding& finding : page.findings) {
    if (finding.severity == FindingSeverity::kDifference) err << "difference: " << findingLine(finding) << '\n';
  }
  for (const PageFinding& finding : page.findings) {
    if (finding.severity != FindingSeverity::kReadability) continue;
    err << "hint: " << finding.rows.size() << (finding.rows.size() == 1 ? " note" : " notes")
        << " hard to read, low contrast (" << rowsText(finding.rows) << "): the page shows each ratio\n";
  }
}

// A notes file read and checked; refused, naming it, when it is none.
NotesPage pageOfFile(const fs::path& path, std::optional<float> tickSize, bool& decimalComma) {
  const std::string bytes = readNotesFile(path);
  NotesReading reading = readNotes(bytes);
  if (!reading.file) throw ViewError(shown(path) + ": not a notes file: " + refusalOf(bytes, reading));
  decimalComma = reading.file->separator == ';';
  return viewerPage(path.u8string(), bytes, std::move(*reading.file), tickSize);
}

// The notes files are inputs: neither may be the page.
void checkPageIsNoInput(const fs::path& page, const fs::path& notes,
                        const std::optional<fs::path>& older) {
  std::error_code ignored;
  if (fs::equivalent(page, notes, ignored)) {
    throw UsageError("--out names the notes file " + shown(notes) + "; the page must go elsewhere");
  }
  if (older && fs::equivalent(page, *older, ignored)) {
    throw UsageError("--out names the older notes file " + shown(*older) + "; the page must go elsewhere");
  }
}

// The page of `notes`, compared with the older file when there is one.
NotesPage pageOf(const Options& options, const fs::path& notes, std::optional<float> tickSize) {
  bool decimalComma = false;
  NotesPage page = pageOfFile(notes, tickSize, decimalComma);
  if (!options.since) return page;
  const fs::path olderPath = pathOf(*options.since);
  bool olderComma = false;
  NotesPage older = pageOfFile(olderPath, tickSize, olderComma);
  page.comparison = compareLevels({older.levels, olderComma}, {page.levels, decimalComma},
                                  olderPath.filename().u8string());
  for (const PageFinding& finding : older.findings) {
    if (finding.severity == FindingSeverity::kPlacement) {
      page.comparison->olderProblems.push_back(finding.title + " (" + rowsText(finding.rows) + ")");
    }
  }
  page.status += "; " + comparisonSummary(*page.comparison);
  return page;
}

int view(const Options& options, bool dropped, std::ostream& out, std::ostream& err,
         Desktop& desktop) {
  const std::optional<float> tickSize = tickOf(options.tick);
  const fs::path notes = pathOf(options.file);
  const std::string pageArgument = options.out.value_or(pageNameFor(options.file));
  const fs::path pagePath = pathOf(pageArgument);
  std::optional<fs::path> older;
  if (options.since) older = pathOf(*options.since);
  checkPageIsNoInput(pagePath, notes, older);
  const NotesPage page = pageOf(options, notes, tickSize);
  std::vector<platform::FileIdentity> inputs{identityOf(options.file, notes)};
  if (older) inputs.push_back(identityOf(*options.since, *older));
  const bool opening = options.open || dropped;
  if (opening) checkOpenable(pageArgument);
  writePage(pageArgument, pagePath, inputs, htmlPage(page));
  printFindings(page, options, err);
  if (!options.quiet) out << shown(notes) << ": " << page.status << '\n';
  out << shown(pagePath) << '\n' << std::flush;
  // Not shown is not viewed: a window of its own then waits, so that the
  // message can be read, and a script learns it.
  if (opening && !desktop.openPage(pageArgument)) {
    err << kProgram << ": the page could not be opened in the browser\n";
    return kNotViewed;
  }
  return placementProblemRows(page.findings) == 0 ? kFileImports : kImportProblems;
}

// Two files dropped onto the program: the older by its time stamp is the one
// imported before. Given on a command line, two files are refused.
Options droppedPair(Options options, bool dropped) {
  if (options.files.size() < 2) return options;
  if (!dropped || options.since) {
    throw UsageError("one notes file at a time, not also " + consoleText(options.files[1]) +
                     "; compare two with --since OLD.csv NEW.csv");
  }
  std::error_code ignored;
  const fs::file_time_type first = fs::last_write_time(pathOf(options.files[0]), ignored);
  const fs::file_time_type second = fs::last_write_time(pathOf(options.files[1]), ignored);
  const bool firstIsOlder = first <= second;
  options.since = options.files[firstIsOlder ? 0 : 1];
  options.file = options.files[firstIsOlder ? 1 : 0];
  return options;
}

int runOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               Desktop& desktop) {
  try {
    const Options options = parseCommandLine(args, out);
    if (options.help) return kFileImports;
    if (options.version) {
      out << kProgram << ' ' << EQ_PROJECT_VERSION << '\n';
      return kFileImports;
    }
    // Explorer starts the program with the files dropped onto it.
    const bool dropped = desktop.ownsConsole() && args.size() == options.files.size();
    return view(droppedPair(options, dropped), dropped, out, err, desktop);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.what() << "\nRun " << kProgram << " --help for the options.\n";
  } catch (const ViewError& e) {
    err << kProgram << ": " << e.what() << '\n';
  } catch (const std::bad_alloc&) {
    err << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    err << kProgram << ": " << consoleText(e.what()) << '\n';
  }
  return kNotViewed;
}

}  // namespace

int runViewer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              Desktop& desktop) noexcept {
  try {
    const int status = runOptions(args, out, err, desktop);
    // The window also stays open for kImportProblems, so the problems can be read; after
    // kFileImports it closes at once. Every return path of runOptions, failures included, ends
    // here.
    if (status != kFileImports && desktop.ownsConsole()) {
      // endl flushes, so the prompt is visible before the program blocks on input.
      err << "Press Enter to close this window." << std::endl;
      desktop.waitForEnter();
    }
    return status;
  } catch (...) {
    // Even the message could not be written: the status alone tells.
  }
  return kNotViewed;
}

}  // namespace viewer
