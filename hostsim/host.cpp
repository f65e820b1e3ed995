/*
 * Plays the charting program towards a study module: it fills the interface structure that the
 * module reads, answers the module's callbacks and records them. The defaults, bar, pick and final
 * calls all go through Host::call, which makes this host the active one, because the callbacks
 * carry no context and find it through activeHost. A callback runs its work inside
 * HostOperations::guarded; an exception there is kept and raised once the study function has
 * returned. Text given to the module as its own is allocated on the platform heap and freed there.
 */
#include "hostsim/host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/heap.h"

namespace hostsim {

namespace {

const char kHostEmptyText[] = "";

// The host operations carry no context: they reach the host whose call runs.
Host* activeHost = nullptr;

// A call of the study may run inside another of the same host, not of another.
class ActiveCall {
 public:
  // In a nested call the previous host is this same one, so the end of the inner call leaves it
  // active and just the outermost sets the pointer back to null. A refused call throws before the
  // pointer changes.
  explicit ActiveCall(Host* host) : previous_(activeHost) {
    if (activeHost != nullptr && activeHost != host) {
      throw std::logic_error("another host's call is already running");
    }
    activeHost = host;
  }
  ActiveCall(const ActiveCall&) = delete;
  ActiveCall& operator=(const ActiveCall&) = delete;
  ~ActiveCall() { activeHost = previous_; }

 private:
  Host* previous_;
};

char* heapCopy(const char* text) {
  const std::size_t length = std::strlen(text);
  char* buffer = static_cast<char*>(platform::heapAlloc(length + 1));
  if (buffer == nullptr) throw std::bad_alloc();
  std::memcpy(buffer, text, length);
  return buffer;
}

std::string defaultPriceText(double price, std::int32_t valueFormat) {
  // Limits the decimals to 0 to 15. The largest double has 309 digits before the point, so with
  // sign, point and 15 decimals it still fits the buffer.
  const int decimals = std::clamp(valueFormat, 0, 15);
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, price);
  return text;
}

}  // namespace

// Overwrites the fields without reading them, so it suits raw memory; on a string that owns its
// text the buffer would be lost.
void hostConstruct(HostString& s) {
  s.text = kHostEmptyText;
  s.emptyText = kHostEmptyText;
  s.ownsText = 0;
  s.changed = 0;
}

void hostAssign(HostString& s, const char* text) {
  // Copied before the release, so that a string can be given its own text, and a failed allocation
  // leaves it unchanged. Null and "" both end as the shared empty text, not owned but marked as
  // changed.
  char* copy = text != nullptr && text[0] != '\0' ? heapCopy(text) : nullptr;
  hostRelease(s);
  if (copy != nullptr) {
    s.text = copy;
    s.ownsText = 1;
  }
  s.changed = 1;
}

void hostRelease(HostString& s) {
  if (s.ownsText != 0 && s.text != nullptr) platform::heapFree(const_cast<char*>(s.text));
  // Back to the empty text and not owned, so that a second release frees nothing.
  s.text = s.emptyText;
  s.ownsText = 0;
}

// A host's operations are plain C: nothing may unwind into the module. A
// fault of the simulated host is kept and raised once the study function
// has returned.
struct HostOperations {
  template <typename Operation>
  static void guarded(Operation operation) noexcept {
    try {
      operation();
    } catch (...) {
      activeHost->keepFault(std::current_exception());
    }
  }

