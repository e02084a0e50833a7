/*
 * Plays music from the disc and effects from a wave file through two separate libraries, with
 * soundFlags telling which of them has started. An effect's data goes from the file into a cache
 * slot, and a channel then holds the sound opened from that slot. SoundInit comes before
 * ReadWaveDirectory, which reports a bad file just when the device has started; until the
 * directory is read all sizes are 0 and PlayEffect plays nothing. A chosen music number is kept
 * both here and in the game state.
 */
#include "shell/sound.h"

#include "engine/file_handle.h"
#include "engine/heap_buffer.h"
#include "platform/cdaudio.h"
#include "platform/dsound.h"
#include "shell/message_boxes.h"
#include "world/game_state.h"

namespace {

constexpr const char* kWaveFile = "WAVE.DAT";
constexpr uint32_t kWaveDirectoryBytes = kWaveEntryCount * 8;
constexpr uint8_t kNoEffect = 255;
constexpr uint16_t kNoMusic = 0xFFFF;
constexpr uint32_t kRecordedNone = 255;
constexpr uint32_t kEffectRate = 22050;
constexpr int kFirstSoundEffect = 8;
constexpr int32_t kStopFade = 5;

struct Channel {
    int32_t handle = 0;
    uint8_t effect = kNoEffect;
};

uint32_t soundFlags = 0;
uint32_t waveOffsets[kWaveEntryCount] = {};
uint32_t waveSizes[kWaveEntryCount] = {};
int32_t cdHandle = -1;
uint32_t trackCount = 0;
uint16_t currentMusic = kNoMusic;
int32_t soundContext = 0;
Channel channels[kSoundChannelCount];
HeapBuffer cacheSlots[kEffectCacheSlots];
// Filled by hand because 0 is a real entry: a zeroed table would claim that each slot already
// holds effect 0.
uint8_t slotEffects[kEffectCacheSlots] = {kNoEffect, kNoEffect, kNoEffect, kNoEffect, kNoEffect, kNoEffect};
int rotation = 0;

// The wave directory stores its numbers high byte first: the bytes 0, 0, 1, 128 give 256 + 128 =
// 384.
uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void EmptySlot(int slot) {
    cacheSlots[slot].Free();
    slotEffects[slot] = kNoEffect;
}

void FreeChannel(Channel& c) {
    DSoundClose(c.handle);
    c.handle = 0;
    c.effect = kNoEffect;
}

// Opens the file afresh for each load, and a read that comes up short counts as a failure.
bool LoadEffect(int n, uint8_t* destination) {
    FileHandle file;
    if (!file.Open(kWaveFile, FileHandle::READ)) return false;
    return file.ReadAt(waveOffsets[n], destination, waveSizes[n]) == int(waveSizes[n]);
}

// Fills the slot with effect n; false (the slot empty) when it cannot.
bool LoadIntoSlot(int slot, int n) {
    // The old entry goes first, so that a failed allocation cannot leave the slot named after data
    // that is gone.
    EmptySlot(slot);
    if (cacheSlots[slot].Alloc(waveSizes[n]) == 0) ReportOutOfMemory();  // kind 1 ends the program
    if (cacheSlots[slot].Data() == nullptr) return false;
    slotEffects[slot] = uint8_t(n);
    if (!LoadEffect(n, cacheSlots[slot].Data())) {
        // Without this a later GetEffectSlot would find n in the slot and play data that was never
        // fully read.
        EmptySlot(slot);
        return false;
    }
    return true;
}

bool EffectIsPlayed(uint8_t effect) {
    for (const Channel& c : channels)
        if (c.effect == effect) return true;
    return false;
}

// The cache slot holding effect n, loading it when needed; -1 when it cannot be loaded.
int GetEffectSlot(int n) {
    // Sounds that ended by themselves give their channels back here. PlayEffect relies on this
    // step before it looks for a free channel.
    for (Channel& c : channels)
        if (c.effect != kNoEffect && !DSoundIsPlaying(c.handle)) FreeChannel(c);
    // The choice runs from cheapest to costliest: a slot that already holds n, an empty slot, a
    // slot whose effect no channel plays, and last the slot whose turn it is.
    for (int slot = 0; slot < kEffectCacheSlots; ++slot)
        if (slotEffects[slot] == n) return slot;
    for (int slot = 0; slot < kEffectCacheSlots; ++slot)
        if (slotEffects[slot] == kNoEffect) return LoadIntoSlot(slot, n) ? slot : -1;
    for (int slot = 0; slot < kEffectCacheSlots; ++slot)
        if (!EffectIsPlayed(slotEffects[slot])) return LoadIntoSlot(slot, n) ? slot : -1;
    // Every slot is being played: the sounds keep their own copies, so the
    // slots take turns.
    int slot = rotation;
    // The turn moves on even if the load then fails; after slot 5 comes slot 0.
    rotation = (rotation + 1) % kEffectCacheSlots;
    return LoadIntoSlot(slot, n) ? slot : -1;
}

// Stops and frees the channels whose effect number passes the given test. Free channels must be
// skipped before that test, because their 255 would pass as an effect of 8 or more.
template <typename InGroup>
void StopChannels(InGroup inGroup) {
    if (!(soundFlags & SOUND_DEVICE_STARTED)) return;
    for (Channel& c : channels) {
        if (c.effect == kNoEffect || !inGroup(c.effect)) continue;
        DSoundStop(c.handle, kStopFade);
        FreeChannel(c);
    }
}

// Keeps the service's number and the game state's number in step.
void RecordMusic(uint32_t n) {
    currentMusic = uint16_t(n);
    GameStateSetMusic(n);
}

}  // namespace

