#pragma once
// The second level source: lines, rays and single-print rectangles drawn on a chart.

#include <cstdint>

#include "host/drawing_request.h"
#include "host/host_seam.h"
#include "levels/level_sink.h"
#include "levels/source_settings.h"

// The record as the host expects it before the first lookup of a chart.
// Its two strings are constructed empty; release them with releaseDrawingRequest.
void setUpDrawingRequest(DrawingRequest& request);
void releaseDrawingRequest(DrawingRequest& request);

// What the drawings read of the host: the lookup, and the price step of the
// study's chart, read at each fill.
struct DrawingHost {
  DrawingLookup drawings;
  const float& tickSize;
};

// Harvests one chart: its lines, then rays, then rectangles, each walked from
// index 0 to the first index the host does not know. Throws std::bad_alloc.
void collectChartDrawings(const DrawingHost& host, std::int32_t chartNumber,
                          const LevelSink& sink, const SourceSettings& settings);
