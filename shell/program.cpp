/*
 * Takes the program from its first window to its exit. InitInstance checks the display and creates
 * the window, StartUp brings up the services and checks the data files, RunScenes calls one
 * handler after another, and ShutDown takes everything down. StartUp and ShutDown share
 * servicesUp, a set of bits saying what has to be undone, and closingPictureUsable, which says
 * whether the farewell picture can be drawn. The order matters because pictures live in the work
 * buffers and the closing picture needs pictures and palettes.
 */
#include "shell/program.h"

#include "engine/input.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "movie/vidlune.h"
#include "shell/face_archive.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/message_window.h"
#include "shell/movie_calls.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "world/army_grid.h"
#include "world/game_state.h"

InstanceHandle ProgramInstance = nullptr;
int32_t RunningFlag = 0;

namespace {

// The services StartUp brought up; ShutDown takes down only these, so a
// start-up that ended half-way (out of memory) shuts down cleanly.
enum : uint32_t {
    SERVICE_PICTURES = 1u << 0,
    SERVICE_SOUND = 1u << 1,
    SERVICE_FACES = 1u << 2,
    SERVICE_PALETTES = 1u << 3,
    SERVICE_SHOWN = 1u << 4,  // every service up and the window shown
};
// StartUp sets a bit once the service's start has been run; ShutDown clears them together after
// its last use of them.
uint32_t servicesUp = 0;
// Set by the first ShutDown, and not cleared again except by ResetProgramForTests.
bool shuttingDown = false;
bool closingPictureUsable = true;
constexpr uint32_t kStartUpPalette = 55;
constexpr uint32_t kClosingPalette = 56;
constexpr int kClosingPicture = 835;
std::vector<std::string> programSteps;

}  // namespace

const std::vector<std::string>& ProgramSteps() { return programSteps; }
void ClearProgramSteps() { programSteps.clear(); }
void NoteProgramStep(const char* step) { programSteps.emplace_back(step); }

// Resets the flags and the step log and closes faces and palettes; sound, pictures and work
// buffers are left as they are.
void ResetProgramForTests() {
    servicesUp = 0;
    shuttingDown = false;
    closingPictureUsable = true;
    theFaceArchive.Close();
    thePaletteBank.Close();
    RunningFlag = 0;
    ProgramInstance = nullptr;
    programSteps.clear();
}

int InitInstance(InstanceHandle instance, InstanceHandle previousInstance) {
    ProgramInstance = instance;
    if (!platform::AcquireInstanceLock(kWindowClassName)) return 0;  // the other copy comes to the front

    platform::DisplayMode screen = platform::GetCurrentDisplayMode();
    StartupDepth = screen.bitsPerPixel;
    // 8 bits per pixel are the 256 colours the message asks for.
    if (StartupDepth < 8) {
        ErrorBox("请使用256色以上的显示模式。");
        return 0;
    }
    if (screen.width < 640 || screen.height < 480) {
        ErrorBox("启动 %s 需要 %u × %u 以上的显示能力。", "Orvane3", 640u, 480u);
        return 0;
    }
    // Recorded before SwitchToFullScreen below can change the mode.
    SavedDisplayMode = screen;

    // The window class is registered only when the caller passes no previous instance.
    if (previousInstance == nullptr && !platform::RegisterWindowClass(kWindowClassName, WindowProc)) return 0;
    platform::WindowHandle window = platform::CreateTopWindow(kWindowClassName, "OrvaneⅢ", platform::CW_USEDEFAULT,
                                                              platform::CW_USEDEFAULT, 640, 480);
    if (window == nullptr) return 0;
    platform::AttachMenu(window, kMainMenuId);

    int fullScreen = ReadFullScreenFlag();
    // A desktop that is already 640 × 480 counts as full screen, whatever the stored flag says.
    if (SavedDisplayMode.width == 640 && SavedDisplayMode.height == 480) fullScreen = 1;
    if (fullScreen == 1) SwitchToFullScreen(1);

    // The engine leaves the palette alone while a movie owns it.
    SetMoviePlayingQuery(IsPlayMovie);
    return theApplication.Init(instance, window, 640, 480, FatalErrorCallback, nullptr);
}

namespace {

// KEEPGRP.DAT of its exact size with all its pictures loaded.
bool KeepPicturesPresent() {
    FileHandle file;
    if (!file.Open(kKeepPictureFileName, FileHandle::READ) ||
        file.Seek(0, FileHandle::FROM_END) != int(kKeepPictureFileBytes))
        return false;
    // Its directory, as loaded, describes every one of its pictures.
    for (int id = 0; id < kResidentPictureCount; ++id)
        if (thePictureStore.GetResidentPixels(id) == nullptr) return false;
    return true;
}

// RGRP.DAT open with every picture of 202-842 inside the file.
bool CachedPicturesPresent() {
    if (!thePictureStore.IsSourceOpen()) return false;
    for (int id = kResidentPictureCount; id < kPictureCount; ++id) {
        uint32_t width = 0, height = 0;
        // A size of 0 covers both an index past the directory and an entry that CheckedEntry
        // rejected. Only the directory is consulted; no pixels are read.
        if (thePictureStore.GetEntryInfo(id, &width, &height) == 0) return false;
    }
    return true;
}

}  // namespace

