#include <exception>
#include <iostream>

#include "app/command_line.h"

int main(int argc, char** argv) {
  try {
    return pv::headless::runCommandLine(argc, argv, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Bad data is handled inside the frame; this is the last guard before a crash.
    std::cerr << "pawvale: stopped: " << e.what() << "\n";
    return 1;
  }
}
