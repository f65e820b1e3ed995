/*
 * Turns the argument list into an Options value or a UsageError, leaving the splitting to CLI11.
 * The constructor of CommandLine registers options that write into its own members; parse fills
 * them and refuses leftovers, and options() then applies the rules on repeats, missing values and
 * combinations. The order matters: options() has something to read only after parse returned true,
 * which parseCommandLine takes care of with a fresh object per call.
 */
#include "hostsim/command_line.h"

#include <CLI/CLI.hpp>

#include "hostsim/nearest_name.h"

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
    "  2  a bad command line, an invalid scenario, or a module that does not load\n"
    "\n"
    "Examples:\n"
    "  hostsim --out run --report run/page.html examples/es-session-levels.json\n"
    "  hostsim inputs --json examples/es-session-levels.json";

// The values of an option, one per use ("" for a use without one): CLI11's
// own checks word their refusals in its terms ("At Most 1 required but
// received 2").
struct ValueOption {
  std::vector<std::string> given;
  CLI::Option* option = nullptr;
  // The placeholder from the help text, used again in messages such as "--out needs a DIR".
  const char* type = "";
};

// A lone "-" is not an option, since it stands for standard input or output.
bool looksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Only a flag's value can fail to convert: "Could not convert: --version = x".
std::string flagValueRefusal(const std::string& text) {
  // In "Could not convert: --version = x" the match is at 17, the name starts at 19 and the next
  // space is at 28, so nine characters are cut out: "--version takes no value". A text without the
  // mark is passed on unchanged.
  const std::size_t start = text.find(": -");
  if (start == std::string::npos) return text;
  const std::size_t end = text.find(' ', start + 2);
  return text.substr(start + 2, end - start - 2) + " takes no value";
}

class CommandLine {
 public:
  CommandLine() : app_(kDescription, "hostsim") {
    app_.footer(kFooter);
    // "/x" is a path, as under Wine, not an option.
    app_.allow_windows_style_options(false);
    // Keeps unknown arguments instead of failing on them, so that refuseExtras can word the
    // refusal and suggest a name.
    app_.allow_extras();
    app_.get_formatter()->column_width(22);
    addRunOptions();
    addCommands();
  }
  // CLI11 holds references to the members, and the callback of the command inputs holds this
  // pointer; a copy would still write into the first object.
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Throws UsageError; false once the help text went to `out`.
  bool parse(const std::vector<std::string>& args, std::ostream& out) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp and ConversionError are both kinds of ParseError, so the general handler has to
    // come last.
    try {
      app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      out << app_.help();
      return false;
    } catch (const CLI::ConversionError& e) {
      throw UsageError(flagValueRefusal(e.what()));
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    refuseExtras();
    return true;
  }

  Options options() const {
    // Starts from the members that CLI11 wrote directly: the flags and the scenario. The options
    // with values are added from their lists below.
    Options options = flags_;
    options.module = valueOf(module_);
    options.outDir = valueOf(outDir_).value_or(".");
    // A --json without a file writes to standard output.
    options.json = json_.given.size() == 1 && json_.given[0].empty() ? "-" : valueOf(json_);
    options.report = valueOf(report_);
    // Both on one stream would run into each other, and neither could be read back.
    if (options.json == std::string("-") && options.report == std::string("-")) {
      throw UsageError("--json and --report both ask for standard output: give one of them a file");
    }
    if (options.scenario.empty() && !options.version && !options.listInputs) {
      throw UsageError("no scenario file given");
    }
    return options;
  }

 private:
  void addValue(ValueOption& value, const char* name, const char* help, const char* type) {
    value.type = type;
    value.option = app_.add_option(name, value.given, help);
    value.option->expected(0, 1)->allow_extra_args(false)->type_name(type);
    // Keeps each use in the list, so that valueOf sees a repeat and can name it; a bare use passes
    // CLI11 as well, because --json allows it.
    value.option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }

  void addRunOptions() {
    addValue(module_, "--module",
             "The study module (default: ExportQuenlor.dll, or\n"
             "ExportQuenlor.so, next to this program)",
             "PATH");
    addValue(outDir_, "--out",
             "The charting program's data folder, where the notes file\n"
             "lands (default: the current folder; made when missing)",
             "DIR");
    addValue(json_, "--json",
             "Also write a summary as JSON: the file, its rows, the\n"
             "error and warning lines, the exit status (- or no FILE\n"
             "for standard output, which then holds it alone)",
             "[FILE]");
    addValue(report_, "--report",
             "Also write one HTML page: the levels on a price ladder,\n"
             "the rows, the log (- for standard output)",
             "FILE.html");
    app_.add_flag("-q,--quiet", flags_.quiet, "Only warnings, errors and the summary");
  }

  void addCommands() {
    app_.add_flag("--version", flags_.version,
                  "The version of hostsim, and the module's name and\n"
                  "interface version");
    app_.add_flag("--list-inputs", flags_.listInputs, "The same as the command inputs");
    app_.add_option("scenario", flags_.scenario, "The scenario file, or - for standard input")
        ->type_name("SCENARIO.json");
    CLI::App* inputs = app_.add_subcommand(
        "inputs",
        "The study's inputs as the charting program shows them:\n"
        "index, name, type, default (with --json, as data on\n"
        "standard output; a scenario gives the chart's symbol)");
    // Options and the scenario after the word inputs are handed to the main app, where they are
    // registered, so they work on either side of it.
    inputs->fallthrough();
    inputs->allow_extras();
    inputs->final_callback([this] { flags_.listInputs = true; });
  }

  static std::optional<std::string> valueOf(const ValueOption& value) {
    const std::string name = value.option->get_name();
    // An empty list means that the option was not used. That differs from a list holding one empty
    // string, which is a use without a value and is refused here; options() handles that case for
    // --json before calling this.
    if (value.given.empty()) return std::nullopt;
    if (value.given.size() > 1) throw UsageError(name + " given twice");
    if (value.given[0].empty()) throw UsageError(name + " needs a " + value.type);
    return value.given[0];
  }

  void refuseExtras() const {
    const std::vector<std::string> extras = app_.remaining();
    if (extras.empty()) return;
    // One problem at a time: just the first leftover is reported.
    const std::string& extra = extras.front();
    if (!looksLikeOption(extra)) {
      throw UsageError(extra + ": a second scenario file (one export is run at a time)");
    }
    // Cut at the equals sign, so "--ouput=run" is looked up as "--ouput"; without one the whole
    // argument is the name.
    const std::string name = extra.substr(0, extra.find('='));
    std::vector<std::string> known;
    for (const CLI::Option* option : app_.get_options()) {
      // Leaves out the positional scenario, which would be a senseless suggestion for a mistyped
      // option.
      if (option->nonpositional()) known.push_back(option->get_name());
    }
    throw UsageError("unknown option " + name + didYouMean(name, known));
  }

  CLI::App app_;
  Options flags_;
  ValueOption module_, outDir_, json_, report_;
};

}  // namespace

Options parseCommandLine(const std::vector<std::string>& args, std::ostream& out) {
  CommandLine line;
  if (!line.parse(args, out)) {
    // Fresh options, so nothing else given beside --help has an effect.
    Options options;
    options.help = true;
    return options;
  }
  return line.options();
}

}  // namespace hostsim
