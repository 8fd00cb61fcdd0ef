#pragma once
// Files the game keeps for itself in the preference folder (the log, the analytics events) are opened
// without following a symbolic link: whatever a link there points to is never written.
#include <string>

namespace eng {

/// Opens the file for appending (created if missing). A symbolic link in its place is removed and a new
/// file made; `replacedLink` then says so. -1 with errno set when it cannot be opened.
int OpenOwnFileForAppend(const std::string& path, bool& replacedLink);

}  // namespace eng
