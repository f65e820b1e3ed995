/*
 * Replays three hand-written host conversations through ExportModel and compares the file it
 * states with rows typed out by hand. The small builders at the top each make one event; each case
 * strings them together in the order the model is expected to ask, next to the rows that must come
 * out. Every case gets a fresh host with the same inputs, so a case's expected texts and colours
 * depend on setInputs as much as on its events. Changing an input value, the slot count or the
 * order of lookups means changing the planted events or rows too.
 */
#include "model_sanity.h"

#include <string>
#include <vector>

#include "counted_host.h"
#include "export_model.h"
#include "linked_module.h"

namespace {

using Event = HostWatch::Event;
using Events = std::vector<Event>;

const char kHeader[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";

Event fetch(std::int32_t size) {
  Event e;
  e.kind = Event::Kind::kFetch;
  e.size = size;
  return e;
}

Event price(const char* text, double value) {
  Event e;
  e.kind = Event::Kind::kPrice;
  e.text = text;
  e.price = value;
  return e;
}

Event lookup(std::int32_t type, std::int32_t index) {
  Event e;
  e.kind = Event::Kind::kLookup;
  e.chart = 1;
  e.type = type;
  e.index = index;
  return e;
}

Event drawing(std::int32_t type, std::int32_t index, float first, float second,
              std::int32_t color, const char* text) {
  Event e = lookup(type, index);
  e.found = true;
  e.firstPrice = first;
  e.secondPrice = second;
  // One colour goes into both fields, so the same builder serves lines and rectangles.
  e.lineColor = color;
  e.rectangleColor = color;
  e.text = text;
  return e;
}

// The fetches of the slots after the first `levels`, which each had one value.
void fetchTheOtherSlots(Events& events, std::size_t levels) {
  // Every one of the 29 slots is fetched, even an empty one: with two filled, 27 fetches of size 0
  // follow, and none of them has a price event.
  for (std::size_t slot = levels; slot < 29; ++slot) events.push_back(fetch(0));
}

std::string row(const char* level, const char* note, const char* color) {
  return std::string("\"ES\",\"") + level + "\",\"" + note + "\",\"#ffffff\",\"#" + color +
         "\",\"left\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

struct PlantedCase {
  const char* name;
  Events events;
  std::string rows;
};

// Slot 1 Alpha and slot 2 Beta at one price: one row, the first slot's colour.
PlantedCase twoSlotsMerge() {
  Events e = {fetch(1), price("100.00", 100.0), fetch(1), price("100.00", 100.0)};
  fetchTheOtherSlots(e, 2);
  // Each drawing type is asked from index 0 upwards until a lookup finds nothing, so three misses
  // mean no drawings at all.
  e.insert(e.end(), {lookup(3, 0), lookup(40, 0), lookup(26, 0)});
  return {"two slots at one price", e, row("100.00", "Alpha/Beta", "ff0000")};
}

// A slot and a line at one price: the line's note joins, the slot's colour stays.
PlantedCase slotAndLine() {
  Events e = {fetch(1), price("2265.50", 2265.5)};
  fetchTheOtherSlots(e, 1);
  e.insert(e.end(), {drawing(3, 0, 2265.5f, 0, 0x00123456, "POC"), price("2265.50", 2265.5),
                     lookup(3, 1), lookup(40, 0), lookup(26, 0)});
  return {"a slot and a line at one price", e, row("2265.50", "Alpha/POC", "ff0000")};
}

// A fill under a line and two rectangles: the fill keeps off the line's level
// and an edge's, and gives way to the second rectangle's low edge.
PlantedCase fill() {
  Events e;
  fetchTheOtherSlots(e, 0);
  // The first rectangle spans 100.00 to 101.00: its edges are priced first, upper before lower,
  // then the steps of 0.25 between them. 100.50 is priced too, though the line already holds it.
  // The second rectangle gives its prices in the opposite order, yet its upper edge still comes
  // first.
  e.insert(e.end(), {drawing(3, 0, 100.5f, 0, 0x111111, "Line"), price("100.50", 100.5),
                     lookup(3, 1), lookup(40, 0),
                     drawing(26, 0, 100.0f, 101.0f, 0x222222, "SP"), price("101.00", 101.0),
                     price("100.00", 100.0), price("100.25", 100.25), price("100.50", 100.5),
                     price("100.75", 100.75),
                     drawing(26, 1, 101.25f, 100.75f, 0x333333, "R2"), price("101.25", 101.25),
                     price("100.75", 100.75), price("101.00", 101.0), lookup(26, 2)});
  // 100.75 stands before 101.25 because the first rectangle's fill made that row; R2 DOWN then
  // replaces its note and colour but not its place.
  return {"a fill", e,
          row("100.50", "Line", "111111") + row("101.00", "SP UP", "222222") +
              row("100.00", "SP DOWN", "222222") + row("100.25", "*", "222222") +
              row("100.75", "R2 DOWN", "333333") + row("101.25", "R2 UP", "333333")};
}

void setInputs(hostsim::Host& host) {
  host.setString(0, "ES");
  host.setColor(2, 0x00FFFFFF);
  host.setCustomList(3, 0, "left");
  host.setString(4, "1");
  host.setString(5, " UP");
  host.setString(6, " DOWN");
  host.setString(7, "*");
  for (std::int32_t yes : {8, 9, 10}) host.setYesNo(yes, true);
  host.setString(11, "/");
  host.setString(12, "Alpha");
  // Red sits in the low byte, so 0x000000FF is written as ff0000 in the rows.
  host.setColor(13, 0x000000FF);
  host.setString(15, "Beta");
  host.setColor(16, 0x0000FF00);
}

}  // namespace

void checkModelOnPlantedStates() {
  for (const PlantedCase& c : {twoSlotsMerge(), slotAndLine(), fill()}) {
    hostsim::Host host(countedModule());
    setInputs(host);
    const ExportModel model(host, c.events);
    if (!model.walkProblem().empty()) fail(std::string("the model on ") + c.name + ": " + model.walkProblem());
    // Compared byte for byte, so row order, quoting and line ends count as well.
    if (model.file() != kHeader + c.rows) {
      fail(std::string("the model on ") + c.name + " writes:\n" + model.file());
    }
  }
}