// A damaged data file does not end the start-up at once: the remaining steps still run, so that
// the window is up for the error box, and 0 is returned after it.
int StartUp() {
    platform::WindowHandle window = platform::GetMainWindow();
    // The first data file found missing or damaged; the closing picture
    // needs the pictures of RGRP.DAT and the palettes of PALET.DAT.
    const char* damaged = nullptr;
    // Keeps the first failing name but lets later failures count for the closing picture. If
    // FACE.DAT and PALET.DAT both fail, the box names FACE.DAT and the closing picture is still
    // dropped.
    auto check = [&damaged](bool ok, const char* name, bool closingPictureNeedsIt) {
        if (ok) return;
        if (damaged == nullptr) damaged = name;
        if (closingPictureNeedsIt) closingPictureUsable = false;
    };
    closingPictureUsable = true;

    NoteProgramStep("StartUp:AllocWorkBuffers");
    // The buffers come first because Load takes its arena from one and reads KEEPGRP.DAT into
    // another.
    AllocWorkBuffers();
    // The world's distance fields borrow the scratch buffer, as the id lists do.
    if (WorkBuffer.Data() != nullptr) SetWorldScratch(WorkBuffer.Data(), WorkBuffer.Size());
    NoteProgramStep("StartUp:PictureStore::Load");
    thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
    check(KeepPicturesPresent(), kKeepPictureFileName, false);
    check(CachedPicturesPresent(), kCachedPictureFileName, true);
    // Set even when a check failed, because Load may have opened RGRP.DAT, which then has to be
    // closed.
    servicesUp |= SERVICE_PICTURES;
    NoteProgramStep("StartUp:TextView::AttachToWindow");
    theScreenWindow.AttachToWindow(window, nullptr);
    NoteProgramStep("StartUp:SoundInit");
    SoundInit();
    servicesUp |= SERVICE_SOUND;
    NoteProgramStep("StartUp:ReadWaveDirectory");
    ReadWaveDirectory();
    NoteProgramStep("StartUp:FaceArchive::Init");
    theFaceArchive.Init();
    NoteProgramStep("StartUp:FaceArchive::Open");
    check(theFaceArchive.Open() != 0, "FACE.DAT", false);
    servicesUp |= SERVICE_FACES;
    NoteProgramStep("StartUp:MessageWindow::Init");
    check(theMessageWindow.Init() != 0, "MESSAGE.DAT", false);
    NoteProgramStep("StartUp:PaletteBank::Open");
    check(thePaletteBank.Open() != 0, "PALET.DAT", true);
    servicesUp |= SERVICE_PALETTES;
    NoteProgramStep("StartUp:ShowHostWindow");
    ShowHostWindow(window);
    if (Surface* surface = theScreenWindow.GetSurface()) surface->Clear();
    thePaletteBank.Apply(kStartUpPalette);
    PaletteFadeOut(window);
    // Set before the damage test, so a start-up refused for FACE.DAT alone can still end with the
    // closing picture.
    servicesUp |= SERVICE_SHOWN;
    if (damaged != nullptr) {
        // Chooses the wording: the file is in use by another program, or it is missing or damaged.
        if (DataFileFoundHeld(damaged))
            ErrorBox("无法读取资料档案 %s。\n档案正被其他程序使用，结束游戏。", damaged);
        else
            ErrorBox("无法读取资料档案 %s。\n档案不存在或已损坏，结束游戏。", damaged);
        return 0;
    }
    NoteProgramStep("StartUp:PrepareMoviePaths");
    PrepareMoviePaths();
    return 1;
}

// Runs until a handler clears RunningFlag. The flag is read only between handlers, so each must
// return for the loop to end. The table needs a handler at SCENE_TITLE, or the fallback would
// repeat forever.
void RunScenes(const SceneHandler* table, int count) {
    RunningFlag = 1;
    GameStateSetScene(SCENE_TITLE);
    while (RunningFlag != 0) {
        uint32_t scene = GameStateGetScene();
        if (scene >= uint32_t(count) || table[scene] == nullptr) {
            // No handler for this number (a damaged save): back to the title.
            GameStateSetScene(SCENE_TITLE);
            continue;
        }
        // A handler that returns without setting another scene is simply called again.
        table[scene]();
    }
}

void ShowClosingPicture() {
    platform::WindowHandle window = platform::GetMainWindow();
    PaletteFadeOut(window);
    // The palette changes while the screen is faded out, so the old picture is not seen in the new
    // colours.
    thePaletteBank.Apply(kClosingPalette);
    thePictureStore.Draw(kClosingPicture, 0, 0, 0, theScreenWindow);
    PaletteFadeIn(window);
    WaitFramesOrInput(15, window);
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 10);
}

void ShutDown(int status) {
    // A second call, such as one made while the closing picture is showing, returns at once
    // instead of taking services down twice.
    if (shuttingDown) return;
    shuttingDown = true;
    // Comes first because it still needs the palette bank and the picture store, both closed
    // further down.
    if ((servicesUp & SERVICE_SHOWN) && closingPictureUsable) {
        NoteProgramStep("ShutDown:ShowClosingPicture");
        ShowClosingPicture();
    }
    if (servicesUp & SERVICE_SOUND) {
        NoteProgramStep("ShutDown:SoundShutdown");
        SoundShutdown();
    }
    if (servicesUp & SERVICE_FACES) {
        NoteProgramStep("ShutDown:FaceArchive::Close");
        theFaceArchive.Close();
    }
    if (servicesUp & SERVICE_PALETTES) {
        NoteProgramStep("ShutDown:PaletteBank::Close");
        thePaletteBank.Close();
    }
    if (servicesUp & SERVICE_PICTURES) {
        NoteProgramStep("ShutDown:PictureStore::Free");
        thePictureStore.Free();
    }
    servicesUp = 0;
    NoteProgramStep("ShutDown:FreeWorkBuffers");
    // Must follow PictureStore::Free, since the cached pixels lie in these buffers. This step and
    // those after it run whatever servicesUp held.
    FreeWorkBuffers();
    NoteProgramStep("ShutDown:RestoreWindowMode");
    RestoreDisplayModeAtExit();
    NoteProgramStep("ShutDown:Application::Exit");
    theApplication.Exit(status);
}
