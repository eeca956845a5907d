#pragma once
// Sound output devices as the system lists them, and the rule that finds a
// chosen one again: by what it is (its endpoint identifier), not by where it
// stands in the list, which changes whenever a device is plugged in.
#include <string>
#include <vector>

namespace platform {

struct OutputDevice {
    std::string id;    // the system's endpoint identifier, stable across restarts
    std::string name;  // its friendly name, whole, in code page 936
    bool connected = true;  // false: listed, but it failed the player and has not come back
};

// A device as a choice keeps both: the identifier finds it, the name is for
// people, and finds it when the identifier no longer does (a headset in
// another USB port gets a new one; older settings files have no identifier).
struct DeviceChoice {
    std::string id;
    std::string name;
    bool empty() const { return id.empty() && name.empty(); }
    friend bool operator==(const DeviceChoice& a, const DeviceChoice& b) { return a.id == b.id && a.name == b.name; }
};

// Older versions listed names cut to this many bytes, and saved them so.
constexpr std::size_t kShortDeviceName = 31;

// Where the chosen device stands in `devices`: the one with its identifier;
// else the first with its name; else, for a name saved cut short, the first
// whose name begins with it. -1 when none (an empty choice, a device not
// plugged in).
int findDevice(const std::vector<OutputDevice>& devices, const DeviceChoice& chosen);

// Whether two choices name one device: by identifier where both have one,
// else by name. Two empty choices (the default, none) are not a device.
bool sameDevice(const DeviceChoice& a, const DeviceChoice& b);

}  // namespace platform
