# Flags shared by every target of both builds.
# Not for the resource compiler, which takes no such options.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Werror>")

if(WIN32)
  # The same sources give the same bytes: no link time in the PE header, no
  # build folder in the debug information.
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.;-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
  add_link_options(-Wl,--no-insert-timestamp)
  # The mingw printf family follows C99, so %i, %02x and friends behave as on Linux.
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX)
  # The DLL and the test programs carry their own runtime: nothing beyond system DLLs.
  set(EQ_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
  # Windows test programs run under Wine, in the environment the scripts use,
  # with a prefix of their own inside the build folder.
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh ${CMAKE_BINARY_DIR})
else()
  add_compile_options(-m32)
  add_link_options(-m32)
  if(EQ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  endif()
endif()
