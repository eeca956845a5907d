#pragma once
// A sound output chosen by name: where it stands in the system's list of
// devices now, or -1 when it is not there (empty, or unplugged since it was
// chosen); the caller then takes the system's default, or no voice output.
#include <algorithm>
#include <string>
#include <vector>

namespace platform {

inline int deviceIndex(const std::vector<std::string>& devices, const std::string& name) {
    if (name.empty()) return -1;
    const auto at = std::find(devices.begin(), devices.end(), name);
    return at == devices.end() ? -1 : static_cast<int>(at - devices.begin());
}

}  // namespace platform
