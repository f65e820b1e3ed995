# Compiles the Japanese UTF-8 locale into LOCALE_DIR (for LOCPATH), once:
# under it Wine's ANSI code page is 932.
# Usage: cmake -DLOCALE_DIR=<folder> -P make_locale.cmake
set(locale ${LOCALE_DIR}/ja_JP.UTF-8)
if(EXISTS ${locale}/LC_CTYPE)
  return()
endif()
file(MAKE_DIRECTORY ${LOCALE_DIR})
# localedef exits with 1 on warnings about the locale's sources; the files say
# whether it worked.
execute_process(COMMAND localedef -i ja_JP -f UTF-8 ${locale} RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(NOT EXISTS ${locale}/LC_CTYPE)
  message(FATAL_ERROR "localedef failed (${rc}): ${errors}; scripts/setup.sh installs the locales package")
endif()
