// What a path is, for refusing anything but an ordinary file.
#pragma once

#include <filesystem>
#include <string>

namespace tarvelonda {

// What the path is when it exists and is not an ordinary file (links
// followed), in words for a message such as "BIR KLASOR"; empty when it is
// an ordinary file or does not exist.
std::string NotRegularFile(const std::filesystem::path& path);

}  // namespace tarvelonda
