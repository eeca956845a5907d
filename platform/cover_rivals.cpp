#include "platform/cover_rivals.h"

namespace platform {

bool CoverRivals::goAbove(std::uintptr_t window, std::uint32_t now) {
    // Windows long gone are forgotten, so the table stays small.
    for (auto it = rivals_.begin(); it != rivals_.end();)
        it = now - it->second.lastSeen > kMemoryMilliseconds ? rivals_.erase(it) : std::next(it);
    Rival& rival = rivals_[window];
    rival.lastSeen = now;
    if (rival.returns >= kReturns) return false;
    ++rival.returns;
    return true;
}

}  // namespace platform