  static void HOST_CALL logMessage(const char* text, std::int32_t flag) noexcept {
    guarded([&] {
      activeHost->reenter(HostOperation::kLogMessage);
      activeHost->onLog(text, flag);
    });
  }
  static std::int32_t HOST_CALL addShortcutMenuEntry(std::int32_t chart,
                                                     const char* caption) noexcept {
    // What the module gets when the operation throws: guarded swallows the exception, and the id
    // keeps this value.
    std::int32_t id = -1;
    guarded([&] {
      activeHost->reenter(HostOperation::kAddShortcutMenuEntry);
      id = activeHost->onAddMenuEntry(chart, caption);
    });
    return id;
  }
  static void HOST_CALL removeShortcutMenuEntry(std::int32_t chart, std::int32_t id) noexcept {
    // Does not go through reenter, so the reentry hook does not run for a removal.
    guarded([&] { activeHost->onRemoveMenuEntry(chart, id); });
  }
  static void HOST_CALL fetchStudySubgraph(const SubgraphReference* reference,
                                           StudyValueArray* values) noexcept {
    guarded([&] {
      activeHost->reenter(HostOperation::kFetchStudySubgraph);
      activeHost->onFetchSubgraph(reference, values);
    });
  }
  static std::int32_t HOST_CALL findChartDrawing(std::int32_t chart, std::int32_t type,
                                                 DrawingRequest* request,
                                                 std::int32_t index) noexcept {
    // Stays 0, as for no drawing, when the operation throws.
    std::int32_t found = 0;
    guarded([&] {
      activeHost->reenter(HostOperation::kFindChartDrawing);
      found = activeHost->onFindDrawing(chart, type, request, index);
    });
    return found;
  }
  static void HOST_CALL formatPrice(HostString* result, double price,
                                    std::int32_t format) noexcept {
    // Outside the guard, so the module receives a valid empty string even if the formatting fails.
    // The result's old content is not read.
    hostConstruct(*result);
    guarded([&] {
      activeHost->reenter(HostOperation::kFormatPrice);
      activeHost->onFormatPrice(result, price, format);
    });
  }
  static void HOST_CALL requestRecords(std::uint32_t) noexcept {
    guarded([&] { activeHost->onRequestRecords(); });
  }
  static void HOST_CALL requestValues(std::uint32_t) noexcept {
    guarded([&] { activeHost->onRequestValues(); });
  }
  static void HOST_CALL listItems(std::uint32_t context, const char* items) noexcept {
    guarded([&] { activeHost->onListItems(context, items); });
  }
};

// At least one record is made, so that the record pointer is real even for a count of 0; the size
// told to the module is still the count as given.
Host::Host(const StudyModule& module, std::int32_t inputCount)
    : module_(module),
      study_(new StudyInterface()),
      records_(static_cast<std::size_t>(std::max(inputCount, 1))),
      formatter_(defaultPriceText) {
  StudyInterface& sc = *study_;
  sc.logMessage = HostOperations::logMessage;
  sc.addShortcutMenuEntry = HostOperations::addShortcutMenuEntry;
  sc.removeShortcutMenuEntry = HostOperations::removeShortcutMenuEntry;
  sc.fetchStudySubgraph = HostOperations::fetchStudySubgraph;
  sc.findChartDrawing = HostOperations::findChartDrawing;
  sc.formatPrice = HostOperations::formatPrice;
  sc.persistentInts = persistentInts_.data();
  sc.studyChartNumber = 1;
  sc.tickSize = 0.25f;
  sc.valueFormat = 2;
  hostConstruct(sc.studyName);
  hostConstruct(sc.descriptionText);
  hostConstruct(sc.inputs.fallbackRecord.name);
  for (InputRecord& record : records_) {
    hostConstruct(record.name);
    record.listCallback = HostOperations::listItems;
    // The record's own index. The module hands it back to listItems, and onListItems files the
    // choices under it.
    record.listCallbackContext = static_cast<std::uint32_t>(&record - records_.data());
  }
  sc.inputs.records = records_.data();
  sc.inputs.size = inputCount;
}

Host::~Host() {
  StudyInterface& sc = *study_;
  hostRelease(sc.studyName);
  hostRelease(sc.descriptionText);
  hostRelease(sc.inputs.fallbackRecord.name);
  releaseStringValue(sc.inputs.fallbackRecord);
  // Goes through the host's own records, not the pointer in the interface, which
  // withholdInputRecords may have set to null.
  for (InputRecord& record : records_) {
    hostRelease(record.name);
    releaseStringValue(record);
  }
}

