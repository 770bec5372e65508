// The two folders in which the window looks for defaults.txt (see
// DefaultsPath in params/defaultsfile.h), found as the window finds them.
#pragma once

#include <string>

// The folder of the running executable, symbolic links resolved.
std::string ExecutableDir();

// The window's per-user configuration folder: $XDG_CONFIG_HOME/cruiseconf,
// or $HOME/.config/cruiseconf when that is unset or empty ("/" standing in
// for an empty $HOME).
std::string UserConfigDir();