int SoundInit() {
    currentMusic = kNoMusic;
    soundFlags = 0;
    trackCount = 0;
    if (!CDAudioInitialize()) {
        WarningBox("CD音效的初始设定失败。");
        return 0;
    }
    soundFlags |= SOUND_CD_STARTED;
    cdHandle = CDAudioOpen(kDiscVolumeName);
    if (cdHandle < 0) {
        // CD audio is ended again at once, because SoundShutdown ends it just while its flag is
        // set.
        cdHandle = -1;
        CDAudioTerminate();
        soundFlags &= ~SOUND_CD_STARTED;
        return 0;
    }
    trackCount = CDAudioGetNumTracks(cdHandle);
    for (Channel& c : channels) c = Channel{};
    for (int slot = 0; slot < kEffectCacheSlots; ++slot) EmptySlot(slot);
    rotation = 0;
    soundContext = DSoundInitialize(platform::GetMainWindow(), 0);
    // A sound device that fails to start still lets the call return 1: music plays and effects
    // stay silent.
    if (soundContext != 0) soundFlags |= SOUND_DEVICE_STARTED;
    return 1;
}

void ReadWaveDirectory() {
    // Cleared first, so that a failed read leaves sizes of 0, which PlayEffect refuses.
    for (int n = 0; n < kWaveEntryCount; ++n) waveOffsets[n] = waveSizes[n] = 0;
    uint8_t directory[kWaveDirectoryBytes];
    FileHandle file;
    // A file that cannot be opened gets length -1 and so fails the same test as one too short for
    // the directory.
    int length = file.Open(kWaveFile, FileHandle::READ) ? file.Seek(0, FileHandle::FROM_END) : -1;
    if (length < int(kWaveDirectoryBytes) ||
        file.ReadAt(0, directory, kWaveDirectoryBytes) != int(kWaveDirectoryBytes)) {
        if (soundFlags & SOUND_DEVICE_STARTED) WarningBox("%s\n错误∶无法打开档案。", kWaveFile);
        return;
    }
    for (int n = 0; n < kWaveEntryCount; ++n) {
        // All offsets come first, then all sizes: entry 2 has its offset at byte 8 and its size at
        // byte 4 × (48 + 2) = 200. The range test below subtracts instead of adding, so a huge
        // size cannot wrap round and pass.
        uint32_t offset = BigEndian32(directory + 4 * n);
        uint32_t size = BigEndian32(directory + 4 * (kWaveEntryCount + n));
        // An entry that does not lie within the file's sound data stays empty.
        if (offset < kWaveDirectoryBytes || offset > uint32_t(length) || size > uint32_t(length) - offset) continue;
        waveOffsets[n] = offset;
        waveSizes[n] = size;
    }
}

