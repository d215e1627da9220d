/*
 * Passes the command line to RunContentCheck and exits with its result.
 */
#include "Checker.h"

int main(int argc, char** argv) {
    return km::tools::RunContentCheck(argc, argv);
}
