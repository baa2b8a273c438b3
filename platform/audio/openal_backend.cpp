/*
 * Plays the bank's sounds through a fixed pool of OpenAL sources, one slot per source. Open makes
 * the device, context and pool, then LoadBank uploads the items; Play takes a slot and hands out
 * an id that Find checks later, so ids of ended voices are ignored. Update must run regularly: it
 * starts delayed voices, moves attached ones, steps fades and returns finished slots to the pool.
 * If no device opens, a loopback device stands in and Update mixes it into a scratch buffer. If
 * that fails too, the context stays null and Play returns an empty voice.
 */
#include "platform/audio/openal_backend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace audio {

namespace {

// Voice ids carry their slot in the low bits, so finding a voice is one index.
constexpr int kSlotBits = 10;
// The low ten bits, 1023. The bits above them hold a serial number that tells apart successive
// voices in the same slot.
constexpr std::uint64_t kSlotMask = (1u << kSlotBits) - 1;

// Most time a silent stand-in mixes in one Update (a long hitch does not need to be caught up).
constexpr float kMaxStandInSeconds = 0.25f;

// Our frame is left-handed (z forward); OpenAL's is right-handed (-z forward): mirror z.
void ToAl(const engine::Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

// All state of the backend. The pool keeps its size and order once Open has returned, because a
// voice id contains the index of its slot.
struct OpenAlBackend::Impl {
    struct Slot {
        std::uint64_t id = 0;  // 0: free
        ALuint source = 0;
        int item = -1;
        int category = -1;
        float volume = 1;    // the item's volume times the caller's
        float fade = 1;      // gain left while fading out
        float fadeRate = 0;  // gain lost per second; 0 when not fading
        float delay = 0;     // seconds until the source starts
        bool started = false;
        bool loop = false;
        // Kept apart from object: once the object is gone the reference alone could not tell a
        // voice that lost its object from one that never had any.
        bool attached = false;
        engine::Ref<engine::GameObject> object;
        // Rank by start, not by Play call; FreeSlot uses it to find the oldest one-shot.
        std::uint64_t startedOrder = 0;
    };

    std::shared_ptr<const SoundBank> bank;
    std::vector<ALuint> buffers;    // one per bank item
    std::vector<int> itemCategory;  // index into categories, one per bank item
    std::vector<std::string> categories;
    std::vector<Slot> slots;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;  // mixes only when asked
    bool standIn = false;   // loopback standing in for a missing device: mixes in Update
    std::string deviceName;
    int sampleRate = 44100;
    // Keeps the fraction of a frame left over between updates.
    float standInFrames = 0;     // frames owed to the stand-in mixer
    std::vector<float> scratch;  // where the stand-in mixes to

    bool muted = false;
    // Counts voices handed out; forms the upper part of the id.
    std::uint64_t serial = 0;
    std::uint64_t order = 0;

    bool ok() const { return context != nullptr; }
    // The current context is shared by the whole process, so it is checked before AL calls.
    // Without a context this does nothing.
    void Bind() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Voice 2051 is serial 2 in slot 3 (2 * 1024 + 3). When slot 3 is reused its id changes, so
    // the old voice no longer matches and gives nullptr. Empty voices are turned away before
    // indexing, because the pool is empty when OpenAL failed to start.
    Slot* Find(Voice v) {
        if (!v) return nullptr;
        Slot& s = slots[v.id & kSlotMask];
        return s.id == v.id ? &s : nullptr;
    }
    const Slot* Find(Voice v) const { return const_cast<Impl*>(this)->Find(v); }

    int CategoryIndex(std::string_view name) const {
        for (std::size_t i = 0; i < categories.size(); ++i)
            if (categories[i] == name) return static_cast<int>(i);
        return -1;
    }
    // Adds the name when it is new. Indices stay valid because categories are never removed.
    int InternCategory(std::string_view name) {
        const int i = CategoryIndex(name);
        if (i >= 0) return i;
        categories.emplace_back(name);
        return static_cast<int>(categories.size() - 1);
    }

    // Returns the slot to the pool but keeps its AL source, which lives until Close. The source is
    // stopped first, since OpenAL refuses to change the buffer of a playing one. Clearing the id
    // makes outstanding voices stale.
    void Release(Slot& s) {
        if (s.source) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
        }
        const ALuint source = s.source;
        s = Slot{};
        s.source = source;
    }

    void ApplyGain(const Slot& s) const { alSourcef(s.source, AL_GAIN, std::max(0.0f, s.volume * s.fade)); }

    void PlaceAt(const Slot& s, const engine::GameObject& obj) const {
        ALfloat p[3];
        ToAl(obj.position(), p);
        alSourcefv(s.source, AL_POSITION, p);
    }

    // Without a fade time, or before the source has started, there is nothing to fade and the slot
    // is freed at once. Otherwise Update lowers the gain by fadeRate per second. A voice at full
    // gain told to fade over 2 s loses 0.5 per second; when it is down to 0.5, a second request
    // for 0.5 s raises the rate to 1, while one for 5 s (0.1 per second) changes nothing.
    void FadeOrStop(Slot& s, float fade) {
        if (fade <= 0 || !s.started) {
            Release(s);
            return;
        }
        const float rate = s.fade / fade;
        s.fadeRate = s.fadeRate > 0 ? std::max(s.fadeRate, rate) : rate;  // an earlier, faster fade wins
    }

    // Gives the first free slot, or else takes over the one-shot that started longest ago. Loops
    // and voices still waiting for their delay are never taken, so the result is nullptr when they
    // fill the pool.
    Slot* FreeSlot() {
        Slot* oldest = nullptr;
        for (Slot& s : slots) {
            if (s.id == 0) return &s;
            if (!s.loop && s.started && (!oldest || s.startedOrder < oldest->startedOrder)) oldest = &s;
        }
        if (oldest) Release(*oldest);
        return oldest;
    }

    bool Open(const Options& options);
    void LoadBank();
    void Close();
};

// On failure it may leave a device or context behind; the caller must then run Close.
bool OpenAlBackend::Impl::Open(const Options& options) {
    sampleRate = options.sampleRate;
    std::vector<ALCint> attrs{ALC_MONO_SOURCES, options.voices, ALC_STEREO_SOURCES, 1};
    if (options.output == Output::Device) device = alcOpenDevice(nullptr);
    if (!device) {
        // No device (or a loopback asked for): mix into memory. As a stand-in, Update does the mixing.
        standIn = options.output == Output::Device;
        loopback = true;
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device) return false;
        attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                   ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE});
    }
    // OpenAL reads the attribute list up to a terminating zero.
    attrs.push_back(0);
    context = alcCreateContext(device, attrs.data());
    if (!context) return false;
    alcMakeContextCurrent(context);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName = standIn ? "none" : loopback ? "loopback" : name ? name : "";

    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);  // objects are teleported now and then; a pitch jump would be wrong
    // At most 1023 slots, so that an index always fits the low bits of an id.
    slots.resize(static_cast<std::size_t>(std::clamp(options.voices, 1, static_cast<int>(kSlotMask))));
    for (Slot& s : slots) {
        // Made one at a time, so that if the driver runs out, the sources obtained so far still
        // form a usable, smaller pool.
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) {
            s.source = 0;
            break;
        }
        // Full gain up to 4 units, then 4 / distance: half at 8, a tenth at 40. Past 150 it falls
        // no further.
        alSourcef(s.source, AL_REFERENCE_DISTANCE, 4.0f);
        alSourcef(s.source, AL_MAX_DISTANCE, 150.0f);
        alSourcef(s.source, AL_ROLLOFF_FACTOR, 1.0f);
    }
    // Must happen before any voice exists, since removing slots could shift the indices held in
    // ids.
    std::erase_if(slots, [](const Slot& s) { return s.source == 0; });
    // Two floats per frame. At 44100 Hz this is room for 11026 frames, one more than Update ever
    // asks for.
    if (standIn) scratch.resize(static_cast<std::size_t>(kMaxStandInSeconds * sampleRate + 1) * 2);
    return !slots.empty();
}

