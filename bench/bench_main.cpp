// The cost of an export beside its limit: the same rows, already formatted,
// written with one write call each into a file in the same folder.
//
//   eq_bench [--sizes 1000,10000,...] [--rounds R] [--dir FOLDER] [--cheap-prices]
//   eq_bench --smoke            one small export; fails only when its rows are wrong
//   eq_bench --callgrind N      one export and one limit pass, for bench/callgrind.sh

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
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

struct Options {
  std::vector<std::int32_t> sizes{1000, 10000, 100000, 1000000};
  int rounds = 7;
  // A sample of a small size is the mean of back-to-back runs that export
  // this many levels in all, so that it lasts long enough to time.
  std::int64_t levelsPerSample = 200000;
  std::int32_t callgrindLevels = 0;
  bool cheapPrices = false;  // the host formats prices with bench::cheapPriceText
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "eq-bench";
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

// A new file each time and flushed before it is closed, as the export's is.
__attribute__((noinline)) bool measuredLimit(const char* fileName,
                                             const bench::ExportedRows& exported) {
  platform::removeFile(fileName);
  const platform::FileHandle file = platform::createFile(fileName).handle;
  if (file == platform::kInvalidFile) return false;
  bool ok = platform::writeFile(file, exported.header.data(),
                                static_cast<std::uint32_t>(exported.header.size()));
  for (const std::string& row : exported.rows) {
    ok = platform::writeFile(file, row.data(), static_cast<std::uint32_t>(row.size())) && ok;
  }
  ok = platform::flushFile(file) && ok;
  return platform::closeFile(file) && ok;
}

void requireCleanExport(const hostsim::Host& host) {
  if (host.errorLineCount() != 0) throw std::runtime_error("the export logged an error line");
}

// One size: its host with the workload, the rows of a first export (which
// also brings the host's own record vectors to their size), and its samples.
class SizeBench {
 public:
  SizeBench(const hostsim::StudyModule& module, std::int32_t levels, int repeats,
            bool cheapPrices)
      : shape_(bench::shapeFor(levels)), host_(module), repeats_(repeats),
        exportFile_("bench-export-" + std::to_string(shape_.levels) + ".csv"),
        limitFile_("bench-limit-" + std::to_string(shape_.levels) + ".csv") {
    if (cheapPrices) host_.setPriceFormatter(bench::cheapPriceText);
    bench::setUpExport(host_, shape_, exportFile_.c_str());
    host_.clearRecords();
    host_.pickMenuEntry();
    requireCleanExport(host_);
    exported_ = bench::readExportedRows(exportFile_);
    const std::string problem = bench::checkRows(exported_, shape_);
    if (!problem.empty()) throw std::runtime_error("unexpected rows: " + problem);
  }
  SizeBench(const SizeBench&) = delete;
  SizeBench& operator=(const SizeBench&) = delete;
  ~SizeBench() {
    std::error_code ignored;
    std::filesystem::remove(exportFile_, ignored);
    std::filesystem::remove(limitFile_, ignored);
  }

  // Back-to-back exports, each followed by the limit; their mean times.
  void sample() {
    double exportSeconds = 0;
    double limitSeconds = 0;
    for (int i = 0; i < repeats_; ++i) {
      host_.clearRecords();
      benchHeapStartWindow();
      auto start = std::chrono::steady_clock::now();
      measuredExport(host_);
      exportSeconds += secondsSince(start);
      peakBytes_ = std::max(peakBytes_, benchHeapPeakInWindow());
      requireCleanExport(host_);

      start = std::chrono::steady_clock::now();
      if (!measuredLimit(limitFile_.c_str(), exported_)) {
        throw std::runtime_error("the limit's writes failed");
      }
      limitSeconds += secondsSince(start);
    }
    exportSamples_.push_back(exportSeconds / repeats_);
    limitSamples_.push_back(limitSeconds / repeats_);
  }

  std::int32_t levels() const { return shape_.levels; }
  int runs() const { return repeats_ * static_cast<int>(exportSamples_.size()); }
  double exportSeconds() const { return median(exportSamples_); }
  double limitSeconds() const { return median(limitSamples_); }
  // Process heap above the start of the export, at its highest.
  std::size_t peakBytes() const { return peakBytes_; }
  // Of the texts the table holds at its fullest.
  std::size_t textBytes() const { return bench::tableTextBytes(exported_); }

