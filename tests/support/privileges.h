#pragma once
// Runs part of a test in a forked child: with limits that must not reach the test program,
// or as a user whom file permissions bind (root passes every permission check).

#include <functional>
#include <string>

namespace furwatch::test {

struct TChildResult {
    enum TKind { Ran, Skipped, Failed };
    TKind Kind = Failed;
    /// What the body returned, why the child could not run it, or how the child failed.
    std::string Text;
};

/// Runs `body` in a forked child and hands back the text it returns. A body that throws,
/// crashes or runs longer than `seconds` gives Failed.
TChildResult RunInChild(const std::function<std::string()>& body, unsigned seconds = 20);

/// Like RunInChild, but the child first becomes an unprivileged user: the current one when
/// not root, otherwise "nobody" (uid 65534 when the system has no such entry). Skipped,
/// with the reason, only when no such user can be had.
TChildResult RunUnprivileged(const std::function<std::string()>& body, unsigned seconds = 20);

/// Gives `path` to the user that RunUnprivileged runs as, so that the child may use it;
/// nothing to do when not root.
void HandOver(const std::string& path);

} // namespace furwatch::test