// Uploads the items in bank order, so one index serves the bank, buffers and itemCategory alike.
void OpenAlBackend::Impl::LoadBank() {
    const auto& items = bank->items();
    buffers.assign(items.size(), 0);
    itemCategory.resize(items.size());
    if (!items.empty()) alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SoundItem& item = items[i];
        alBufferData(buffers[i], AL_FORMAT_MONO16, item.pcm.data(),
                     static_cast<ALsizei>(item.pcm.size() * sizeof(std::int16_t)), kBankSampleRate);
        itemCategory[i] = InternCategory(item.category);
    }
}

// Also cleans up after a failed Open, and a repeated call does nothing. The order matters: sources
// go before the buffers they may still hold, the context is released before it is destroyed, and
// the device is closed last.
void OpenAlBackend::Impl::Close() {
    if (context) {
        Bind();
        for (Slot& s : slots) {
            if (!s.source) continue;
            alSourceStop(s.source);
            alDeleteSources(1, &s.source);
        }
        if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    slots.clear();
    context = nullptr;
    device = nullptr;
}

OpenAlBackend::OpenAlBackend() : OpenAlBackend(Options{}) {}

OpenAlBackend::OpenAlBackend(Options options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    // Set before OpenAL is tried, so HasItem and bank() work even when sound is off.
    m.bank =
        options.bank ? std::move(options.bank) : std::make_shared<const SoundBank>(SoundBank::Synthesize());
    if (!m.Open(options)) {
        m.Close();
        engine::log::Warn("Audio: OpenAL could not start; sound is off");
        return;
    }
    m.LoadBank();
    if (m.standIn)
        engine::log::Info("Audio: no sound device; sound runs silently");
    else if (!m.loopback)
        engine::log::Info("Audio: OpenAL Soft on \"{}\", {} sources", m.deviceName, m.slots.size());
}

OpenAlBackend::~OpenAlBackend() {
    impl_->Close();
}

Voice OpenAlBackend::Play(std::string_view item, const PlayOptions& opts) {
    Impl& m = *impl_;
    // Looked up before checking for a context, so a wrong name is reported on machines without
    // sound too.
    const int index = m.bank->IndexOf(item);
    if (index < 0) {
        engine::log::Warn("Audio: no audio item \"{}\"", item);
        return {};
    }
    if (!m.ok()) return {};
    m.Bind();
    Impl::Slot* s = m.FreeSlot();
    if (!s) {
        engine::log::Warn("Audio: every source is busy with a loop; \"{}\" not played", item);
        return {};
    }
    const SoundItem& bankItem = m.bank->items()[static_cast<std::size_t>(index)];
    // The serial is raised first, so even slot 0 gets a nonzero id: the first voice there is 1024.
    // Zero would mark the slot as free.
    s->id = (++m.serial << kSlotBits) | static_cast<std::uint64_t>(s - m.slots.data());
    s->item = index;
    // A category given by the caller replaces the item's own for this voice only.
    s->category = opts.category.empty() ? m.itemCategory[static_cast<std::size_t>(index)]
                                        : m.InternCategory(opts.category);
    s->volume = bankItem.volume * std::max(0.0f, opts.volume);
    s->loop = opts.loop || bankItem.loop;
    s->delay = std::max(0.0f, opts.delay);
    s->attached = opts.attachTo != nullptr;
    s->object = opts.attachTo;

    const ALuint src = s->source;
    // A reused source keeps the settings of its previous voice, so buffer, looping, pitch, gain,
    // relative mode and position are all set again.
    alSourcei(src, AL_BUFFER, static_cast<ALint>(m.buffers[static_cast<std::size_t>(index)]));
    alSourcei(src, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
    // OpenAL accepts only pitches above zero.
    alSourcef(src, AL_PITCH, std::clamp(opts.pitch, 0.05f, 8.0f));
    m.ApplyGain(*s);
    if (s->attached) {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        m.PlaceAt(*s, *opts.attachTo);
    } else {
        // Not placed in the world: heard from the listener's own position, at full gain.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
    }
    // A delayed voice keeps its prepared source silent until Update has counted the delay down.
    if (s->delay <= 0) {
        alSourcePlay(src);
        s->started = true;
        s->startedOrder = ++m.order;
    }
    return Voice{s->id};
}

void OpenAlBackend::Stop(Voice v, float fade) {
    Impl& m = *impl_;
    m.Bind();
    if (Impl::Slot* s = m.Find(v)) m.FadeOrStop(*s, fade);
}

void OpenAlBackend::SetPitch(Voice v, float pitch) {
    Impl& m = *impl_;
    m.Bind();
    if (Impl::Slot* s = m.Find(v)) alSourcef(s->source, AL_PITCH, std::clamp(pitch, 0.05f, 8.0f));
}

// Starts again from the item's own volume, so repeated calls do not pile up: an item at 0.8 set to
// 0.5 gives 0.4 each time. A running fade still applies on top.
void OpenAlBackend::SetVolume(Voice v, float volume) {
    Impl& m = *impl_;
    m.Bind();
    if (Impl::Slot* s = m.Find(v)) {
        s->volume = m.bank->items()[static_cast<std::size_t>(s->item)].volume * std::max(0.0f, volume);
        m.ApplyGain(*s);
    }
}

bool OpenAlBackend::IsPlaying(Voice v) const {
    const Impl& m = *impl_;
    const Impl::Slot* s = m.Find(v);
    if (!s) return false;
    // Asking OpenAL would give the wrong answer here, as a source waiting for its delay is not
    // playing yet.
    if (!s->started) return true;
    m.Bind();
    // A voice that has ended reads as stopped at once, even before Update frees its slot.
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::StopCategory(std::string_view category, float fade) {
    Impl& m = *impl_;
    // Looked up without interning: a category not seen before has no voices, so it need not be
    // added.
    const int c = m.CategoryIndex(category);
    if (c < 0) return;
    m.Bind();
    for (Impl::Slot& s : m.slots)
        if (s.id && s.category == c) m.FadeOrStop(s, fade);
}

void OpenAlBackend::MuteAll(bool mute) {
    Impl& m = *impl_;
    // Stored even without a context, so muted() reports what was asked for.
    m.muted = mute;
    if (!m.ok()) return;
    m.Bind();
    // Only the listener's gain changes. Voices run on while muted, so one-shots end on time and
    // loops are heard again when unmuted.
    alListenerf(AL_GAIN, mute ? 0.0f : 1.0f);
}

bool OpenAlBackend::muted() const {
    return impl_->muted;
}

void OpenAlBackend::SetListener(const engine::Vec3& pos, const engine::Quat& rot) {
    Impl& m = *impl_;
    if (!m.ok()) return;
    m.Bind();
    ALfloat p[3], at[3], up[3];
    ToAl(pos, p);
    ToAl(rot * engine::kForward, at);
    ToAl(rot * engine::kUp, up);
    // OpenAL expects the forward vector first, then the up vector.
    const ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Takes each busy slot through its object, delay, fade and end in that order. Releasing a slot
// does not move the others, so it can be done inside the loop.
void OpenAlBackend::Update(float dt) {
    Impl& m = *impl_;
    if (!m.ok()) return;
    m.Bind();
    dt = std::max(0.0f, dt);
    for (Impl::Slot& s : m.slots) {
        if (!s.id) continue;
        if (s.attached) {
            // Checked before the delay, so a voice whose object is gone never starts.
            const engine::GameObject* obj = s.object.get();
            if (!obj || obj->destroyed()) {
                m.Release(s);
                continue;
            }
            m.PlaceAt(s, *obj);
        }
        if (!s.started) {
            s.delay -= dt;
            if (s.delay <= 0) {
                alSourcePlay(s.source);
                s.started = true;
                s.startedOrder = ++m.order;
            }
            // Fading and the end check wait until the next update, also for a voice started just
            // now.
            continue;
        }
        if (s.fadeRate > 0) {
            s.fade -= s.fadeRate * dt;
            if (s.fade <= 0) {
                m.Release(s);
                continue;
            }
            // The fade is linear: with a rate of 2 and a dt of 0.1, the gain factor drops from 1
            // to 0.8.
            m.ApplyGain(s);
        }
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // A looping source does not stop by itself, so loops leave the pool by Stop, StopCategory
        // or the loss of their object.
        if (state == AL_STOPPED) m.Release(s);
    }
    if (m.standIn) {
        // Keep the stand-in's clock running, so one-shots end as they would on a real device.
        m.standInFrames = std::min(m.standInFrames + dt * static_cast<float>(m.sampleRate),
                                   kMaxStandInSeconds * static_cast<float>(m.sampleRate));
        // Only whole frames can be mixed; the rest is carried over. At 44100 Hz a dt of 0.0163
        // owes 718.83 frames: 718 are mixed and 0.83 stays for the next update.
        const int frames = static_cast<int>(m.standInFrames);
        if (frames > 0) {
            alcRenderSamplesSOFT(m.device, m.scratch.data(), frames);
            m.standInFrames -= static_cast<float>(frames);
        }
    }
}

bool OpenAlBackend::HasItem(std::string_view item) const {
    return impl_->bank->IndexOf(item) >= 0;
}

bool OpenAlBackend::silent() const {
    const Impl& m = *impl_;
    return !m.ok() || m.loopback;
}

const std::string& OpenAlBackend::deviceName() const {
    return impl_->deviceName;
}

const SoundBank& OpenAlBackend::bank() const {
    return *impl_->bank;
}

// Counts delayed and fading voices too, and finished ones until the next Update frees them.
int OpenAlBackend::voicesInUse() const {
    return static_cast<int>(std::count_if(impl_->slots.begin(), impl_->slots.end(),
                                          [](const Impl::Slot& s) { return s.id != 0; }));
}

void OpenAlBackend::Render(float* interleavedStereo, int frames) {
    Impl& m = *impl_;
    if (!m.ok() || !m.loopback || m.standIn || frames <= 0) {
        std::fill(interleavedStereo, interleavedStereo + 2 * std::max(frames, 0), 0.0f);
        return;
    }
    m.Bind();
    alcRenderSamplesSOFT(m.device, interleavedStereo, frames);
}

std::unique_ptr<AudioBackend> MakeOpenAlBackend() {
    return std::make_unique<OpenAlBackend>();
}

}  // namespace audio