// Playback is stopped first, since StopCdTrack and StopAllEffects do nothing once their flags are
// cleared, and the channels are closed before the sound library ends. Stopping playing music this
// way also records 255 in the game state.
void SoundShutdown() {
    if (CDAudioIsPlaying(cdHandle)) StopCdTrack();
    StopAllEffects();
    if (cdHandle >= 0) CDAudioClose(cdHandle);
    cdHandle = -1;
    if (soundFlags & SOUND_CD_STARTED) {
        CDAudioTerminate();
        soundFlags &= ~SOUND_CD_STARTED;
    }
    if (soundFlags & SOUND_DEVICE_STARTED) {
        for (int slot = 0; slot < kEffectCacheSlots; ++slot) EmptySlot(slot);
        DSoundTerminate(soundContext);
        soundContext = 0;
        soundFlags &= ~SOUND_DEVICE_STARTED;
    }
}

int32_t PlayEffect(int n, int loop) {
    if (n < 0 || n >= kWaveEntryCount || waveSizes[n] == 0) return 0;
    if (!(soundFlags & SOUND_DEVICE_STARTED) || !GameStateIsSoundOn()) return 0;
    int slot = GetEffectSlot(n);  // loads n even when no channel is free
    if (slot < 0) return 0;
    for (Channel& c : channels) {
        if (c.effect != kNoEffect) continue;
        c.effect = uint8_t(n);
        c.handle = DSoundOpenMem(soundContext, cacheSlots[slot].Data(), waveSizes[n]);
        if (c.handle != 0) {
            DSoundSetVolume(c.handle, 0);
            DSoundSetPan(c.handle, 0);
            DSoundSetFrequency(c.handle, kEffectRate);
            DSoundPlay(c.handle, loop);
        }
        return c.handle;  // a failed open holds the channel until the next reaping
    }
    return 0;
}

void StopAmbientEffects() {
    StopChannels([](uint8_t effect) { return effect < kFirstSoundEffect; });
}
void StopSoundEffects() {
    StopChannels([](uint8_t effect) { return effect >= kFirstSoundEffect; });
}
void StopAllEffects() {
    StopChannels([](uint8_t) { return true; });
}

void PlayCdTrack(uint32_t n, int loop) {
    if (!(soundFlags & SOUND_CD_STARTED)) {
        // No disc: the choice is still kept, so that it plays with one.
        if (n < kMusicCount) RecordMusic(n);
        return;
    }
    // The first test keeps the unsigned subtraction from wrapping. With 10 tracks n may be at most
    // 8, which is track 10; a larger n changes nothing, not even the recorded number.
    if (trackCount < 2 || n > trackCount - 2) return;  // track n + 2 is not on the disc
    if (!GameStateIsMusicOn()) {
        if (CDAudioIsPlaying(cdHandle)) StopCdTrack();
        // Has to follow StopCdTrack, which records 255 and would otherwise wipe out the choice.
        RecordMusic(n);
        return;
    }
    // With the disc out of the drive just the number is recorded.
    if (CDAudioIsInserted(cdHandle)) {
        if (CDAudioIsPlaying(cdHandle)) {
            // Music that goes on also keeps its earlier loop setting, whatever `loop` says now.
            if (currentMusic == n) return;
            StopCdTrack();
        }
        CDAudioPlayTrack(cdHandle, n + 2, loop);
    }
    RecordMusic(n);
}

void StopCdTrack() {
    if (!(soundFlags & SOUND_CD_STARTED)) return;
    CDAudioStop(cdHandle, 0);
    GameStateSetMusic(kRecordedNone);
    currentMusic = kNoMusic;
}

// Unlike StopCdTrack this parts the two numbers: the game state still names the chosen music while
// currentMusic says none.
void HaltCdTrack() {
    if (!(soundFlags & SOUND_CD_STARTED)) return;
    CDAudioStop(cdHandle, 0);
    currentMusic = kNoMusic;
}

uint32_t GetSoundFlags() { return soundFlags; }
uint32_t GetCdTrackCount() { return trackCount; }
int32_t GetCdHandle() { return cdHandle; }
uint16_t GetCurrentMusic() { return currentMusic; }
// An index out of range reads as a free channel instead of past the array; the other readers below
// follow the same rule.
uint8_t ChannelEffect(int channel) {
    return channel >= 0 && channel < kSoundChannelCount ? channels[channel].effect : kNoEffect;
}
int32_t ChannelHandle(int channel) {
    return channel >= 0 && channel < kSoundChannelCount ? channels[channel].handle : 0;
}
uint8_t CacheSlotEffect(int slot) { return slot >= 0 && slot < kEffectCacheSlots ? slotEffects[slot] : kNoEffect; }
uint32_t WaveEntrySize(int n) { return n >= 0 && n < kWaveEntryCount ? waveSizes[n] : 0; }
