// SPDX-License-Identifier: MIT
#include <iostream>

#include "cli/cli_main.h"

// Runs the command line on the process's standard output and error.
int main(int argc, char** argv) { return quillmere::cli::Main(argc, argv, std::cout, std::cerr); }
