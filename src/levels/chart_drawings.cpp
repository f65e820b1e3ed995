#include "levels/chart_drawings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "host/log_line.h"
#include "log_texts/log_texts.h"
#include "text/owned_text.h"

namespace {

// A run of equal 32-bit words in the record's set-up.
struct WordRun {
  std::uint16_t offset;
  std::uint16_t count;
  std::uint32_t value;
};

constexpr std::uint32_t kMinus1 = 0xFFFFFFFFu;
constexpr std::uint32_t kNoColor = 0xFF000000u;
constexpr std::uint32_t kSmallestNormalFloat = 0x00800000u;
constexpr std::uint32_t kLowestFloat = 0xFF7FFFFFu;

// Words at 188, 412 and 996 are left as they are; 208 and 308 are the strings.
constexpr WordRun kDrawingRequestSetUp[] = {
    {0, 1, 1000},
    {4, 1, 0},
    {8, 1, 11},
    {12, 4, kMinus1},
    {28, 1, 0},
    {32, 1, kSmallestNormalFloat},
    {36, 1, kSmallestNormalFloat},
    {40, 1, kMinus1},
    {44, 1, kNoColor},
    {48, 1, 0},
    {52, 1, kMinus1},
    {56, 1, 0},
    {60, 32, kLowestFloat},
    {192, 4, 0},
    {284, 1, 0},
    {288, 1, kMinus1},  // two 16-bit words of -1
    {292, 1, 3},
    {296, 1, static_cast<std::uint32_t>(kStudyInterfaceVersion)},
    {300, 1, kMinus1},
    {304, 1, kNoColor},
    {384, 3, kMinus1},
    {396, 1, 0},
    {400, 1, kNoColor},
    {404, 1, 0},
    {408, 1, kMinus1},
    {416, 2, 0},
    {424, 1, kSmallestNormalFloat},
    {428, 3, kMinus1},
    {440, 32, kNoColor},
    {568, 80, kMinus1},
    {888, 1, kLowestFloat},
    {892, 10, kMinus1},
    {932, 1, 0},
    {936, 8, kMinus1},
    {968, 1, 0},
    {972, 2, kMinus1},
    {980, 1, kNoColor},
    {984, 3, kMinus1},
};

// No single print spans this many ticks. Past it a fill stops: a tick far
// below the chart's prices, or a rectangle of absurd height, would otherwise
// add millions of levels and hold the host up for minutes.
constexpr std::int32_t kMaxFillTicks = 10000;

constexpr LinePattern kLineDrawnLine = linePattern(kLineDrawnText);
constexpr LinePattern kRayDrawnLine = linePattern(kRayDrawnText);
constexpr LinePattern kFoundRectLine = linePattern(kFoundRectText);
constexpr LinePattern kFillStoppedLine = linePattern(kFillStoppedText);
constexpr LinePattern kChartLine = linePattern(kChartText);

// low + k ticks in IEEE double. The volatile stores round away the x87
// build's extended precision, so both builds agree on every bit.
double ticksAbove(float low, std::int32_t k, float tick) {
  volatile double steps = static_cast<double>(k) * static_cast<double>(tick);
  volatile double sum = static_cast<double>(low) + steps;
  return sum;
}

// The 32-bit price k ticks above low, or nothing once it reaches high. Each
// price comes from k, not from the previous one, so rounding never adds up.
std::optional<float> fillPrice(float low, float high, float tick, std::int32_t k) {
  const double sum = ticksAbove(low, k, tick);
  if (!(sum < static_cast<double>(high))) return std::nullopt;
  // Only an infinite high lets the sum grow this far.
  if (sum > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  volatile float price = static_cast<float>(sum);
  if (!(price < high)) return std::nullopt;
  return price;
}

class ChartHarvest {
 public:
  ChartHarvest(const DrawingHost& host, std::int32_t chartNumber, const LevelSink& sink,
               const SourceSettings& settings)
      : host_(host), chart_(chartNumber), sink_(sink), settings_(settings) {
    setUpDrawingRequest(request_);
  }
  ChartHarvest(const ChartHarvest&) = delete;
  ChartHarvest& operator=(const ChartHarvest&) = delete;
  ~ChartHarvest() { releaseDrawingRequest(request_); }

  void run() {
    if (settings_.importLine) {
      walk(kLineDrawing, [this] { addLine<kLineDrawnLine>(); });
      walk(kRayDrawing, [this] { addLine<kRayDrawnLine>(); });
    }
    if (settings_.importSinglePrint) {
      walk(kRectangleDrawing, [this] { addRectangle(); });
    }
  }

 private:
  // Until the first index the host does not know.
  template <typename Step>
  void walk(DrawingType type, Step step) {
    for (std::int32_t index = 0;; ++index) {
      if (!host_.drawings.find(chart_, type, request_, index)) return;
      step();
      if (index == std::numeric_limits<std::int32_t>::max()) return;
    }
  }

  template <const LinePattern& P>
  void addLine() {
    const std::string_view text = drawingText();
    logLine<P>(sink_.log, kProgressLine, static_cast<double>(request_.firstPrice),
               sink_.colorTexts.of(request_.lineColor), text);
    updateLevels(sink_, request_.firstPrice, text, request_.lineColor);
  }

  void addRectangle() {
    const float first = request_.firstPrice;
    const float second = request_.secondPrice;
    const std::int32_t color = request_.rectangleColor;
    // The record is the module's: only the next lookup changes its text.
    const std::string_view text = drawingText();
    logLine<kFoundRectLine>(sink_.log, kProgressLine, static_cast<double>(first),
                            static_cast<double>(second), sink_.colorTexts.of(color), text);
    // Not comparable (NaN) keeps the record's order.
    const float high = first > second ? first : second;
    const float low = first > second ? second : first;

    updateLevels(sink_, high, JoinedText(text, settings_.highSuffix.view()).view(), color);
    updateLevels(sink_, low, JoinedText(text, settings_.lowSuffix.view()).view(), color);
    if (settings_.fillSinglePrint) fill(low, high, color);
  }

  std::string_view drawingText() const { return textOf(request_.drawingText); }

  // Every tick strictly between the edges, each 32-bit price once: a tick
  // finer than the 32-bit step at that height repeats a price, which is skipped.
  void fill(float low, float high, std::int32_t color) {
    const float tick = host_.tickSize;
    if (!(tick > 0.0f) || !std::isfinite(low)) return;
    float previous = low;
    for (std::int32_t k = 1;; ++k) {
      const std::optional<float> price = fillPrice(low, high, tick, k);
      if (!price) return;
      if (k > kMaxFillTicks) {
        logLine<kFillStoppedLine>(sink_.log, kErrorLine, kMaxFillTicks);
        return;
      }
      if (*price == previous) continue;
      previous = *price;
      updateLevels(sink_, previous, settings_.fillText.view(), color);
    }
  }

  const DrawingHost& host_;
  const std::int32_t chart_;
  const LevelSink& sink_;
  const SourceSettings& settings_;
  DrawingRequest request_;
};

}  // namespace

void setUpDrawingRequest(DrawingRequest& request) {
  auto* bytes = reinterpret_cast<unsigned char*>(&request);
  for (const WordRun& run : kDrawingRequestSetUp) {
    for (std::uint16_t i = 0; i < run.count; ++i) {
      std::memcpy(bytes + run.offset + 4 * i, &run.value, sizeof run.value);
    }
  }
  constructHostString(request.drawingText);
  constructHostString(request.secondText);
}

void releaseDrawingRequest(DrawingRequest& request) {
  releaseHostString(request.secondText);
  releaseHostString(request.drawingText);
}

void collectChartDrawings(const DrawingHost& host, std::int32_t chartNumber,
                          const LevelSink& sink, const SourceSettings& settings) {
  logLine<kChartLine>(sink.log, kProgressLine, chartNumber);
  ChartHarvest harvest(host, chartNumber, sink, settings);
  harvest.run();
}