void Host::releaseStringValue(InputRecord& record) {
  // The type is checked first: for other types the second value holds a number, which must not be
  // freed as a pointer.
  if (record.valueType == kStringType && record.firstValue.ownsText != 0 &&
      record.secondValue.text != nullptr) {
    platform::heapFree(record.secondValue.text);
  }
  // Makes a repeated release do nothing.
  record.secondValue.text = nullptr;
}

void Host::setSymbol(std::optional<std::string> symbol) {
  // The interface points into this member, so it has to live as long as the host. No symbol gives
  // a null pointer, while an empty one gives an empty text; the module can tell them apart.
  symbol_ = symbol.value_or("");
  study_->chartSymbol = symbol ? symbol_.c_str() : nullptr;
}

void Host::withholdInputRecords(bool provideOnRequest) {
  study_->inputs.records = nullptr;
  // With a callback the records stay hidden until the module asks and onRequestRecords puts the
  // pointer back; without one they stay hidden.
  study_->inputs.requestCallback = provideOnRequest ? HostOperations::requestRecords : nullptr;
}

void Host::setInputArrayBound(std::int32_t size, std::int32_t extraCount) {
  // Changes just what the module is told; the records themselves are not resized.
  study_->inputs.size = size;
  study_->inputs.extraCount = extraCount;
}

void Host::setString(std::int32_t index, const char* text) {
  InputRecord& record = input(index);
  // Has to come before the new type is set, since it decides by the old type whether there is a
  // text to free.
  releaseStringValue(record);
  record.valueType = kStringType;
  record.firstValue.ownsText = 1;
  // For null the pointer stays null, as the release left it: a string input without any text.
  if (text != nullptr) record.secondValue.text = heapCopy(text);
}

void Host::setYesNo(std::int32_t index, bool yes) {
  setRawValue(index, kYesNoType, yes ? 1 : 0, 0, 0);
}

void Host::setColor(std::int32_t index, std::int32_t color) {
  setRawValue(index, kColorType, color, 0, 0);
}

void Host::setCustomList(std::int32_t index, std::int32_t item, const char* itemText) {
  setRawValue(index, kCustomListType, item, 0, 0);
  // The pointer is stored, not the text, so the caller has to keep it alive; chooseListItem does
  // so with chosenItems_.
  input(index).selectedItemText = itemText;
}

void Host::setReference(std::int32_t index, std::int32_t chart, std::int32_t study,
                        std::int32_t subgraph) {
  setRawValue(index, kReferenceType, chart, study, subgraph);
}

void Host::setRawValue(std::int32_t index, std::uint8_t valueType, std::int32_t first,
                       std::int32_t second, std::int32_t third) {
  InputRecord& record = input(index);
  // Frees an old text while the record still says that it holds one; the writes below would lose
  // the pointer.
  releaseStringValue(record);
  record.valueType = valueType;
  record.firstValue.word = first;
  record.secondValue.word = second;
  record.thirdValue = third;
}

void Host::setSubgraph(std::int32_t chart, std::int32_t study, std::int32_t subgraph,
                       Subgraph data) {
  subgraphs_[SubgraphKey{chart, study, subgraph}] = std::move(data);
}

void Host::addDrawing(std::int32_t chart, DrawingType type, Drawing drawing) {
  // The order of adding is the index under which onFindDrawing answers.
  drawings_[DrawingKey{chart, type}].push_back(std::move(drawing));
}

void Host::setMenuEntryResults(std::vector<std::int32_t> results) {
  menuResults_ = std::move(results);
  menuResultsUsed_ = 0;
}

