// brivane: starts Quintor.
#include "main.h"

int main(int argc, char** argv) {
    return runQuintor(argc, argv);
}