 private:
  const bench::WorkloadShape shape_;
  hostsim::Host host_;
  const int repeats_;
  const std::string exportFile_;
  const std::string limitFile_;
  bench::ExportedRows exported_;
  std::vector<double> exportSamples_;
  std::vector<double> limitSamples_;
  std::size_t peakBytes_ = 0;
};

int repeatsFor(const Options& options, std::int32_t levels) {
  return static_cast<int>(std::max<std::int64_t>(1, options.levelsPerSample / levels));
}

void printHeading(const Options& options) {
  std::printf("workload: blocks of 10 levels on %d charts (1 rectangle: 2 edges + %d fills, "
              "5 lines, 2 rays merging), 12 updateLevels calls per block\n",
              bench::kChartCount, bench::kFillsPerBlock);
  std::printf("times: median of %d rounds; each round takes one sample of every size, the mean "
              "of back-to-back runs (export, then limit) of at least %lld levels; files in %s\n",
              options.rounds, static_cast<long long>(options.levelsPerSample),
              options.dir.string().c_str());
  std::printf("prices: %s\n", options.cheapPrices ? "a cheap formatter (--cheap-prices)"
                                                  : "the simulated host's snprintf");
  std::printf("peak: %s\n\n",
              benchHeapCounted() != 0
                  ? "process-heap bytes live above the export's start (usable size of every "
                    "block, transients included)"
                  : "not measured in this build");
  std::printf("%10s %5s %11s %9s %10s %7s %7s %10s %10s\n", "levels", "runs", "export ms",
              "ns/level", "limit ms", "ratio", "growth", "peak B/lv", "-texts B/lv");
}

void printRow(const SizeBench& size, const SizeBench* previous) {
  const double exportSeconds = size.exportSeconds();
  char growth[16] = "-";
  if (previous != nullptr) {
    std::snprintf(growth, sizeof growth, "%.2f", exportSeconds / previous->exportSeconds());
  }
  char peak[16] = "-";
  char beyond[16] = "-";
  if (benchHeapCounted() != 0) {
    const double peakBytes = static_cast<double>(size.peakBytes());
    std::snprintf(peak, sizeof peak, "%.0f", peakBytes / size.levels());
    std::snprintf(beyond, sizeof beyond, "%.0f",
                  (peakBytes - static_cast<double>(size.textBytes())) / size.levels());
  }
  std::printf("%10d %5d %11.2f %9.0f %10.2f %7.2f %7s %10s %10s\n", size.levels(), size.runs(),
              exportSeconds * 1e3, exportSeconds * 1e9 / size.levels(),
              size.limitSeconds() * 1e3, exportSeconds / size.limitSeconds(), growth, peak,
              beyond);
}

// The rounds interleave the sizes, so that the machine's slower and faster
// spells fall on all of them alike and the growth factors compare like with like.
int runTable(const hostsim::StudyModule& module, const Options& options) {
  std::vector<std::unique_ptr<SizeBench>> sizes;
  for (std::int32_t levels : options.sizes) {
    sizes.push_back(std::make_unique<SizeBench>(module, levels, repeatsFor(options, levels),
                                                options.cheapPrices));
  }
  for (int round = 0; round < options.rounds; ++round) {
    for (auto& size : sizes) size->sample();
  }
  printHeading(options);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    printRow(*sizes[i], i > 0 ? sizes[i - 1].get() : nullptr);
  }
  return 0;
}

// One export and one limit pass after the first export; callgrind counts
// measuredExport and measuredLimit.
int runForCallgrind(const hostsim::StudyModule& module, std::int32_t levels, bool cheapPrices) {
  SizeBench size(module, levels, 1, cheapPrices);
  size.sample();
  std::printf("levels %d\n", size.levels());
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
      options.rounds = 1;
      options.levelsPerSample = 0;
    } else if (arg == "--sizes" && hasValue) {
      options.sizes = parseSizes(argv[++i]);
    } else if (arg == "--rounds" && hasValue) {
      options.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--dir" && hasValue) {
      options.dir = argv[++i];
    } else if (arg == "--cheap-prices") {
      options.cheapPrices = true;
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
    if (options.callgrindLevels > 0) {
      return runForCallgrind(module, options.callgrindLevels, options.cheapPrices);
    }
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
