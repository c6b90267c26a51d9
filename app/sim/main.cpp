// crystal-sim: the headless runner (see --help).

#include <iostream>

#include "app/sim/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::run_cli(args, std::cout, std::cerr);
}