void Host::call() {
  {
    ActiveCall active(this);
    module_.call(*study_);
  }
  // Raised after the block, when the host is no longer marked active for this call, and cleared so
  // that the next call starts without it. In a nested call the exception reaches the guarded
  // callback around it, which keeps it again for the outer call.
  if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

void Host::keepFault(std::exception_ptr fault) {
  // The first fault wins; later ones in the same call are dropped.
  if (!fault_) fault_ = fault;
}

void Host::reenter(HostOperation operation) {
  // The second test stops endless recursion: the hook may call the study, whose callbacks come
  // back here.
  if (!reentry_ || reentering_) return;
  // The pick was reported for the outer call only.
  struct Restore {
    Host& host;
    std::int32_t picked;
    ~Restore() {
      host.study_->pickedMenuEntryId = picked;
      host.reentering_ = false;
    }
  } restore{*this, std::exchange(study_->pickedMenuEntryId, 0)};
  // Set after the restoring object exists, so that the flag and the picked id are put back even
  // when the hook throws.
  reentering_ = true;
  reentry_(*this, operation);
}

void Host::callWith(std::int32_t& field, std::int32_t value) {
  // The field holds the value for one call and goes back to 0 even when the call throws, so a pick
  // or a final call is not seen by the next one.
  field = value;
  struct Reset {
    std::int32_t& field;
    ~Reset() { field = 0; }
  } reset{field};
  call();
}

void Host::defaultsCall() { callWith(study_->isDefaultsCall, 1); }

void Host::barCall(std::int32_t barIndex) {
  // Unlike the fields set by callWith, the index stays for the calls that follow.
  study_->currentBarIndex = barIndex;
  call();
}

void Host::pickMenuEntry() { callWith(study_->pickedMenuEntryId, menuEntryId()); }

void Host::finalCall() { callWith(study_->isFinalCall, 1); }

// Forgets what the module did, not how the host is set up: subgraphs, drawings, planned menu
// results and the choices of the lists stay.
void Host::clearRecords() {
  log_.clear();
  logCount_ = 0;
  errorCount_ = 0;
  menuAdds_.clear();
  menuRemovals_.clear();
  lookups_.clear();
  requestBytes_.clear();
  fetches_.clear();
  listItems_.clear();
}

void Host::onLog(const char* text, std::int32_t flag) {
  // The counts go on even when the lines are not kept, so errors can be checked without storing a
  // log.
  ++logCount_;
  if (flag != 0) ++errorCount_;
  if (keepLog_) log_.push_back(LogLine{text, flag});
  if (logListener_) logListener_(LogLine{text, flag});
}

std::int32_t Host::onAddMenuEntry(std::int32_t chart, const char* caption) {
  // Planned results are used up first: with {-1, 7} the first add gets -1, the second 7, and the
  // third the next id of the host's own.
  const std::int32_t id =
      menuResultsUsed_ < menuResults_.size() ? menuResults_[menuResultsUsed_++] : nextMenuId_++;
  menuAdds_.push_back(MenuCall{chart, caption, id});
  return id;
}

void Host::onRemoveMenuEntry(std::int32_t chart, std::int32_t id) {
  menuRemovals_.push_back(MenuCall{chart, "", id});
}

void Host::onFetchSubgraph(const SubgraphReference* reference, StudyValueArray* values) {
  // Copied before the answer is written, so the record shows the array as the module passed it.
  fetches_.push_back(SubgraphFetch{*reference, *values});
  // A fetch ends the one before it: values can be requested just for the latest.
  pendingArray_ = nullptr;
  auto found = subgraphs_.find(
      SubgraphKey{reference->chartNumber, reference->studyId, reference->subgraphIndex});
  if (found == subgraphs_.end()) {
    values->values = nullptr;
    values->size = 0;
    values->requestCallback = nullptr;
    values->extraCount = 0;
    return;
  }
  const Subgraph& data = found->second;
  // A size set for the test replaces the real count, so the module may be told more or fewer
  // values than there are.
  values->size = data.size.value_or(static_cast<std::int32_t>(data.values.size()));
  values->extraCount = data.extraCount;
  values->values = nullptr;
  values->requestCallback = nullptr;
  // The size is already filled in, but there are neither values nor a way to ask for them.
  if (data.withoutData) return;
  if (data.onRequest) {
    // Points at the module's own array, so it has to request the values while that array still
    // exists.
    pendingArray_ = values;
    pendingData_ = &data;
    values->requestCallback = HostOperations::requestValues;
    values->requestArgument = 0;
    return;
  }
  // No copy: the module reads the host's vector, and the cast is there because the array's pointer
  // is not const.
  values->values = const_cast<float*>(data.values.data());
}

void Host::onRequestValues() {
  if (pendingArray_ == nullptr) return;
  pendingArray_->values = const_cast<float*>(pendingData_->values.data());
}

std::int32_t Host::onFindDrawing(std::int32_t chart, std::int32_t type, DrawingRequest* request,
                                 std::int32_t index) {
  lookups_.push_back(DrawingLookup{chart, type, index});
  // Taken before the answer below writes into the request, and just for the first index of a
  // search.
  if (keepRequests_ && index == 0) {
    requestBytes_.emplace_back();
    std::memcpy(requestBytes_.back().data(), request, sizeof(DrawingRequest));
  }
  auto found = drawings_.find(DrawingKey{chart, type});
  if (found == drawings_.end() || index < 0 ||
      static_cast<std::size_t>(index) >= found->second.size()) {
    // An unknown chart or type, a negative index and one past the end all leave the request
    // untouched.
    return 0;
  }
  const Drawing& drawing = found->second[static_cast<std::size_t>(index)];
  request->firstPrice = drawing.firstPrice;
  if (type == kRectangleDrawing) {
    request->secondPrice = drawing.secondPrice;
    request->rectangleColor = drawing.color;
  } else {
    // Other types have one price and their own color field; the second price keeps what the module
    // had in it.
    request->lineColor = drawing.color;
  }
  // Frees the text from the drawing before, so the module must have set up this string before its
  // first search.
  hostAssign(request->drawingText, drawing.text.c_str());
  return 1;
}

void Host::onFormatPrice(HostString* result, double price, std::int32_t valueFormat) {
  hostAssign(*result, formatter_(price, valueFormat).c_str());
}

void Host::onRequestRecords() { study_->inputs.records = records_.data(); }

void Host::onListItems(std::uint32_t context, const char* items) {
  // This list keeps each call until clearRecords; the entry below keeps the latest text per input,
  // which replaces the one before.
  listItems_.emplace_back(items);
  listChoices_[context] = items;
}

std::vector<std::string> Host::listChoices(std::int32_t index) const {
  std::vector<std::string> choices;
  auto found = listChoices_.find(static_cast<std::uint32_t>(index));
  // An empty text means no choices, not one choice with an empty name.
  if (found == listChoices_.end() || found->second.empty()) return choices;
  const std::string& items = found->second;
  for (std::size_t start = 0;;) {
    const std::size_t end = items.find(';', start);
    // "a;b;" gives "a", "b" and an empty third choice. After the last separator the end is npos,
    // and substr takes the rest.
    choices.push_back(items.substr(start, end - start));
    if (end == std::string::npos) return choices;
    start = end + 1;
  }
}

void Host::chooseListItem(std::int32_t index, std::int32_t item) {
  const std::vector<std::string> choices = listChoices(index);
  const bool exists = item >= 0 && static_cast<std::size_t>(item) < choices.size();
  // Keeps the chosen text in the host, because setCustomList stores just a pointer to it.
  std::string& text = chosenItems_[index];
  text = exists ? choices[static_cast<std::size_t>(item)] : std::string();
  // An item outside the list is still set as the number, but with a null text.
  setCustomList(index, item, exists ? text.c_str() : nullptr);
}

}  // namespace hostsim
