#include "platform/win32/voice_mixer.h"

#include <algorithm>

#include "platform/pcm/device_format.h"
#include "platform/win32/audio_devices.h"
#include "platform/win32/audio_endpoint.h"
#include "platform/win32/capture_endpoint.h"
#include "platform/win32/com.h"
#include "platform/win32/holding_thread.h"
#include "platform/win32/scoped.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {
namespace {

constexpr DWORD kWaitLimit = 50;        // while it runs; the devices signal every 10 ms
// Waiting for the microphone, the thread wakes anyway this long before the
// voice output would run dry, should the microphone be late.
constexpr std::uint32_t kOutputReserve = pcm::kDeviceRate * 3 / 1000;
constexpr DWORD kIdleWait = 10000;      // while it has nothing to do
constexpr DWORD kLookInterval = 1000;   // for a device that went
// A running microphone delivers every 10 ms, silence included: one that
// delivers nothing for this long has gone, whether the system says so or not.
constexpr DWORD kSilentMicrophone = 1000;
constexpr int kOutputRoomMilliseconds = 60;
constexpr std::uint32_t kOutputAhead = pcm::kDeviceRate * VoiceMixer::kOutputAheadMilliseconds / 1000;

}  // namespace

struct VoiceMixer::Shared {
    Shared() { InitializeCriticalSection(&lock); }
    ~Shared() { DeleteCriticalSection(&lock); }
    mutable CRITICAL_SECTION lock;
    ScopedHandle wake{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    // Under the lock:
    std::string voiceId;
    DeviceChoice microphone;
    pcm::MicWhileSong whileSong = pcm::MicWhileSong::Normal;
    unsigned long version = 0;
    std::vector<std::int16_t> song;  // handed over, not yet mixed
    bool cut = false;
    std::size_t songQueued = 0;
    bool running = false;
    bool quit = false;
    HWND notified = nullptr;  // told when the microphone hears the voice output
    UINT loopedMessage = 0;
};

namespace {

using Shared = VoiceMixer::Shared;

class Mixing {
public:
    explicit Mixing(Shared& shared) : shared_(shared), enumerator_(deviceEnumerator()) {}

    // One turn: the choice, the microphone's sound, the song, the voice
    // output. Returns the wait that follows, in milliseconds; 0 to end.
    DWORD turn() {
        EnterCriticalSection(&shared_.lock);
        const bool quit = shared_.quit;
        const bool changed = shared_.version != version_;
        if (changed) {
            version_ = shared_.version;
            voiceId_ = shared_.voiceId;
            microphone_ = shared_.microphone;
        }
        mix_.setWhileSong(shared_.whileSong);
        if (shared_.cut) mix_.cutSong();
        shared_.cut = false;
        song_.swap(shared_.song);
        shared_.song.clear();
        LeaveCriticalSection(&shared_.lock);
        if (quit) return 0;
        if (changed) {
            output_.close();
            input_.close();
            mix_ = pcm::MicrophoneMix();  // a microphone muted for a loop is heard again when chosen again
            loopTold_ = false;
            lastLook_ = 0;
            ahead_ = 0;
        }
        if (voiceId_.empty() || microphone_.empty()) {
            publish();
            return kIdleWait;
        }
        lookAgain();
        mix_.song(song_.data(), song_.size() / pcm::kDeviceChannels);
        captured_.clear();
        input_.read(captured_);
        const DWORD now = GetTickCount();
        if (!captured_.empty()) {
            mix_.captured(captured_.data(), captured_.size() / pcm::kDeviceChannels);
            lastCapture_ = now;
        }
        if (input_.isOpen() && (input_.lost() || now - lastCapture_ > kSilentMicrophone)) {
            input_.close();
            mix_.restartMicrophone();
        }
        feedOutput();
        publish();
        if (mix_.microphoneLooped() && !loopTold_) tellLoop();
        if (!input_.isOpen()) return output_.isOpen() ? kWaitLimit : kLookInterval;
        if (!output_.isOpen()) return kWaitLimit;
        const std::uint32_t spare = ahead_ > kOutputReserve ? ahead_ - kOutputReserve : 0;
        return std::clamp<DWORD>(spare * 1000 / pcm::kDeviceRate, 1, kWaitLimit);  // 0 would end the thread
    }
    // What the next turn waits for besides a new choice: the microphone's
    // next period, mixed as soon as it comes, which also keeps the voice
    // output fed (one wake per period, not one per device); without a
    // microphone, the voice output's period.
    HANDLE awaited() const {
        if (input_.isOpen()) return input_.captured();
        return output_.isOpen() ? output_.periodPassed() : nullptr;
    }

private:
    // A device that is not open is looked for again, at most once a second.
    void lookAgain() {
        if ((output_.isOpen() && !output_.lost()) && input_.isOpen()) return;
        const DWORD now = GetTickCount();
        if (lastLook_ != 0 && now - lastLook_ < kLookInterval) return;
        lastLook_ = now;
        if (!output_.isOpen() || output_.lost()) output_.open(enumerator_.get(), voiceId_, kOutputRoomMilliseconds);
        if (!input_.isOpen()) {
            const std::vector<OutputDevice> inputs = listOutputDevices(enumerator_.get(), eCapture);
            const int at = findDevice(inputs, microphone_);
            if (at >= 0 && input_.open(enumerator_.get(), inputs[static_cast<std::size_t>(at)].id)) {
                mix_.restartMicrophone();
                lastCapture_ = GetTickCount();
            }
        }
    }

