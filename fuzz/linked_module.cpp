/*
 * Presents the linked-in exports to the host as one module, built on first use, and aborts on
 * failed checks.
 */
#include "linked_module.h"

#include <cstdio>
#include <cstdlib>

#include "module/exports.h"

const hostsim::StudyModule& linkedModule() {
  static const hostsim::StudyModule module =
      hostsim::StudyModule::linkedIn(scdll_DLLName, scdll_DLLVersion, scsf_ExportQuenlor);
  return module;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}
