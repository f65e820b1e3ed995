// The cost of an export beside its limit: the same rows, already formatted,
// written with one write call each into a file in the same folder.
//
//   eq_bench [--sizes 1000,10000,...] [--runs R] [--dir FOLDER]
//   eq_bench --smoke            one small export; fails only when its rows are wrong
//   eq_bench --callgrind N      one export and one limit pass, for bench/callgrind.sh

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/heap_peak.h"
#include "bench/workload.h"
#include "hostsim/host.h"
#include "hostsim/study_module.h"
#include "platform/file.h"

#if defined(EQ_LINKED_MODULE)
#include "module/exports.h"
#endif

namespace {

constexpr char kExportFile[] = "bench-export.csv";
constexpr char kLimitFile[] = "bench-limit.csv";

struct Options {
  std::vector<std::int32_t> sizes{1000, 10000, 100000, 1000000};
  int runs = 7;
  std::int32_t callgrindLevels = 0;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "eq-bench";
};

struct Measurement {
  std::int32_t levels = 0;
  double exportSeconds = 0;  // medians
  double limitSeconds = 0;
  std::size_t peakBytes = 0;  // process heap above the start of the export
  std::size_t textBytes = 0;  // of the texts the table holds at its fullest
};

hostsim::StudyModule loadModule() {
#if defined(EQ_LINKED_MODULE)
  return hostsim::StudyModule::linkedIn(scdll_DLLName, scdll_DLLVersion, scsf_ExportQuenlor);
#else
  return hostsim::StudyModule::load(EQ_MODULE_FILE);
#endif
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Named, not inlined, so that callgrind can count each on its own.
__attribute__((noinline)) void measuredExport(hostsim::Host& host) { host.pickMenuEntry(); }

__attribute__((noinline)) bool measuredLimit(const bench::ExportedRows& exported) {
  const platform::FileHandle file = platform::createFile(kLimitFile);
  if (file == platform::kInvalidFile) return false;
  bool ok = platform::writeFile(file, exported.header.data(),
                                static_cast<std::uint32_t>(exported.header.size()));
  for (const std::string& row : exported.rows) {
    ok = platform::writeFile(file, row.data(), static_cast<std::uint32_t>(row.size())) && ok;
  }
  platform::closeFile(file);
  return ok;
}

void requireCleanExport(const hostsim::Host& host) {
  if (host.errorLineCount() != 0) throw std::runtime_error("the export logged an error line");
}

// A host with the workload, after one export that brings the host's own
// record vectors to their size; the rows it wrote, checked against the shape.
bench::ExportedRows prepare(hostsim::Host& host, const bench::WorkloadShape& shape) {
  bench::setUpExport(host, shape, kExportFile);
  host.clearRecords();
  host.pickMenuEntry();
  requireCleanExport(host);
  bench::ExportedRows exported = bench::readExportedRows(kExportFile);
  const std::string problem = bench::checkRows(exported, shape);
  if (!problem.empty()) throw std::runtime_error("unexpected rows: " + problem);
  return exported;
}

Measurement measure(const hostsim::StudyModule& module, std::int32_t levels, int runs) {
  const bench::WorkloadShape shape = bench::shapeFor(levels);
  hostsim::Host host(module);
  const bench::ExportedRows exported = prepare(host, shape);

  Measurement m;
  m.levels = shape.levels;
  m.textBytes = bench::tableTextBytes(exported);
  std::vector<double> exportTimes;
  std::vector<double> limitTimes;
  for (int run = 0; run < runs; ++run) {
    host.clearRecords();
    benchHeapStartWindow();
    auto start = std::chrono::steady_clock::now();
    measuredExport(host);
    exportTimes.push_back(secondsSince(start));
    m.peakBytes = std::max(m.peakBytes, benchHeapPeakInWindow());
    requireCleanExport(host);

    start = std::chrono::steady_clock::now();
    if (!measuredLimit(exported)) throw std::runtime_error("the limit's writes failed");
    limitTimes.push_back(secondsSince(start));
  }
  m.exportSeconds = median(exportTimes);
  m.limitSeconds = median(limitTimes);
  std::filesystem::remove(kExportFile);
  std::filesystem::remove(kLimitFile);
  return m;
}

void printHeading(const Options& options) {
  std::printf("workload: blocks of 10 levels on %d charts (1 rectangle: 2 edges + %d fills, "
              "5 lines, 2 rays merging), 12 updateLevels calls per block\n",
              bench::kChartCount, bench::kFillsPerBlock);
  std::printf("export and limit: median of %d runs each, files in %s\n", options.runs,
              options.dir.string().c_str());
  std::printf("peak: %s\n\n",
              benchHeapCounted() != 0
                  ? "process-heap bytes live above the export's start (usable size of every "
                    "block, transients included)"
                  : "not measured in this build");
  std::printf("%10s %11s %9s %10s %7s %7s %10s %10s\n", "levels", "export ms", "ns/level",
              "limit ms", "ratio", "growth", "peak B/lv", "-texts B/lv");
}

void printRow(const Measurement& m, const Measurement* previous) {
  char growth[16] = "-";
  if (previous != nullptr) std::snprintf(growth, sizeof growth, "%.2f", m.exportSeconds / previous->exportSeconds);
  char peak[16] = "-";
  char beyond[16] = "-";
  if (benchHeapCounted() != 0) {
    std::snprintf(peak, sizeof peak, "%.0f", static_cast<double>(m.peakBytes) / m.levels);
    std::snprintf(beyond, sizeof beyond, "%.0f",
                  (static_cast<double>(m.peakBytes) - static_cast<double>(m.textBytes)) / m.levels);
  }
  std::printf("%10d %11.2f %9.0f %10.2f %7.2f %7s %10s %10s\n", m.levels, m.exportSeconds * 1e3,
              m.exportSeconds * 1e9 / m.levels, m.limitSeconds * 1e3,
              m.exportSeconds / m.limitSeconds, growth, peak, beyond);
  std::fflush(stdout);
}

int runTable(const hostsim::StudyModule& module, const Options& options) {
  printHeading(options);
  std::vector<Measurement> table;
  for (std::int32_t levels : options.sizes) {
    table.push_back(measure(module, levels, options.runs));
    printRow(table.back(), table.size() > 1 ? &table[table.size() - 2] : nullptr);
  }
  return 0;
}

// One export and one limit pass after the warm-up export; callgrind counts
// measuredExport and measuredLimit.
int runForCallgrind(const hostsim::StudyModule& module, std::int32_t levels) {
  const bench::WorkloadShape shape = bench::shapeFor(levels);
  hostsim::Host host(module);
  const bench::ExportedRows exported = prepare(host, shape);
  host.clearRecords();
  measuredExport(host);
  requireCleanExport(host);
  if (!measuredLimit(exported)) throw std::runtime_error("the limit's writes failed");
  std::printf("levels %d\n", shape.levels);
  return 0;
}

std::vector<std::int32_t> parseSizes(const char* text) {
  std::vector<std::int32_t> sizes;
  for (const char* at = text; *at != '\0';) {
    char* end = nullptr;
    const long n = std::strtol(at, &end, 10);
    if (end == at || n < bench::kLevelsPerBlock) throw std::invalid_argument(text);
    sizes.push_back(static_cast<std::int32_t>(n));
    at = *end == ',' ? end + 1 : end;
  }
  return sizes;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--smoke") {
      options.sizes = {1000};
      options.runs = 1;
    } else if (arg == "--sizes" && hasValue) {
      options.sizes = parseSizes(argv[++i]);
    } else if (arg == "--runs" && hasValue) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--dir" && hasValue) {
      options.dir = argv[++i];
    } else if (arg == "--callgrind" && hasValue) {
      options.callgrindLevels = parseSizes(argv[++i]).at(0);
    } else {
      throw std::invalid_argument(arg);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = parseOptions(argc, argv);
    const hostsim::StudyModule module = loadModule();
    std::filesystem::create_directories(options.dir);
    std::filesystem::current_path(options.dir);
    if (options.callgrindLevels > 0) return runForCallgrind(module, options.callgrindLevels);
    benchHeapStartCounting();
    return runTable(module, options);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "eq_bench: bad argument %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "eq_bench: %s\n", e.what());
    return 1;
  }
}