    // Keeps the voice output 15 ms ahead, with what the mix has.
    void feedOutput() {
        ahead_ = 0;
        if (!output_.isOpen() || output_.lost()) {
            mix_.outputAway();  // nowhere to go: nothing is kept for later
            return;
        }
        ahead_ = output_.queued();
        if (ahead_ < kOutputAhead) {
            out_.clear();
            mix_.mix(kOutputAhead - ahead_, out_);
            output_.write(out_.data(), static_cast<std::uint32_t>(out_.size() / pcm::kDeviceChannels));
            output_.start();
            ahead_ = kOutputAhead;
        }
        if (output_.lost()) {
            output_.close();
            ahead_ = 0;
        }
    }

    void tellLoop() {
        loopTold_ = true;
        EnterCriticalSection(&shared_.lock);
        const HWND window = shared_.notified;
        const UINT message = shared_.loopedMessage;
        LeaveCriticalSection(&shared_.lock);
        if (window) traced(PostMessageW(window, message, 0, 0) != FALSE, "PostMessageW", "microphone looped");
    }

    void publish() {
        const std::size_t queued = ahead_ + mix_.songQueued();
        EnterCriticalSection(&shared_.lock);
        shared_.songQueued = queued;
        LeaveCriticalSection(&shared_.lock);
    }

    Shared& shared_;
    ComRef<IMMDeviceEnumerator> enumerator_;
    unsigned long version_ = 0;
    std::string voiceId_;
    DeviceChoice microphone_;
    AudioEndpoint output_;
    CaptureEndpoint input_;
    pcm::MicrophoneMix mix_;
    std::vector<std::int16_t> song_, captured_, out_;
    DWORD lastLook_ = 0;
    DWORD lastCapture_ = 0;
    std::uint32_t ahead_ = 0;  // frames the voice output holds after this turn
    bool loopTold_ = false;    // for this choice
};

void mixAll(Shared& shared) {
    // The microphone is speech in a call: as urgent as the songs.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    const ScopedCom com;
    Mixing mixing(shared);
    for (;;) {
        const DWORD wait = mixing.turn();
        if (wait == 0) break;
        HANDLE events[2] = {shared.wake.get(), mixing.awaited()};
        WaitForMultipleObjects(events[1] ? 2 : 1, events, FALSE, wait);
    }
}

}  // namespace

VoiceMixer::VoiceMixer() : shared_(std::make_shared<Shared>()) {}

VoiceMixer::~VoiceMixer() {
    EnterCriticalSection(&shared_->lock);
    shared_->quit = true;
    LeaveCriticalSection(&shared_->lock);
    SetEvent(shared_->wake.get());
}

void VoiceMixer::choose(const std::string& voiceId, const DeviceChoice& microphone, pcm::MicWhileSong whileSong) {
    EnterCriticalSection(&shared_->lock);
    const bool same = shared_->voiceId == voiceId && shared_->microphone == microphone;
    shared_->whileSong = whileSong;
    if (!same) {
        shared_->voiceId = voiceId;
        shared_->microphone = microphone;
        ++shared_->version;
    }
    const bool start = !shared_->running && !voiceId.empty() && !microphone.empty();
    shared_->running |= start;
    LeaveCriticalSection(&shared_->lock);
    SetEvent(shared_->wake.get());
    if (!start) return;
    if (!startHolding(shared_, &mixAll, "voice mixer")) {
        EnterCriticalSection(&shared_->lock);
        shared_->running = false;
        LeaveCriticalSection(&shared_->lock);
    }
}

bool VoiceMixer::active() const {
    EnterCriticalSection(&shared_->lock);
    const bool active = shared_->running && !shared_->voiceId.empty() && !shared_->microphone.empty();
    LeaveCriticalSection(&shared_->lock);
    return active;
}

void VoiceMixer::song(const std::int16_t* samples, std::size_t frames) {
    EnterCriticalSection(&shared_->lock);
    shared_->song.insert(shared_->song.end(), samples, samples + frames * pcm::kDeviceChannels);
    shared_->songQueued += frames;
    LeaveCriticalSection(&shared_->lock);
}

void VoiceMixer::cutSong() {
    EnterCriticalSection(&shared_->lock);
    shared_->song.clear();
    shared_->cut = true;
    shared_->songQueued = 0;
    LeaveCriticalSection(&shared_->lock);
}

void VoiceMixer::notifyLooped(HWND window, UINT message) {
    EnterCriticalSection(&shared_->lock);
    shared_->notified = window;
    shared_->loopedMessage = message;
    LeaveCriticalSection(&shared_->lock);
}

std::size_t VoiceMixer::songQueued() const {
    EnterCriticalSection(&shared_->lock);
    const std::size_t queued = shared_->songQueued;
    LeaveCriticalSection(&shared_->lock);
    return queued;
}

}  // namespace win32
}  // namespace platform
