#include "hostsim/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace hostsim {

namespace {

const char kDescription[] =
    "Runs one export of the study as the charting program would, from a scenario file\n"
    "(docs/scenario-format.md), in the folder that plays the program's data folder.";

const char kFooter[] =
    "Progress goes to standard output; warnings, the study's error lines and problems of\n"
    "the command to standard error.\n"
    "\n"
    "Exit status:\n"
    "  0  the export ran to its end and the study logged no error line\n"
    "  1  the study logged an error line, or no export ran\n"
    "  2  a bad command line, an invalid scenario, or a module that does not load";

void addRunOptions(CLI::App& app, Options& options) {
  app.add_option("--module", options.module,
                 "The study module (default: ExportQuenlor.dll, or\n"
                 "ExportQuenlor.so, next to this program)")
      ->type_name("PATH");
  app.add_option("--out", options.outDir,
                 "The charting program's data folder, where the notes file\n"
                 "lands (default: the current folder; made when missing)")
      ->type_name("DIR");
  app.add_option("--json", options.json,
                 "Also write a summary as JSON: the file, its rows, the\n"
                 "error and warning lines, the exit status (- for standard\n"
                 "output, which then holds it alone)")
      ->type_name("FILE");
  app.add_option("--report", options.report,
                 "Also write one HTML page: the levels on a price ladder,\n"
                 "the rows, the log")
      ->type_name("FILE.html");
  app.add_flag("-q,--quiet", options.quiet, "Only warnings, errors and the summary");
}

void addCommands(CLI::App& app, Options& options) {
  app.add_flag("--version", options.version,
               "The version of hostsim, and the module's name and\n"
               "interface version");
  app.add_flag("--list-inputs", options.listInputs, "The same as the command inputs");
  app.add_option("scenario", options.scenario, "The scenario file, or - for standard input")
      ->type_name("SCENARIO.json");
  CLI::App* inputs = app.add_subcommand(
      "inputs",
      "The study's inputs as the charting program shows them:\n"
      "index, name, type, default (with --json, as data; a\n"
      "scenario gives the chart's symbol)");
  inputs->fallthrough();
  inputs->final_callback([&options] { options.listInputs = true; });
}

}  // namespace

Options parseCommandLine(const std::vector<std::string>& args, std::ostream& out) {
  Options options;
  CLI::App app(kDescription, "hostsim");
  app.footer(kFooter);
  // "/x" is a path, as under Wine, not an option.
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(22);
  addRunOptions(app, options);
  addCommands(app, options);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    options.help = true;
    return options;
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  if (options.scenario.empty() && !options.version && !options.listInputs) {
    throw UsageError("no scenario file given");
  }
  return options;
}

}  // namespace hostsim
