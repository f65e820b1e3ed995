# eq_require_imports(DUMP ALLOWED): fails unless each DLL that `objdump -p`
# output DUMP names matches ALLOWED, a regular expression of lower-case names
# without ".dll". The runtime is linked in, so system DLLs are all there is.
function(eq_require_imports dump allowed)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  if(NOT imports)
    message(FATAL_ERROR "no imports found")
  endif()
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll MATCHES "^(${allowed})\\.dll$")
      message(FATAL_ERROR "unexpected import ${dll}: the runtime must be linked statically")
    endif()
  endforeach()
endfunction()
