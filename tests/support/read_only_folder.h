#pragma once
#include <filesystem>
#include <functional>
#include <optional>

namespace engine::testing {

// Runs `body` in a child process that sees `dir` as a folder it cannot write, and returns
// the child's exit code (0: every check in `body` held). For root, whom permissions do not
// stop, the folder is bound read-only in a mount namespace of the child's own; for another
// user its permissions are set to read and enter only while the child runs. nullopt when
// neither can be done on this machine (root without the right to make a mount namespace).
//
// `body` runs in the child only: report failed checks on stderr and as a non-zero result.
std::optional<int> RunWithReadOnlyFolder(const std::filesystem::path& dir, const std::function<int()>& body);

// The exit code a child gives when it could not make the folder read-only.
inline constexpr int READ_ONLY_UNAVAILABLE = 77;

}  // namespace engine::testing
