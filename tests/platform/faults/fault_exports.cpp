// The fault layer's calls, exported by a study DLL built over the layer.

#include "tests/platform/faults/fault_calls.h"

#define EQ_EXPORT_FAULT_CALL(ns, result, name, parameters, arguments) \
  extern "C" __declspec(dllexport) result faultLayer_##name parameters noexcept { \
    return ns::name arguments;                                        \
  }
EQ_FAULT_CALLS(EQ_EXPORT_FAULT_CALL)
