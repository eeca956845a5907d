#include "platform/win32/mp3_player.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/decode/open_song.h"
#include "platform/mp3/mp3_frames.h"
#include "platform/mp3/playlist.h"
#include "platform/pcm/device_format.h"
#include "platform/pcm/normalization.h"
#include "platform/pcm/stall_watch.h"
#include "platform/win32/scoped.h"
#include "platform/win32/song_decoders.h"
#include "platform/win32/song_file.h"
#include "platform/win32/sound_outputs.h"
#include "platform/win32/system_library.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

namespace {

volatile LONG playing = 0;  // the player's thread plays a request

LONGLONG now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

}  // namespace

// What the GUI thread hands to the player's thread: the latest request and
// its number. Shared by both; the last to let go frees it.
struct Mp3Player::Channel {
    Channel() { InitializeCriticalSection(&lock); }
    ~Channel() { DeleteCriticalSection(&lock); }

    CRITICAL_SECTION lock;
    ScopedHandle wakeEvent{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    const HANDLE wake = wakeEvent.get();
    // Set when other outputs are chosen or M4A songs are armed; seen once nothing plays.
    ScopedHandle outputsEvent{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    std::optional<mp3::PlayRequest> pending;
    unsigned long generation = 0;
    bool quit = false;
    std::string prepareMp4;  // an M4A among the songs armed; empty: none
    struct Outputs {
        DeviceChoice device, voice;
        int voicePercent = 100;
        Platform::Normalize normalize = Platform::Normalize::Off;
        const LoudnessMeasurer* loudness = nullptr;
        DeviceChoice microphone;
        int micWhileSong = 0;
        unsigned long version = 0;
    } outputs;
    std::vector<std::string> lostDevices;  // as the player's thread last saw them
    HWND notified = nullptr;
    UINT startedMessage = 0, stoppedMessage = 0, loopedMessage = 0;
    LONGLONG requested = 0;
    LONGLONG firstSamples = 0;
    volatile LONG holders = 2;

    void release() {
        if (InterlockedDecrement(&holders) == 0) delete this;
    }
    unsigned long currentGeneration() {
        EnterCriticalSection(&lock);
        const unsigned long g = generation;
        LeaveCriticalSection(&lock);
        return g;
    }
    void firstSamplesOut(unsigned long of) {
        EnterCriticalSection(&lock);
        if (generation == of && firstSamples == 0) firstSamples = now();
        const HWND window = notified;
        const UINT message = startedMessage;
        LeaveCriticalSection(&lock);
        if (window) PostMessageA(window, message, of, 0);
    }
    void noteLostDevices(const std::vector<std::string>& lost) {
        EnterCriticalSection(&lock);
        lostDevices = lost;
        LeaveCriticalSection(&lock);
    }
    void nothingPlays() {
        EnterCriticalSection(&lock);
        const HWND window = notified;
        const UINT message = stoppedMessage;
        LeaveCriticalSection(&lock);
        if (window) PostMessageA(window, message, 0, 0);
    }
};

namespace {

using Channel = Mp3Player::Channel;

enum class Outcome { Played, Unplayable, Replaced, DeviceLost };

// Frames queued before the stream starts: enough for the first periods,
// little enough that the first sound is not kept waiting for the rest.
constexpr std::uint32_t kStartFrames = pcm::kDeviceRate * 20 / 1000;
// The longest a wait on the player's thread lasts; the device signals every
// period (about 10 ms) while it plays.
constexpr DWORD kWaitLimit = 100;
constexpr DWORD kIdleWaitLimit = 10000;

// A song file that runs dry as soon as a newer request has come, so that no
// file, however large or endless, holds up the next press.
class SongSource : public mp3::ByteSource {
public:
    SongSource(const std::string& path, Channel& channel, unsigned long generation)
        : file_(openSongFile(path)), channel_(channel), generation_(generation) {}
    bool isOpen() const { return file_.isOpen(); }
    bool replaced() { return channel_.currentGeneration() != generation_; }
    std::size_t read(std::uint8_t* into, std::size_t size) override { return replaced() ? 0 : file_.read(into, size); }
    void skip(std::uint64_t size) override {
        if (!replaced()) file_.skip(size);
    }

private:
    mp3::FileSource file_;
    Channel& channel_;
    unsigned long generation_;
};

// One request on the player's thread; it ends when the request has been
// played, a newer one has come, or the device the user hears has gone.
class Playback {
public:
    Playback(Channel& channel, unsigned long generation, SoundOutputs& outputs, SongDecoders& decoders,
             const LoudnessMeasurer* loudness)
        : channel_(channel), generation_(generation), outputs_(outputs), decoders_(decoders), loudness_(loudness) {}

    Outcome play(const mp3::PlayRequest& request) {
        mp3::Playlist playlist(request);
        while (const std::string* file = playlist.next()) {
            const Outcome outcome = playFile(*file);
            if (outcome == Outcome::Replaced || outcome == Outcome::DeviceLost) return outcome;
            playlist.played(outcome == Outcome::Played);
        }
        return Outcome::Played;
    }
    bool heard() const { return heard_; }
    // Whether a device took any of it: one that failed before is no reason to stay silent.
    bool reachedDevice() const { return stall_.reached(); }

private:
    bool replaced() { return channel_.currentGeneration() != generation_; }

    Outcome playFile(const std::string& path) {
        auto source = std::make_unique<SongSource>(path, channel_, generation_);
        if (!source->isOpen()) return replaced() ? Outcome::Replaced : Outcome::Unplayable;
        const std::unique_ptr<decode::Decoder> decoder = decode::openSong(std::move(source), decoders_);
        if (replaced()) return Outcome::Replaced;
        if (!decoder || !outputs_.ready()) return Outcome::Unplayable;
        // Its gain, if it was measured; a song not measured yet plays as it is.
        outputs_.setSongGain(loudness_ && outputs_.normalizes() ? pcm::normalizationGain(loudness_->find(path))
                                                               : pcm::kUnity);
        pcm::ToDeviceFormat toDevice(decoder->format().sampleRate, decoder->format().channels);

        std::vector<std::int16_t> song, out;  // out: in the device's format, not yet written
        bool streamEnded = false, wrote = false;
        outputs_.hold();
        std::uint64_t written = 0;
        for (;;) {
            if (replaced()) return Outcome::Replaced;
            // As much as the device takes; before the start, only the start.
            std::uint32_t room = outputs_.room();
            if (!outputs_.started()) room = std::min(room, kStartFrames);
            while (room > 0) {
                while (out.size() < std::size_t{room} * pcm::kDeviceChannels && !streamEnded) {
                    song.clear();
                    if (!decoder->decode(song)) {
                        streamEnded = true;
                        break;
                    }
                    toDevice.convert(song.data(), song.size(), out);
                }
                const auto frames =
                    static_cast<std::uint32_t>(std::min<std::size_t>(room, out.size() / pcm::kDeviceChannels));
                if (frames == 0) break;
                outputs_.write(out.data(), frames);
                written += frames;
                out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(frames * pcm::kDeviceChannels));
                room -= frames;
                wrote = true;
            }
            if (replaced()) return Outcome::Replaced;
            if (outputs_.mainLost()) return Outcome::DeviceLost;
            if (wrote && !outputs_.started()) {
                start();
                continue;  // the rest of the queue at once
            }
            const std::uint32_t queued = outputs_.queued();
            if (outputs_.mainLost()) return Outcome::DeviceLost;
            if (streamEnded && out.empty() && queued == 0) return wrote ? Outcome::Played : Outcome::Unplayable;
            // A device that stops taking sound without a word has gone as well.
            if (stall_.stalled(written, queued, GetTickCount())) {
                outputs_.abandonMain();
                return Outcome::DeviceLost;
            }
            HANDLE waits[2] = {channel_.wake, outputs_.periodPassed()};
            if (WaitForMultipleObjects(2, waits, FALSE, kWaitLimit) == WAIT_OBJECT_0)
                SetEvent(channel_.wake);  // for the thread's loop, which takes the new request
        }
    }

    void start() {
        outputs_.start();
        stall_.started(GetTickCount());
        channel_.firstSamplesOut(generation_);
        heard_ = true;
    }

    bool heard_ = false;
    pcm::StallWatch stall_;
    Channel& channel_;
    unsigned long generation_;
    SoundOutputs& outputs_;
    SongDecoders& decoders_;
    const LoudnessMeasurer* loudness_;
};

// The highest priority of the process, then MMCSS "Playback" where the
// system has it: decoding must not wait behind a game's threads. The first
// is asked for in any case, since a system may have avrt and do nothing with
// it (Wine's is a stub, which left the thread at normal priority under load).
void runAsAudioThread() {
    traced(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != FALSE, "SetThreadPriority");
    using SetCharacteristics = HANDLE(WINAPI*)(LPCSTR, LPDWORD);
    const auto set = systemFunction<SetCharacteristics>("avrt.dll", "AvSetMmThreadCharacteristicsA");
    DWORD task = 0;
    if (set && !set("Playback", &task)) traceFailure("AvSetMmThreadCharacteristicsA", GetLastError(), "Playback");
}

DWORD WINAPI playerThread(void* parameter) {
    Channel& channel = *static_cast<Channel*>(parameter);
    runAsAudioThread();
    {
        SoundOutputs outputs;  // opened now, and kept open between songs
        outputs.ready();
        unsigned long outputsChosen = 0;
        const LoudnessMeasurer* loudness = nullptr;
        SongDecoders decoders(true, channel.wake);
        bool heard = false;  // since nothing played last
        for (;;) {
            channel.noteLostDevices(outputs.lostDevices());
            HANDLE events[3] = {channel.wake, channel.outputsEvent.get(), outputs.systemChanged()};
            const DWORD woke = WaitForMultipleObjects(3, events, FALSE,
                                                      outputs.missing() ? SoundOutputs::kLookInterval : kIdleWaitLimit);
            EnterCriticalSection(&channel.lock);
            const bool quit = channel.quit;
            std::optional<mp3::PlayRequest> request;
            if (woke == WAIT_OBJECT_0) request.swap(channel.pending);
            const unsigned long generation = channel.generation;
            const Channel::Outputs chosen = channel.outputs;
            const HWND window = channel.notified;
            const UINT looped = channel.loopedMessage;
            std::string prepareMp4;
            prepareMp4.swap(channel.prepareMp4);
            LeaveCriticalSection(&channel.lock);
            if (quit) break;
            if (!prepareMp4.empty()) decoders.prepareMp4(prepareMp4);
            if (chosen.version != outputsChosen) {
                outputs.notifyLooped(window, looped);
                outputs.setMicrophone(chosen.microphone, static_cast<pcm::MicWhileSong>(chosen.micWhileSong));
                outputs.choose(chosen.device, chosen.voice, chosen.voicePercent, chosen.normalize);
                loudness = chosen.loudness;
                outputsChosen = chosen.version;
            } else if (woke == WAIT_OBJECT_0 + 2) {
                outputs.refresh(true);
            } else {
                outputs.lookAgain();
            }
            if (woke != WAIT_OBJECT_0) continue;
            outputs.hold();  // whatever played stops here
            if (request) {
                InterlockedExchange(&playing, 1);
                Playback playback(channel, generation, outputs, decoders, loudness);
                Outcome outcome = playback.play(*request);
                heard |= playback.heard();
                // A device that went: the song plays where it can instead when
                // the device took none of it, else it ends and the next plays there.
                if (outcome == Outcome::DeviceLost) {
                    outputs.refresh();
                    if (!playback.reachedDevice()) {
                        Playback again(channel, generation, outputs, decoders, loudness);
                        outcome = again.play(*request);
                        heard |= again.heard();
                        if (outcome == Outcome::DeviceLost) outputs.refresh();
                    }
                }
                if (outcome == Outcome::Replaced) continue;
            }
            // Once nothing more plays, nothing runs.
            outputs.rest();
            InterlockedExchange(&playing, 0);
            if (heard) channel.nothingPlays();
            heard = false;
        }
    }
    channel.release();
    return 0;
}

}  // namespace

bool songPlaying() { return playing != 0; }

Mp3Player::Mp3Player() : channel_(new Channel) {
    // A small stack: the player's thread decodes a frame at a time.
    constexpr SIZE_T kStackReservation = 256 * 1024;
    const ScopedHandle thread(
        CreateThread(nullptr, kStackReservation, &playerThread, channel_, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!traced(static_cast<bool>(thread), "CreateThread", "player")) {
        delete channel_;
        channel_ = nullptr;
    }
}

Mp3Player::~Mp3Player() {
    if (!channel_) return;
    EnterCriticalSection(&channel_->lock);
    channel_->quit = true;
    LeaveCriticalSection(&channel_->lock);
    SetEvent(channel_->wake);
    channel_->release();
}

unsigned long Mp3Player::play(int count, const std::vector<std::string>& files) {
    if (!channel_) return 0;
    const LONGLONG requested = now();
    EnterCriticalSection(&channel_->lock);
    channel_->pending = mp3::planPlay(count, files);
    const unsigned long ticket = ++channel_->generation;
    channel_->requested = requested;
    channel_->firstSamples = 0;
    LeaveCriticalSection(&channel_->lock);
    SetEvent(channel_->wake);
    return ticket;
}

void Mp3Player::prepare(const std::vector<std::string>& files) {
    if (!channel_) return;
    const auto mp4 = std::find_if(files.begin(), files.end(), [](const std::string& file) {
        const std::size_t dot = file.rfind('.');
        if (dot == std::string::npos) return false;
        std::string ending = file.substr(dot + 1);
        for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return ending == "m4a" || ending == "mp4" || ending == "m4b";
    });
    if (mp4 == files.end()) return;
    EnterCriticalSection(&channel_->lock);
    channel_->prepareMp4 = *mp4;
    LeaveCriticalSection(&channel_->lock);
    SetEvent(channel_->outputsEvent.get());
}

template <typename Change>
void Mp3Player::changeOutputs(Change change) {
    if (!channel_) return;
    EnterCriticalSection(&channel_->lock);
    const bool changed = change(channel_->outputs);
    if (changed) ++channel_->outputs.version;
    LeaveCriticalSection(&channel_->lock);
    // The player's thread opens them as soon as nothing plays; a song that
    // plays meanwhile goes on where it is. The same choice again asks nothing of it.
    if (changed) SetEvent(channel_->outputsEvent.get());
}

void Mp3Player::setOutputs(const DeviceChoice& device, const DeviceChoice& voice, int voicePercent) {
    changeOutputs([&](Channel::Outputs& outputs) {
        if (outputs.device == device && outputs.voice == voice && outputs.voicePercent == voicePercent) return false;
        outputs.device = device;
        outputs.voice = voice;
        outputs.voicePercent = voicePercent;
        return true;
    });
}

void Mp3Player::setNormalize(Platform::Normalize normalize, const LoudnessMeasurer* measurer) {
    changeOutputs([&](Channel::Outputs& outputs) {
        if (outputs.normalize == normalize && outputs.loudness == measurer) return false;
        outputs.normalize = normalize;
        outputs.loudness = measurer;
        return true;
    });
}

void Mp3Player::setMicrophone(const DeviceChoice& microphone, int whileSong) {
    changeOutputs([&](Channel::Outputs& outputs) {
        if (outputs.microphone == microphone && outputs.micWhileSong == whileSong) return false;
        outputs.microphone = microphone;
        outputs.micWhileSong = whileSong;
        return true;
    });
}

void Mp3Player::notify(HWND window, UINT started, UINT stopped, UINT microphoneLooped) {
    if (!channel_) return;
    EnterCriticalSection(&channel_->lock);
    channel_->notified = window;
    channel_->startedMessage = started;
    channel_->stoppedMessage = stopped;
    channel_->loopedMessage = microphoneLooped;
    LeaveCriticalSection(&channel_->lock);
}

std::vector<std::string> Mp3Player::lostDevices() const {
    if (!channel_) return {};
    EnterCriticalSection(&channel_->lock);
    std::vector<std::string> lost = channel_->lostDevices;
    LeaveCriticalSection(&channel_->lock);
    return lost;
}

Mp3Player::Timing Mp3Player::timing() const {
    Timing t;
    if (!channel_) return t;
    EnterCriticalSection(&channel_->lock);
    t.requested = channel_->requested;
    t.firstSamples = channel_->firstSamples;
    LeaveCriticalSection(&channel_->lock);
    return t;
}

}  // namespace win32
}  // namespace platform
