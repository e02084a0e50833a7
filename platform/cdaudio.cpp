/*
 * Plays numbered sound files from a folder as if they were the audio tracks of a CD. One global
 * record holds the state: opening finds the folder and lists its track files, playing decodes a
 * whole file into memory and gives it to an audio stream, and stopping or closing drops both. At
 * most one disc is open and one track plays at a time. Initialising must come before opening, and
 * a handle works until its disc is closed or replaced by another.
 */
#include "platform/cdaudio.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sound_file.h"

namespace {

// An hour of CD audio: longer tracks are cut.
constexpr size_t kMaxTrackFrames = size_t(44100) * 3600;
constexpr size_t kMaxTrackFileBytes = size_t(1) << 30;
constexpr uint32_t kMaxTracks = 99;

struct Disc {
    bool ready = false;   // CDAudioInitialize ran
    int32_t handle = -1;  // the open disc, -1 none
    int32_t nextHandle = 0;
    std::string folder;  // the disc's folder as it is named on disk
    uint32_t tracks = 0;
    std::vector<std::string> trackFiles;  // by track number; empty = none
    // A looping `stream` points into these samples, so they must outlive it.
    platform::PcmSound pcm;
    platform::AudioStream stream = nullptr;
};

Disc& TheDisc() {
    static Disc* disc = new Disc;  // lives to the end of the process
    return *disc;
}

bool IsOpen(int32_t handle) { return handle >= 0 && TheDisc().handle == handle; }

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The track number of a file name "track" NN ... ".wav"/".ogg", or 0.
uint32_t TrackNumberOf(const char* name) {
    size_t n = std::strlen(name);
    if (n < 9 || strncasecmp(name, "track", 5) != 0) return 0;
    if (!std::isdigit(uint8_t(name[5])) || !std::isdigit(uint8_t(name[6]))) return 0;
    const char* ext = name + n - 4;
    if (strcasecmp(ext, ".wav") != 0 && strcasecmp(ext, ".ogg") != 0) return 0;
    // A dot must follow the two digits: track04.cdda.wav gives 4, while track100.wav gives 0.
    if (name[7] != '.') return 0;
    return uint32_t(name[5] - '0') * 10 + uint32_t(name[6] - '0');
}

void StopTrack(Disc& d) {
    if (!d.stream) return;
    // The loop is taken off and the stream closed before the samples are released, because a
    // looping stream still reads them.
    platform::SetAudioLoop(d.stream, nullptr, 0);
    platform::ClearAudio(d.stream);
    platform::CloseAudioStream(d.stream);
    d.stream = nullptr;
    d.pcm = platform::PcmSound{};
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    // An empty file fails here, and so does a failed ftell, which gives -1.
    ok = size > 0 && size_t(size) <= kMaxTrackFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(size_t(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    }
    std::fclose(f);
    return ok;
}

}  // namespace

int CDAudioInitialize() {
    TheDisc().ready = true;
    return 1;
}

int32_t CDAudioOpen(const char* volume) {
    Disc& d = TheDisc();
    // A slash or a dot name would point outside the folders of the current directory. Such a name
    // is refused before the open disc is touched.
    if (!d.ready || volume == nullptr || *volume == 0 || std::strchr(volume, '/') || std::strcmp(volume, ".") == 0 ||
        std::strcmp(volume, "..") == 0)
        return -1;
    // The former disc is closed even if the new one is then not found.
    if (d.handle >= 0) CDAudioClose(d.handle);
    std::string folder;
    if (DIR* dir = opendir(".")) {
        while (dirent* e = readdir(dir)) {
            if (strcasecmp(e->d_name, volume) == 0 && IsFolder(e->d_name)) {
                folder = e->d_name;
                if (folder == volume) break;  // the exact name wins
            }
        }
        closedir(dir);
    }
    if (folder.empty()) return -1;
    d.folder = folder;
    d.tracks = 1;
    d.trackFiles.assign(kMaxTracks + 1, std::string());
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            uint32_t track = TrackNumberOf(e->d_name);
            // Track 1 and names that give 0 are skipped. Of two files for one track, such as a
            // .wav and an .ogg, the first that the directory yields is kept.
            if (track < 2 || !d.trackFiles[track].empty()) continue;
            d.trackFiles[track] = folder + "/" + e->d_name;
            d.tracks = std::max(d.tracks, track);
        }
        closedir(dir);
    }
    d.handle = d.nextHandle;
    // Handles count up, so a stale one does not match the disc opened after it. After INT32_MAX
    // they start again at 0, as negative values mean failure.
    d.nextHandle = d.nextHandle == INT32_MAX ? 0 : d.nextHandle + 1;
    return d.handle;
}

uint32_t CDAudioGetNumTracks(int32_t handle) { return IsOpen(handle) ? TheDisc().tracks : 0; }

int CDAudioIsInserted(int32_t handle) { return IsOpen(handle) && IsFolder(TheDisc().folder) ? 1 : 0; }

int CDAudioIsPlaying(int32_t handle) {
    Disc& d = TheDisc();
    return IsOpen(handle) && d.stream && platform::QueuedAudioBytes(d.stream) > 0 ? 1 : 0;
}

int CDAudioPlayTrack(int32_t handle, uint32_t track, int loop) {
    Disc& d = TheDisc();
    if (!IsOpen(handle)) return 0;
    // Comes before the checks on the track, so a request that then fails still silences what
    // played before.
    StopTrack(d);
    if (track < 2 || track > kMaxTracks || d.trackFiles[track].empty()) return 0;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(d.trackFiles[track], &bytes)) return 0;
    if (!platform::DecodeSoundFile(bytes.data(), bytes.size(), &d.pcm, kMaxTrackFrames)) return 0;
    d.stream = platform::OpenAudioStream(d.pcm.rate, d.pcm.channels);
    if (!d.stream) {
        d.pcm = platform::PcmSound{};
        return 0;
    }
    size_t sampleBytes = d.pcm.samples.size() * sizeof(int16_t);
    if (loop) {
        // The whole track becomes the loop. Nothing needs queueing, because SetAudioLoop fills an
        // empty stream itself.
        platform::SetAudioLoop(d.stream, d.pcm.samples.data(), sampleBytes);
    } else {
        platform::QueueAudio(d.stream, d.pcm.samples.data(), sampleBytes);
    }
    return 1;
}

int CDAudioStop(int32_t handle, int32_t) {
    if (!IsOpen(handle)) return 0;
    StopTrack(TheDisc());
    return 1;
}

int CDAudioClose(int32_t handle) {
    Disc& d = TheDisc();
    if (!IsOpen(handle)) return 0;
    StopTrack(d);
    d.handle = -1;
    d.folder.clear();
    d.trackFiles.clear();
    d.tracks = 0;
    return 1;
}

void CDAudioTerminate() {
    Disc& d = TheDisc();
    if (d.handle >= 0) CDAudioClose(d.handle);
    d.ready = false;
}

char CDAudioGetDriveLetter(int32_t) { return '.'; }
