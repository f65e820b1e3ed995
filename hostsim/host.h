#pragma once
// The simulated charting host: it owns one study instance's records, laid out
// byte for byte as the host lays them out, implements every host operation,
// and drives the study function through the host's calls.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/drawing_request.h"
#include "host/study_interface.h"
#include "host/subgraph_values.h"
#include "hostsim/study_module.h"

namespace hostsim {

struct LogLine {
  std::string text;
  std::int32_t flag;
  bool operator==(const LogLine& o) const { return text == o.text && flag == o.flag; }
};

// A user drawing. Lines and rays use firstPrice; rectangles both prices.
struct Drawing {
  float firstPrice = 0;
  float secondPrice = 0;
  std::int32_t color = 0;
  std::string text;
};

// The values of one study subgraph as the host hands them out.
struct Subgraph {
  std::vector<float> values;
  std::optional<std::int32_t> size;  // reported size; values.size() when unset
  bool withoutData = false;          // values stays null whatever the size
  bool onRequest = false;            // values appear only through requestCallback
  std::int32_t extraCount = 0;
};

struct MenuCall {
  std::int32_t chartNumber;
  std::string caption;  // empty for a removal
  std::int32_t entryId; // the result of an add, the argument of a removal
};

struct DrawingLookup {
  std::int32_t chartNumber;
  std::int32_t drawingType;
  std::int32_t index;
};

struct SubgraphFetch {
  SubgraphReference reference;
  StudyValueArray arrayBefore;  // as the module handed it over
};

// The host operations from inside which a host may call the study again.
enum class HostOperation {
  kLogMessage,
  kAddShortcutMenuEntry,
  kFetchStudySubgraph,
  kFindChartDrawing,
  kFormatPrice,
};

class Host;
// Runs at the start of each such operation, before the host does its part, as
// a host that calls the study again from there (a defaults call, an input
// change). The pick is not reported to those calls, and their operations do
// not run it again.
using Reentry = std::function<void(Host& host, HostOperation operation)>;

using PriceFormatter = std::function<std::string(double price, std::int32_t valueFormat)>;
// Sees each log line as the module logs it, during the call.
using LogListener = std::function<void(const LogLine& line)>;

class Host {
 public:
  explicit Host(const StudyModule& module, std::int32_t inputCount = 99);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The records, for reading what the module wrote and for odd set-ups.
  StudyInterface& study() { return *study_; }
  InputRecord& input(std::int32_t index) { return records_.at(static_cast<std::size_t>(index)); }
  std::int32_t menuEntryId() const { return persistentInts_[0]; }
  void setMenuEntryId(std::int32_t id) { persistentInts_[0] = id; }

  // The chart.
  void setSymbol(std::optional<std::string> symbol);
  void setChartNumber(std::int32_t chart) { study_->studyChartNumber = chart; }
  void setTickSize(float tick) { study_->tickSize = tick; }
  void setValueFormat(std::int32_t decimals) { study_->valueFormat = decimals; }
  void setPriceFormatter(PriceFormatter formatter) { formatter_ = std::move(formatter); }

  // The input array: records withheld (optionally until requestCallback asks).
  void withholdInputRecords(bool provideOnRequest);
  void setInputArrayBound(std::int32_t size, std::int32_t extraCount);

  // Input values as the user edits them; texts are host-owned heap copies.
  void setString(std::int32_t index, const char* text);  // nullptr: no text
  void setYesNo(std::int32_t index, bool yes);
  void setColor(std::int32_t index, std::int32_t color);
  void setCustomList(std::int32_t index, std::int32_t item, const char* itemText);
  void setReference(std::int32_t index, std::int32_t chart, std::int32_t study,
                    std::int32_t subgraph);
  // Any value type with raw words, as another study version might leave it.
  void setRawValue(std::int32_t index, std::uint8_t valueType, std::int32_t first,
                   std::int32_t second, std::int32_t third);

  // Data the module can ask for.
  void setSubgraph(std::int32_t chart, std::int32_t study, std::int32_t subgraph, Subgraph data);
  void addDrawing(std::int32_t chart, DrawingType type, Drawing drawing);
  // Results of the coming addShortcutMenuEntry calls; past the list, 1, 2, 3, ...
  void setMenuEntryResults(std::vector<std::int32_t> results);
  // Off: log lines are counted, not kept (for measurements).
  void keepLogLines(bool keep) { keepLog_ = keep; }
  void setLogListener(LogListener listener) { logListener_ = std::move(listener); }
  void setReentry(Reentry reentry) { reentry_ = std::move(reentry); }
  // On: the bytes of the request at each index-0 lookup are kept.
  void keepRequestBytes(bool keep) { keepRequests_ = keep; }

