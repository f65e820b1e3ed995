#pragma once
// The few parts of the host's record that the layers below the module use,
// each handed only what it calls. Each refers to the record's own fields and
// reads them at every use: the host may change its record during any of its
// operations. Made by the module from the record of the current call.

#include <cstdint>

#include "host/host_operations.h"
#include "host/host_string.h"

// The host's message log.
class LogSink {
 public:
  explicit LogSink(const LogMessageFn& logMessage) : logMessage_(logMessage) {}
  // flag 0 for progress, 1 for errors; the text need live only during the call.
  void write(const char* line, std::int32_t flag) const { logMessage_(line, flag); }

 private:
  const LogMessageFn& logMessage_;
};

// The chart's text for a price.
class PriceFormatter {
 public:
  PriceFormatter(const FormatPriceFn& formatPrice, const std::int32_t& valueFormat)
      : formatPrice_(formatPrice), valueFormat_(valueFormat) {}
  // The host constructs the text in `result`; its buffer passes to the caller.
  void format(HostString& result, double price) const {
    formatPrice_(&result, price, valueFormat_);
  }

 private:
  const FormatPriceFn& formatPrice_;
  const std::int32_t& valueFormat_;
};

// The user's drawings on the charts.
class DrawingLookup {
 public:
  explicit DrawingLookup(const FindChartDrawingFn& findChartDrawing)
      : findChartDrawing_(findChartDrawing) {}
  // Copies the drawing of that type and index into `request`; false when the
  // chart holds none there.
  bool find(std::int32_t chartNumber, std::int32_t drawingType, DrawingRequest& request,
            std::int32_t index) const {
    return findChartDrawing_(chartNumber, drawingType, &request, index) != 0;
  }

 private:
  const FindChartDrawingFn& findChartDrawing_;
};

// The values of a study's subgraph.
class SubgraphFetch {
 public:
  explicit SubgraphFetch(const FetchStudySubgraphFn& fetchStudySubgraph)
      : fetchStudySubgraph_(fetchStudySubgraph) {}
  // Leaves `values` describing the referenced subgraph; the values stay the host's.
  void fetch(const SubgraphReference& reference, StudyValueArray& values) const {
    fetchStudySubgraph_(&reference, &values);
  }

 private:
  const FetchStudySubgraphFn& fetchStudySubgraph_;
};
