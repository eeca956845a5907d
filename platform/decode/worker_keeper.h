#pragma once
// Keeps the worker threads that run a system decoder's calls, which have no
// time limit of their own (a hung codec never returns). The caller waits on
// its worker with limits; a worker that gave nothing within them is left
// behind, never waited for, and ends by itself once its call returns. The
// next song gets a new worker. At most one is left behind at a time, so that
// hangs that repeat do not pile threads up: while one hangs left behind and
// the current one hangs too, songs get no worker (they stay quiet at once)
// until one of the two returns.
#include <memory>
#include <utility>

namespace decode {

// `Worker` has `bool leftBehind() const` (its caller gave up on it) and
// `bool ended() const` (its thread has returned).
template <typename Worker>
class WorkerKeeper {
public:
    // The worker for the next song: the current one, or one that `make()`
    // returns (a shared_ptr, null when none could be made); null while two hang.
    template <typename Make>
    Worker* ready(Make make) {
        if (left_ && left_->ended()) left_.reset();
        if (current_ && current_->leftBehind()) {
            if (current_->ended())
                current_.reset();
            else if (!left_)
                left_ = std::move(current_);
            else
                return nullptr;
        }
        if (!current_) current_ = make();
        return current_.get();
    }
    const std::shared_ptr<Worker>& current() const { return current_; }
    const std::shared_ptr<Worker>& left() const { return left_; }

private:
    std::shared_ptr<Worker> current_, left_;
};

}  // namespace decode
