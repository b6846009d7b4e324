/*
 * Probes for children with a waitpid that does not block: only ECHILD means none, and EINTR is
 * retried.
 */
#include "support/child_processes.h"

#include <sys/wait.h>

#include <cerrno>

namespace testing_support {

bool anyChildLeft() {
    int raw = 0;
    pid_t found = 0;
    while ((found = ::waitpid(-1, &raw, WNOHANG)) < 0 && errno == EINTR) {
    }
    return !(found < 0 && errno == ECHILD);
}

}  // namespace testing_support
