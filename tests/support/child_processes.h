#pragma once
// What the test process still has of the children it started.

namespace testing_support {

/// Whether this process has any child at all, running or ended and not reaped (a zombie). Reaps a
/// zombie it finds, so ask once, after everything that should have reaped its children.
bool anyChildLeft();

}  // namespace testing_support
