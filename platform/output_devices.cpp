/*
 * Finds a saved choice in the current device list by trying its identifier, then its exact name,
 * then a name prefix, and tells whether two choices mean one device.
 */
#include "platform/output_devices.h"

namespace platform {
namespace {

template <typename Matches>
int first(const std::vector<OutputDevice>& devices, Matches matches) {
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (matches(devices[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

int findDevice(const std::vector<OutputDevice>& devices, const DeviceChoice& chosen) {
    if (!chosen.id.empty()) {
        const int byId = first(devices, [&](const OutputDevice& d) { return d.id == chosen.id; });
        if (byId >= 0) return byId;
    }
    if (chosen.name.empty()) return -1;
    const int byName = first(devices, [&](const OutputDevice& d) { return d.name == chosen.name; });
    // The prefix search runs only when no whole name matched and the saved name is exactly
    // kShortDeviceName bytes long; a 30-byte name that matches nothing returns -1.
    if (byName >= 0 || chosen.name.size() != kShortDeviceName) return byName;
    return first(devices, [&](const OutputDevice& d) { return d.name.compare(0, kShortDeviceName, chosen.name) == 0; });
}

bool sameDevice(const DeviceChoice& a, const DeviceChoice& b) {
    if (a.empty() || b.empty()) return false;
    // Identifiers decide only when both sides have one, so a choice saved without one is still
    // compared by name.
    if (!a.id.empty() && !b.id.empty()) return a.id == b.id;
    return a.name == b.name;
}

}  // namespace platform
