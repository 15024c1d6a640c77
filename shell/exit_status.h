#pragma once
// The program's exit statuses.

namespace shell {

inline constexpr int kExitOk = 0;
// The offline project's main script did not compile or raised.
inline constexpr int kExitScriptFailed = 1;
// The command line, the configuration file or the project file made no run.
inline constexpr int kExitBadInput = 2;
// The road the start took needs a screen this program does not have.
inline constexpr int kExitNotAvailable = 3;

} // namespace shell
