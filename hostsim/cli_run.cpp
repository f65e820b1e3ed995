#include "hostsim/cli_run.h"

#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "hostsim/host.h"
#include "hostsim/html_report.h"
#include "hostsim/input_listing.h"
#include "hostsim/json_summary.h"
#include "hostsim/run_files.h"
#include "hostsim/run_report.h"
#include "hostsim/scenario.h"
#include "hostsim/scenario_setup.h"
#include "hostsim/scenario_warnings.h"
#include "hostsim/study_module.h"
#include "notes_page/console_text.h"
#include "tools_platform/library.h"
#include "tools_platform/output_file.h"
#include "tools_platform/text_code_page.h"

namespace hostsim {

namespace {

namespace fs = std::filesystem;

// An output or the data folder that cannot be used; no export was run.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Windows hands the command line over in the ANSI code page; inside, paths
// and texts are UTF-8, as the messages and the JSON are.
std::vector<std::string> argumentsInUtf8(const std::vector<std::string>& args) {
  std::vector<std::string> utf8;
  for (const std::string& arg : args) utf8.push_back(platform::fromAnsiCodePage(arg));
  return utf8;
}

// hostsim's temporary files beside its outputs: "~eqh0.tmp" and up.
const char kTemporaryStem[] = "~eqh";

// Before the export: the output's temporary file is made beside it and
// removed again, so that what lies at the name is not cut or followed.
void checkWritable(const char* option, const std::string& target, const RunFiles& files) {
  if (target == "-") return;
  const platform::OutputResult result =
      platform::checkOutputFile(systemPath(target).c_str(), kTemporaryStem, files.kept());
  if (result.outcome == platform::OutputOutcome::kWritten) return;
  throw OutputError(std::string(option) + " " + target + ": cannot be written: " +
                    platform::outputFailureText(result, kTemporaryStem));
}

// Each missing folder of the path in turn, so that the system names the reason.
void makeDataFolder(const std::string& outDir) {
  const fs::path folder = fs::u8path(outDir);
  // Empty for a relative path, which then grows from the current folder: "run/a" makes "run" and
  // then "run/a".
  fs::path made = folder.root_path();
  for (const fs::path& part : folder.relative_path()) {
    made /= part;
    // A trailing slash gives an empty part, and "." and ".." name no new folder. They stay in the
    // path being built but nothing is made for them.
    if (part.empty() || part == "." || part == "..") continue;
    const std::string utf8 = made.u8string();
    // Where the path has no form in the ANSI code page, its UTF-8 bytes are passed on instead.
    const std::string systemPath = platform::toAnsiCodePage(utf8).value_or(utf8);
    std::string reason;
    if (!platform::makeFolder(systemPath.c_str(), &reason)) {
      throw OutputError("--out " + outDir + ": cannot be made a folder: " +
                        platform::fromAnsiCodePage(reason));
    }
  }
}

std::string modulePath(const std::optional<std::string>& given) {
  if (given) {
    // Loaded before the run moves into the output folder; Windows wants backslashes.
    return fs::absolute(fs::u8path(*given)).make_preferred().u8string();
  }
#if defined(_WIN32)
  // LoadLibraryA looks in the program's own folder first.
  return "ExportQuenlor.dll";
#else
  // The link leads to the running program, so the default module is found whatever the current
  // folder is.
  return (fs::read_symlink("/proc/self/exe").parent_path() / "ExportQuenlor.so").string();
#endif
}

// The run happens in the host's data folder; the caller's folder comes back after.
class WorkingFolder {
 public:
  // The old folder is noted before the change. When entering fails, the constructor throws with
  // the current folder unchanged, and the destructor, which does not run then, is not needed.
  explicit WorkingFolder(const std::string& outDir) : previous_(fs::current_path()) {
    std::error_code error;
    fs::current_path(fs::u8path(outDir), error);
    if (error) throw OutputError("--out " + outDir + ": cannot be entered: " + error.message());
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder() {
    // The error goes into a variable because a throw from a destructor, perhaps during another
    // exception, would end the program.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }

 private:
  fs::path previous_;
};

// Where each kind of line goes: progress may be silenced, problems never.
class Console {
 public:
  // --quiet silences the progress but keeps the summary; an output on standard output silences
  // both, so that nothing mixes with the JSON or the page.
  Console(const Options& options, std::ostream& out, std::ostream& err)
      : out_(out), err_(err), silent_(nullptr),
        progress_(options.quiet || outputOnOut(options) ? silent_ : out),
        summary_(outputOnOut(options) ? silent_ : out) {}

  // The JSON or the page on standard output, which then holds it alone.
  static bool outputOnOut(const Options& options) {
    return options.json == std::string("-") || options.report == std::string("-");
  }

  // The real stream, even when progress and summary are silenced; for the outputs themselves.
  std::ostream& out() { return out_; }
  std::ostream& progress() { return progress_; }
  std::ostream& summary() { return summary_; }
  void logLine(const LogLine& line) {
    if (line.flag != 0) {
      // Pushes out earlier progress first, so that the lines keep their order when both streams
      // end in the same terminal.
      progress_.flush();
      err_ << "[ERROR] " << consoleText(line.text) << std::endl;
    } else {
      progress_ << "[log]   " << consoleText(line.text) << std::endl;
    }
  }
  void warning(const std::string& text) {
    progress_.flush();
    err_ << "warning: " << consoleText(text) << std::endl;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
  std::ostream silent_;  // no buffer: writes go nowhere
  std::ostream& progress_;
  std::ostream& summary_;
};

// To a file, whole or not at all, or to standard output for "-".
void writeOutput(const std::string& target, const std::string& text, const RunFiles& files,
                 Console& console) {
  if (target == "-") {
    console.out() << text << std::flush;
    return;
  }
  const platform::OutputResult result =
      platform::writeOutputFile(systemPath(target).c_str(), text, kTemporaryStem, files.kept());
  if (result.outcome != platform::OutputOutcome::kWritten) {
    throw std::runtime_error(target + ": cannot be written: " +
                             platform::outputFailureText(result, kTemporaryStem));
  }
}

// Prints whatever the host has recorded so far, so entries added during the defaults call appear
// as well as those of bar 0.
void printMenuAdds(const Host& host, std::ostream& out) {
  for (const MenuCall& add : host.menuAdds()) {
    out << "hostsim: menu entry \"" << consoleText(add.caption) << "\" added on chart "
        << add.chartNumber << " with id " << add.entryId << '\n';
  }
}

void applyScenarioInputs(Host& host, const Scenario& scenario, const Options& options) {
  try {
    applyInputChanges(host, scenario);
  } catch (const ScenarioError& e) {
    // Thrown again with the same type and the scenario's name in front, so the callers still treat
    // it as an invalid scenario.
    throw ScenarioError(options.scenario + ": " + e.what());
  }
}

const char kFileNameInput[] = "Export File Name (Data directory)";

// The host's calls up to the pick and the final call; returns the warnings.
std::vector<std::string> runCalls(Host& host, const Scenario& scenario, const Options& options,
                                  const RunFiles& files, Console& console) {
  std::ostream& progress = console.progress();
  setUpChart(host, scenario);
  progress << "hostsim: defaults call\n";
  host.defaultsCall();
  showDeclaredChoices(host);
  progress << "hostsim: call at bar 0\n";
  host.barCall(0);
  printMenuAdds(host, progress);
  applyScenarioInputs(host, scenario, options);
  progress << "hostsim: " << counted(scenario.inputs.size(), "input change") << '\n';
  const std::vector<std::string> warnings = inputWarnings(host);
  for (const std::string& warning : warnings) console.warning(warning);
  files.checkNotesFile(inputText(host, kFileNameInput).value_or(""));
  host.study().currentBarIndex = scenario.chart.currentBarIndex;
  progress << "hostsim: pick of the menu entry at bar " << scenario.chart.currentBarIndex << '\n';
  host.pickMenuEntry();
  progress << "hostsim: final call\n";
  host.finalCall();
  return warnings;
}

const char kFillTextInput[] = "Single Print Text Fill";

// The run, in the data folder. The log is read as it arrives, and only what
// the outputs need of it is kept.
RunReport exportReport(const Options& options, const Scenario& scenario,
                       const StudyModule& module, const RunFiles& files, Console& console) {
  const WorkingFolder folder(options.outDir);
  Host host(module);
  host.keepLogLines(false);
  RunReport report;
  host.setLogListener([&console, &report](const LogLine& line) {
    const LogLine utf8{platform::fromAnsiCodePage(line.text), line.flag};
    console.logLine(utf8);
    report.readLine(utf8);
  });
  console.progress() << "hostsim: module \"" << consoleText(module.name()) << "\", interface "
                     << module.version() << '\n';
  report.warnings = runCalls(host, scenario, options, files, console);
  report.moduleName = platform::fromAnsiCodePage(module.name());
  report.moduleVersion = module.version();
  report.scenario = options.scenario;
  report.dataFolder = options.outDir;
  report.tickSize = scenario.chart.tickSize;
  report.fillText = inputText(host, kFillTextInput).value_or("");
  const std::size_t inputWarningCount = report.warnings.size();
  completeReport(report);
  for (std::size_t i = inputWarningCount; i < report.warnings.size(); ++i) {
    console.warning(report.warnings[i]);
  }
  return report;
}

int runExport(const Options& options, std::istream& in, const RunFiles& files, Console& console) {
  if (options.report) checkWritable("--report", *options.report, files);
  const Scenario scenario = readScenario(options.scenario, in);
  const StudyModule module = StudyModule::load(modulePath(options.module));
  makeDataFolder(options.outDir);
  const RunReport report = exportReport(options, scenario, module, files, console);
  console.summary() << consoleText(summaryLine(report)) << '\n';
  if (options.json) writeOutput(*options.json, summaryJson(report), files, console);
  if (options.report) writeOutput(*options.report, htmlReport(report), files, console);
  return report.status;
}

int listInputs(const Options& options, std::istream& in, const RunFiles& files,
               Console& console) {
  const Scenario scenario = options.scenario.empty() ? Scenario{} : readScenario(options.scenario, in);
  const StudyModule module = StudyModule::load(modulePath(options.module));
  Host host(module);
  setUpChart(host, scenario);
  host.defaultsCall();
  showDeclaredChoices(host);
  if (options.json != std::string("-")) printInputs(host, console.out());
  if (options.json) writeOutput(*options.json, inputsJson(host), files, console);
  return kExportRan;
}

int printVersion(const Options& options, std::ostream& out) {
  // Flushed before the module is loaded, so the program's own version is shown even when loading
  // fails.
  out << "hostsim " << EQ_PROJECT_VERSION << '\n' << std::flush;
  const StudyModule module = StudyModule::load(modulePath(options.module));
  out << "module: \"" << consoleText(module.name()) << "\", interface " << module.version()
      << '\n';
  return kExportRan;
}

// As standard error and the JSON name it, without the program's name.
std::string problemOf(const std::exception& e) {
  const bool scenario = dynamic_cast<const ScenarioError*>(&e) != nullptr;
  return (scenario ? "invalid scenario: " : "") + std::string(e.what());
}

// A ScenarioError may also come from applyScenarioInputs, after the defaults and bar calls but
// still before the pick. writeOutput throws a plain runtime_error, so an output that fails after
// the export does not count as a stop before it.
bool stoppedBeforeTheExport(const std::exception& e) {
  return dynamic_cast<const ScenarioError*>(&e) != nullptr ||
         dynamic_cast<const ModuleError*>(&e) != nullptr ||
         dynamic_cast<const OutputError*>(&e) != nullptr;
}

int runOptions(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  const Options options = parseCommandLine(args, out);
  if (options.help) return kExportRan;
  if (options.version) return printVersion(options, out);
  Console console(options, out, err);
  // An output that would take the place of an input or of another output is
  // a usage error: nothing is written, not even the JSON.
  const RunFiles files(options, modulePath(options.module));
  // Checked next: a run that stops before its export says so in it.
  if (options.json) checkWritable("--json", *options.json, files);
  try {
    return options.listInputs ? listInputs(options, in, files, console)
                              : runExport(options, in, files, console);
  } catch (const std::exception& e) {
    if (options.json && stoppedBeforeTheExport(e)) {
      const RunFailure failure{kCommandError, options.scenario, options.outDir, problemOf(e)};
      writeOutput(*options.json, failureJson(failure), files, console);
    }
    throw;
  }
}

}  // namespace

int runCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) noexcept {
  try {
    // Two levels, because the inner handlers write to a stream and build strings, which can throw
    // as well; since the function is noexcept, that would otherwise end the program. UsageError
    // and bad_alloc derive from std::exception, so their handlers stand before the general one.
    try {
      return runOptions(argumentsInUtf8(args), in, out, err);
    } catch (const UsageError& e) {
      err << "hostsim: " << consoleText(e.what()) << "\nRun hostsim --help for the options.\n";
    } catch (const std::bad_alloc&) {
      // A fixed text, because consoleText and problemOf would have to allocate again.
      err << "hostsim: out of memory\n";
    } catch (const std::exception& e) {
      err << "hostsim: " << consoleText(problemOf(e)) << '\n';
      if (stoppedBeforeTheExport(e)) err << "hostsim: no export was run\n";
    }
  } catch (...) {
    // Even the message could not be written: the status alone tells.
  }
  return kCommandError;
}

}  // namespace hostsim
