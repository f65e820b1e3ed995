#pragma once
// The host's record for one study instance, passed by pointer on every call and
// owned by the host. The module keeps no pointer into it beyond the call.

#include <cstddef>
#include <cstdint>

#include "host/host_operations.h"
#include "host/host_string.h"
#include "host/input_array.h"

struct StudyInterface {
  std::uint8_t reserved0[16];
  // The four settings of the defaults call: the module only writes them
  // (0, 1, 0, 1), never reads them; what they mean is the host's.
  std::int32_t firstZeroedOnDefaults;   // 0 on the defaults call
  std::int32_t firstSetOnDefaults;      // 1 on the defaults call
  std::uint8_t reserved24[12];
  std::int32_t studyChartNumber;   // the host's: the chart the study is on
  std::uint8_t reserved40[44];
  LogMessageFn logMessage;         // the host's operations, valid during the call
  std::uint8_t reserved88[12];
  std::int32_t isFinalCall;        // the host's: non-zero on the last call to this instance
  std::uint8_t reserved104[56];
  std::int32_t isDefaultsCall;     // the host's: non-zero when the study declares itself
  std::uint8_t reserved164[72];
  std::int32_t* persistentInts;    // the host's block, kept between calls; the module
                                   // writes [0], the menu entry
  std::uint8_t reserved240[8];
  HostString studyName;            // assigned by the module; the host frees the buffer
  std::uint8_t reserved324[436];
  InputArray inputs;               // the host's; its records live until the next call
  std::uint8_t reserved1016[12];
  const char* chartSymbol;         // the host's, valid during the call; null reads as ""
  std::uint8_t reserved1032[168];
  HostString descriptionText;      // assigned by the module; the host frees the buffer
  std::uint8_t reserved1276[36];
  std::int32_t secondZeroedOnDefaults;  // 0 on the defaults call
  std::uint8_t reserved1316[4];
  std::int32_t currentBarIndex;    // the host's: the bar it processes on this call
  std::uint8_t reserved1324[160];
  FindChartDrawingFn findChartDrawing;
  std::uint8_t reserved1488[884];
  float tickSize;                  // the host's: the chart's price step
  std::uint8_t reserved2376[52];
  std::int32_t valueFormat;        // the host's; passed on to formatPrice
  FormatPriceFn formatPrice;
  std::uint8_t reserved2436[636];
  FetchStudySubgraphFn fetchStudySubgraph;
  std::uint8_t reserved3076[1468];
  AddShortcutMenuEntryFn addShortcutMenuEntry;
  RemoveShortcutMenuEntryFn removeShortcutMenuEntry;
  std::int32_t pickedMenuEntryId;  // the host's: the entry the user picked; 0 when none
  std::uint8_t reserved4556[408];
  std::int32_t secondSetOnDefaults;     // 1 on the defaults call
  std::uint8_t reserved4968[156];
  std::uint8_t setAtBarZero;           // the module writes 1 on every non-defaults call at
                                       // bar 0, never reads it; its meaning is the host's
  std::uint8_t reserved5125[3];
};
static_assert(sizeof(StudyInterface) == 5128);
static_assert(offsetof(StudyInterface, firstZeroedOnDefaults) == 16);
static_assert(offsetof(StudyInterface, firstSetOnDefaults) == 20);
static_assert(offsetof(StudyInterface, studyChartNumber) == 36);
static_assert(offsetof(StudyInterface, logMessage) == 84);
static_assert(offsetof(StudyInterface, isFinalCall) == 100);
static_assert(offsetof(StudyInterface, isDefaultsCall) == 160);
static_assert(offsetof(StudyInterface, persistentInts) == 236);
static_assert(offsetof(StudyInterface, studyName) == 248);
static_assert(offsetof(StudyInterface, inputs) == 760);
static_assert(offsetof(StudyInterface, chartSymbol) == 1028);
static_assert(offsetof(StudyInterface, descriptionText) == 1200);
static_assert(offsetof(StudyInterface, secondZeroedOnDefaults) == 1312);
static_assert(offsetof(StudyInterface, currentBarIndex) == 1320);
static_assert(offsetof(StudyInterface, findChartDrawing) == 1484);
static_assert(offsetof(StudyInterface, tickSize) == 2372);
static_assert(offsetof(StudyInterface, valueFormat) == 2428);
static_assert(offsetof(StudyInterface, formatPrice) == 2432);
static_assert(offsetof(StudyInterface, fetchStudySubgraph) == 3072);
static_assert(offsetof(StudyInterface, addShortcutMenuEntry) == 4544);
static_assert(offsetof(StudyInterface, removeShortcutMenuEntry) == 4548);
static_assert(offsetof(StudyInterface, pickedMenuEntryId) == 4552);
static_assert(offsetof(StudyInterface, secondSetOnDefaults) == 4964);
static_assert(offsetof(StudyInterface, setAtBarZero) == 5124);
