#pragma once
// The 1000-byte record into which the host copies one user drawing. The module
// provides it and reads only the named fields; the rest is set up for the host.

#include <cstddef>
#include <cstdint>

#include "host/host_string.h"

enum DrawingType : std::int32_t {
  kLineDrawing = 3,
  kRectangleDrawing = 26,
  kRayDrawing = 40,
};

struct DrawingRequest {
  std::uint8_t reserved0[32];
  float firstPrice;            // a line's or ray's price; one edge of a rectangle
  float secondPrice;           // the other edge of a rectangle
  std::int32_t reserved40;
  std::int32_t lineColor;      // 0x00BBGGRR
  std::uint8_t reserved48[160];
  HostString drawingText;      // written by the host at each lookup; the module releases
                               // the buffer with the record
  std::uint8_t reserved284[24];
  HostString secondText;       // written by the host; the module releases it with the
                               // record, before drawingText
  std::uint8_t reserved384[16];
  std::int32_t rectangleColor; // 0x00BBGGRR
  std::uint8_t reserved404[596];
};
static_assert(sizeof(DrawingRequest) == 1000);
static_assert(offsetof(DrawingRequest, firstPrice) == 32);
static_assert(offsetof(DrawingRequest, secondPrice) == 36);
static_assert(offsetof(DrawingRequest, lineColor) == 44);
static_assert(offsetof(DrawingRequest, drawingText) == 208);
static_assert(offsetof(DrawingRequest, secondText) == 308);
static_assert(offsetof(DrawingRequest, rectangleColor) == 400);
