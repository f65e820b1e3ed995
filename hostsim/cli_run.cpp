#include "hostsim/cli_run.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "hostsim/host.h"
#include "hostsim/scenario.h"
#include "hostsim/scenario_setup.h"
#include "hostsim/study_module.h"

namespace hostsim {

namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "usage: hostsim [--module PATH] [--out DIR] SCENARIO.json\n"
    "Runs one export of the study as the host would, from a scenario file.\n"
    "  --module PATH  the study module (default: ExportQuenlor.dll, or ExportQuenlor.so,\n"
    "                 next to this program)\n"
    "  --out DIR      the host's data folder, where the notes file lands (default: the\n"
    "                 current folder; made when missing)\n";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string scenario;
  std::optional<std::string> module;
  std::string outDir = ".";
  bool help = false;
};

Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--module" || arg == "--out";
    if (takesValue && i + 1 == args.size()) throw UsageError(arg + " needs a value");
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--module") {
      options.module = args[++i];
    } else if (arg == "--out") {
      options.outDir = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else if (!options.scenario.empty()) {
      throw UsageError("one scenario file only, got " + options.scenario + " and " + arg);
    } else {
      options.scenario = arg;
    }
  }
  if (options.scenario.empty() && !options.help) throw UsageError("no scenario file given");
  return options;
}

std::string modulePath(const std::optional<std::string>& given) {
  if (given) {
    // Loaded before the run moves into the output folder; Windows wants backslashes.
    return fs::absolute(*given).make_preferred().string();
  }
#if defined(_WIN32)
  // LoadLibraryA looks in the program's own folder first.
  return "ExportQuenlor.dll";
#else
  return (fs::read_symlink("/proc/self/exe").parent_path() / "ExportQuenlor.so").string();
#endif
}

// The run happens in the host's data folder; the caller's folder comes back after.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }

 private:
  fs::path previous_;
};

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// What the module's log says about the run.
struct RunReport {
  std::size_t errorLines = 0;
  bool exportEnded = false;
  std::optional<std::string> fileName;  // the file the module created
  std::size_t rows = 0;                 // one per writeLine line
  std::size_t mergedLevels = 0;         // level texts that more than one updateLevels call reached
};

RunReport reportOf(const std::vector<LogLine>& log) {
  const std::string created = "File created in Data directory : ";
  const std::string update = "updateLevels level[";
  RunReport report;
  std::map<std::string, std::size_t> updatesPerLevel;
  for (const LogLine& line : log) {
    if (line.flag != 0) ++report.errorLines;
    if (line.text == "export:out") report.exportEnded = true;
    if (startsWith(line.text, created)) report.fileName = line.text.substr(created.size());
    if (startsWith(line.text, "writeLine level[")) ++report.rows;
    if (startsWith(line.text, update)) {
      const std::size_t end = line.text.find("] color[", update.size());
      ++updatesPerLevel[line.text.substr(update.size(), end - update.size())];
    }
  }
  for (const auto& level : updatesPerLevel) {
    if (level.second > 1) ++report.mergedLevels;
  }
  return report;
}

// What became of the file of an export that did not end: the study writes
// beside it and replaces it only with a finished file.
std::string unfinishedFile(const RunReport& report) {
  if (!report.fileName) return "no file written";
  return *report.fileName + " was not replaced";
}

int printSummary(const RunReport& report, std::ostream& out) {
  if (!report.exportEnded || !report.fileName) {
    out << "summary: export failed: "
        << (report.errorLines > 0 ? counted(report.errorLines, "error line") : "no export ran")
        << "; " << unfinishedFile(report) << '\n';
    return kExportFailed;
  }
  std::error_code noSize;
  const std::uintmax_t bytes = fs::file_size(*report.fileName, noSize);
  out << "summary: wrote " << *report.fileName << " (" << (noSize ? 0 : bytes)
      << " bytes): " << counted(report.rows, "row") << ", " << report.mergedLevels
      << (report.mergedLevels == 1 ? " level" : " levels") << " merged";
  if (report.errorLines > 0) out << "; " << counted(report.errorLines, "error line") << " above";
  out << '\n';
  return report.errorLines > 0 ? kExportFailed : kExportRan;
}

void printLogLine(std::ostream& out, const LogLine& line) {
  out << (line.flag != 0 ? "[ERROR] " : "[log]   ") << line.text << std::endl;
}

void printMenuAdds(const Host& host, std::ostream& out) {
  for (const MenuCall& add : host.menuAdds()) {
    out << "hostsim: menu entry \"" << add.caption << "\" added on chart " << add.chartNumber
        << " with id " << add.entryId << '\n';
  }
}

int runScenario(const Options& options, std::ostream& out) {
  const Scenario scenario = loadScenario(options.scenario);
  const StudyModule module = StudyModule::load(modulePath(options.module));
  const WorkingFolder folder(options.outDir);

  Host host(module);
  host.setLogListener([&out](const LogLine& line) { printLogLine(out, line); });
  out << "hostsim: module \"" << module.name() << "\", interface " << module.version() << '\n';
  setUpChart(host, scenario);
  out << "hostsim: defaults call\n";
  host.defaultsCall();
  showDeclaredChoices(host);
  out << "hostsim: call at bar 0\n";
  host.barCall(0);
  printMenuAdds(host, out);
  try {
    applyInputChanges(host, scenario);
  } catch (const ScenarioError& e) {
    throw ScenarioError(options.scenario + ": " + e.what());
  }
  out << "hostsim: " << counted(scenario.inputs.size(), "input change") << '\n';
  host.study().currentBarIndex = scenario.chart.currentBarIndex;
  out << "hostsim: pick of the menu entry at bar " << scenario.chart.currentBarIndex << '\n';
  host.pickMenuEntry();
  out << "hostsim: final call\n";
  host.finalCall();
  return printSummary(reportOf(host.log()), out);
}

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Options options = parseOptions(args);
    if (options.help) {
      out << kUsage;
      return kExportRan;
    }
    return runScenario(options, out);
  } catch (const UsageError& e) {
    err << "hostsim: " << e.what() << '\n' << kUsage;
  } catch (const ScenarioError& e) {
    err << "hostsim: invalid scenario: " << e.what() << "\nhostsim: no export was run\n";
  } catch (const std::exception& e) {
    err << "hostsim: " << e.what() << '\n';
  }
  return kCommandError;
}

}  // namespace hostsim
