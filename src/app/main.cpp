/*
 * Passes arguments and standard streams on; the result becomes the exit status.
 */
#include <iostream>

#include "app/Cli.h"

int main(int argc, char** argv) { return outposts::runCommandLine(argc, argv, std::cout, std::cerr); }
