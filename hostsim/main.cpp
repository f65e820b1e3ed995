#include <iostream>
#include <string>
#include <vector>

#include "hostsim/cli_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return hostsim::runCommand(args, std::cout, std::cerr);
}
