// The fuzz target of the scenario reader: any bytes as a scenario on standard
// input. A scenario is either read, and then set up in a host with the module
// linked in (chart, defaults call, input changes), or refused with one clean
// line that names the input, with no control character and no byte of no
// UTF-8 in it; anything else aborts the run.

#include <cstdint>
#include <sstream>
#include <string>

#include "hostsim/host.h"
#include "hostsim/scenario.h"
#include "hostsim/scenario_setup.h"
#include "linked_module.h"
#include "notes_page/console_text.h"

namespace {

void checkRefusal(const std::string& message, const std::string& start) {
  if (message.compare(0, start.size(), start) != 0 || message.size() == start.size()) {
    fail("refusal without its source: " + message);
  }
  if (message.find_first_of("\r\n") != std::string::npos) fail("refusal of many lines: " + message);
  if (consoleText(message) != message) fail("refusal with raw control bytes: " + message);
}

void setUp(const hostsim::Scenario& scenario) {
  hostsim::Host host(linkedModule());
  hostsim::setUpChart(host, scenario);
  host.defaultsCall();
  hostsim::showDeclaredChoices(host);
  try {
    hostsim::applyInputChanges(host, scenario);
  } catch (const hostsim::ScenarioError& e) {
    checkRefusal(e.what(), "inputs[");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    setUp(hostsim::readScenario("-", in));
  } catch (const hostsim::ScenarioError& e) {
    checkRefusal(e.what(), "standard input: ");
  }
  return 0;
}