  // The host's calls.
  // With the record as it stands. A fault of the host's own operations (a
  // throwing log listener, no memory) is raised here, after the study returned.
  void call();
  void defaultsCall();
  void barCall(std::int32_t barIndex);
  void pickMenuEntry();              // reports the stored entry as picked, for one call
  void finalCall();

  // What the module did.
  const std::vector<LogLine>& log() const { return log_; }
  std::size_t logLineCount() const { return logCount_; }
  std::size_t errorLineCount() const { return errorCount_; }
  void clearRecords();
  const std::vector<MenuCall>& menuAdds() const { return menuAdds_; }
  const std::vector<MenuCall>& menuRemovals() const { return menuRemovals_; }
  const std::vector<DrawingLookup>& drawingLookups() const { return lookups_; }
  const std::vector<std::array<unsigned char, sizeof(DrawingRequest)>>& requestBytes() const {
    return requestBytes_;
  }
  const std::vector<SubgraphFetch>& subgraphFetches() const { return fetches_; }
  const std::vector<std::string>& listItems() const { return listItems_; }
  // The items a custom-list input announced last, as the host keeps them for
  // its choices (none when it announced none); not cleared by clearRecords.
  std::vector<std::string> listChoices(std::int32_t index) const;
  // Chooses one of those items as the user does; selectedItemText then points
  // at the host's copy of its text (null for an item that does not exist).
  void chooseListItem(std::int32_t index, std::int32_t item);

 private:
  friend struct HostOperations;

  // A call with the field set to the value; the field is 0 again afterwards.
  void callWith(std::int32_t& field, std::int32_t value);
  // The first fault of the host's own operations during a call.
  void keepFault(std::exception_ptr fault);
  void reenter(HostOperation operation);

  using SubgraphKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
  using DrawingKey = std::tuple<std::int32_t, std::int32_t>;

  void onLog(const char* text, std::int32_t flag);
  std::int32_t onAddMenuEntry(std::int32_t chart, const char* caption);
  void onRemoveMenuEntry(std::int32_t chart, std::int32_t id);
  void onFetchSubgraph(const SubgraphReference* reference, StudyValueArray* values);
  std::int32_t onFindDrawing(std::int32_t chart, std::int32_t type, DrawingRequest* request,
                             std::int32_t index);
  void onFormatPrice(HostString* result, double price, std::int32_t valueFormat);
  void onRequestRecords();
  void onRequestValues();
  void onListItems(std::uint32_t context, const char* items);
  void releaseStringValue(InputRecord& record);

  const StudyModule& module_;
  std::exception_ptr fault_;
  std::unique_ptr<StudyInterface> study_;
  std::vector<InputRecord> records_;
  std::array<std::int32_t, 16> persistentInts_{};
  std::string symbol_;
  PriceFormatter formatter_;

  std::map<SubgraphKey, Subgraph> subgraphs_;
  StudyValueArray* pendingArray_ = nullptr;  // the fetch whose values await a request
  const Subgraph* pendingData_ = nullptr;
  std::map<DrawingKey, std::vector<Drawing>> drawings_;
  std::vector<std::int32_t> menuResults_;
  std::size_t menuResultsUsed_ = 0;
  std::int32_t nextMenuId_ = 1;

  bool keepLog_ = true;
  LogListener logListener_;
  Reentry reentry_;
  bool reentering_ = false;
  std::map<std::uint32_t, std::string> listChoices_;  // by listCallbackContext, the input index
  std::map<std::int32_t, std::string> chosenItems_;   // the texts selectedItemText points at
  bool keepRequests_ = false;
  std::vector<LogLine> log_;
  std::size_t logCount_ = 0;
  std::size_t errorCount_ = 0;
  std::vector<MenuCall> menuAdds_;
  std::vector<MenuCall> menuRemovals_;
  std::vector<DrawingLookup> lookups_;
  std::vector<std::array<unsigned char, sizeof(DrawingRequest)>> requestBytes_;
  std::vector<SubgraphFetch> fetches_;
  std::vector<std::string> listItems_;
};

// The host's own string operations, with the host's own shared empty text.
void hostConstruct(HostString& s);
void hostAssign(HostString& s, const char* text);
void hostRelease(HostString& s);

}  // namespace hostsim
