#include "platform/win32/mp3_player.h"

#include <optional>

#include "platform/mp3/mp3_frames.h"
#include "platform/mp3/playlist.h"
#include "platform/pcm/device_format.h"
#include "platform/pcm/song_window.h"
#include "platform/win32/acm_decoder.h"
#include "platform/win32/scoped.h"
#include "platform/win32/sound_outputs.h"
#include "platform/win32/trace.h"

namespace platform {
namespace win32 {

namespace {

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
    // Set when other outputs are chosen; seen once nothing plays.
    ScopedHandle outputsEvent{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    std::optional<mp3::PlayRequest> pending;
    unsigned long generation = 0;
    bool quit = false;
    struct Outputs {
        std::string device, voice;
        int voicePercent = 100;
        unsigned long version = 0;
    } outputs;
    HWND notified = nullptr;
    UINT startedMessage = 0, stoppedMessage = 0;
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

enum class Outcome { Played, Unplayable, Replaced };

// Buffers queued before the device's stream starts: a stream that starts
// with less waits for more before the system plays any of it.
constexpr int kStartBuffers = 4;

// A song file that runs dry as soon as a newer request has come, so that no
// file, however large or endless, holds up the next press.
class SongSource : public mp3::ByteSource {
public:
    SongSource(const std::string& path, Channel& channel, unsigned long generation)
        : file_(path), channel_(channel), generation_(generation) {}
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

// The codec held open from the start in the commonest format, and one more
// for songs of another: a song never waits for the codec to be loaded.
class Decoders {
public:
    Decoders() {
        mp3::FrameHeader common{};
        common.version = 1;
        common.bitrate = 128000;
        common.sampleRate = pcm::kDeviceRate;
        common.channels = pcm::kDeviceChannels;
        common.frameBytes = 417;
        common.samplesPerFrame = 1152;
        common_.open(common);
    }
    AcmDecoder* ready(const mp3::FrameHeader& format) {
        AcmDecoder& decoder = common_.takes(format) ? common_ : other_;
        if (!decoder.takes(format) && !decoder.open(format)) return nullptr;
        decoder.restart();
        return &decoder;
    }

private:
    AcmDecoder common_, other_;
};

// One request on the player's thread; it ends when the request has been
// played or a newer one has come.
class Playback {
public:
    Playback(Channel& channel, unsigned long generation, SoundOutputs& device, Decoders& decoders)
        : channel_(channel), generation_(generation), device_(device), decoders_(decoders) {}

    // Whether a newer request cut it short.
    bool play(const mp3::PlayRequest& request) {
        mp3::Playlist playlist(request);
        while (const std::string* file = playlist.next()) {
            const Outcome outcome = playFile(*file);
            if (outcome == Outcome::Replaced) return true;
            playlist.played(outcome == Outcome::Played);
        }
        return false;
    }
    bool heard() const { return heard_; }

private:
    bool replaced() { return channel_.currentGeneration() != generation_; }

    Outcome playFile(const std::string& path) {
        SongSource source(path, channel_, generation_);
        if (!source.isOpen()) return replaced() ? Outcome::Replaced : Outcome::Unplayable;
        mp3::FrameReader reader(source);
        const bool opened = reader.open();
        if (replaced()) return Outcome::Replaced;
        if (!opened || !device_.ready()) return Outcome::Unplayable;
        AcmDecoder* decoder = decoders_.ready(reader.format());
        if (!decoder) return Outcome::Unplayable;
        pcm::SongWindow window(reader.gapless().skip, reader.gapless().length, reader.format().channels);
        pcm::ToDeviceFormat toDevice(reader.format().sampleRate, reader.format().channels);

        std::vector<std::uint8_t> frame;
        std::vector<std::int16_t> decoded, song, out;  // out: in the device's format, not yet queued
        bool streamEnded = false, heard = false;
        int held = 0;  // buffers written before the stream starts
        device_.hold();
        for (;;) {
            // Every free buffer filled: the first goes out as soon as it is full.
            while (WAVEHDR* buffer = device_.freeBuffer()) {
                if (replaced()) return Outcome::Replaced;
                while (out.size() < WaveDevice::bufferSamples() && !streamEnded) {
                    if (window.over() || !reader.next(frame)) {
                        streamEnded = true;
                        break;
                    }
                    decoded.clear();
                    song.clear();
                    decoder->decode(frame, decoded);
                    window.pass(decoded.data(), decoded.size(), song);
                    toDevice.convert(song.data(), song.size(), out);
                }
                const std::size_t count = std::min(out.size(), WaveDevice::bufferSamples());
                if (count == 0) break;
                device_.write(*buffer, out.data(), count);
                out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
                if (held >= 0 && ++held == kStartBuffers) start(held);
                heard = true;
            }
            if (held > 0) start(held);  // a song shorter than the start
            if (replaced()) return Outcome::Replaced;
            if (streamEnded && out.empty() && device_.allPlayed())
                return heard ? Outcome::Played : Outcome::Unplayable;
            HANDLE waits[2] = {channel_.wake, device_.bufferPlayed()};
            if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0)
                SetEvent(channel_.wake);  // for the thread's loop, which takes the new request
        }
    }

    void start(int& held) {
        device_.release();
        channel_.firstSamplesOut(generation_);
        held = -1;
        heard_ = true;
    }

    bool heard_ = false;
    Channel& channel_;
    unsigned long generation_;
    SoundOutputs& device_;
    Decoders& decoders_;
};

// MMCSS "Playback" where the system has it, else the highest priority of the
// process: decoding must not wait behind a game's threads.
void runAsAudioThread() {
    using SetCharacteristics = HANDLE(WINAPI*)(LPCSTR, LPDWORD);
    if (HMODULE avrt = LoadLibraryA("avrt.dll")) {
        const auto set = reinterpret_cast<SetCharacteristics>(
            reinterpret_cast<void (*)()>(GetProcAddress(avrt, "AvSetMmThreadCharacteristicsA")));
        DWORD task = 0;
        if (set && set("Playback", &task)) return;  // avrt stays loaded for the thread's life
        traceFailure("AvSetMmThreadCharacteristicsA", GetLastError(), "Playback");
    }
    traced(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != FALSE, "SetThreadPriority");
}

DWORD WINAPI playerThread(void* parameter) {
    Channel& channel = *static_cast<Channel*>(parameter);
    runAsAudioThread();
    {
        SoundOutputs outputs;  // opened now, and kept open between songs
        outputs.ready();
        unsigned long outputsChosen = 0;
        Decoders decoders;
        bool heard = false;  // since nothing played last
        for (;;) {
            HANDLE events[2] = {channel.wake, channel.outputsEvent.get()};
            const bool woken = WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0;
            EnterCriticalSection(&channel.lock);
            const bool quit = channel.quit;
            std::optional<mp3::PlayRequest> request;
            if (woken) request.swap(channel.pending);
            const unsigned long generation = channel.generation;
            const Channel::Outputs chosen = channel.outputs;
            LeaveCriticalSection(&channel.lock);
            if (quit) break;
            if (chosen.version != outputsChosen) {
                outputs.choose(chosen.device, chosen.voice, chosen.voicePercent);
                outputsChosen = chosen.version;
            }
            if (!woken) continue;  // only other outputs chosen
            outputs.silence();     // whatever played stops here
            if (request) {
                Playback playback(channel, generation, outputs, decoders);
                const bool replaced = playback.play(*request);
                heard |= playback.heard();
                if (replaced) continue;
            }
            // Once nothing more plays, nothing runs: the stream is put to rest.
            outputs.rest();
            if (heard) channel.nothingPlays();
            heard = false;
        }
    }
    channel.release();
    return 0;
}

}  // namespace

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

void Mp3Player::setOutputs(const std::string& device, const std::string& voice, int voicePercent) {
    if (!channel_) return;
    EnterCriticalSection(&channel_->lock);
    Channel::Outputs& outputs = channel_->outputs;
    outputs = {device, voice, voicePercent, outputs.version + 1};
    LeaveCriticalSection(&channel_->lock);
    // The player's thread opens them as soon as nothing plays; a song that
    // plays meanwhile goes on where it is.
    SetEvent(channel_->outputsEvent.get());
}

void Mp3Player::notify(HWND window, UINT started, UINT stopped) {
    if (!channel_) return;
    EnterCriticalSection(&channel_->lock);
    channel_->notified = window;
    channel_->startedMessage = started;
    channel_->stoppedMessage = stopped;
    LeaveCriticalSection(&channel_->lock);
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
