/*
 * Passes the arguments after the program name and the standard streams to runCommand; running out
 * of memory becomes kCommandError.
 */
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "hostsim/cli_run.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return hostsim::runCommand(args, std::cin, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "hostsim: out of memory\n";
  }
  return hostsim::kCommandError;
}
