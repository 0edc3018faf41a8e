// brivane: the program a user starts (Linux and other POSIX systems; Windows enters in main_windows.cpp).
#include "Host.h"

int main(int argc, char** argv) {
    return runHost(std::vector<std::string>(argv, argv + argc));
}
