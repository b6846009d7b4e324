/*
 * Flushes the C++ and C streams first, because std::_Exit need not.
 */
#include "app/process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {

void endProcessNow(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace app
