/*
 * Shows a modal jukebox with three rows, for music, ambience and effects, each with its own
 * selected and playing entry. OpenMusicRoom opens the window, runs the modal loop and closes it
 * again. Button events reach OnEvent, which works out row and action from the button id, changes
 * that row's state, starts or stops its sound and repaints. The cancel button ends the loop
 * through theModalState. The title tables, kCounts and kTitles share one row order, which must
 * stay in step.
 */
#include "shell/music_room.h"

#include <cstring>

#include "engine/format.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/sound.h"

MusicRoomWindow theMusicRoomWindow;

const char* const MusicTitles[MusicRoomWindow::kMusicCount] = {
    "个人移动", "军队移动", "城外", "京都", "界、博多", "会议", "修行", "执行任务", "岩斋的主题", "桃色心情",
    "热闹",     "悲伤",     "烦恼", "爱",   "决定",     "危机", "野战", "攻城战",   "岚丸的主题", "游戏结束",
};

const char* const AmbienceTitles[MusicRoomWindow::kAmbienceCount] = {
    "拥挤", "狮舞", "鸟", "蝉", "乌鸦", "马", "铁匠铺", "木鱼",
};

const char* const EffectTitles[MusicRoomWindow::kEffectCount] = {
    "确定",     "取消",     "通用1",      "通用2",      "等级上升",   "成功",       "失败",       "得到提示",
    "骰子",     "与人相撞", "被打",       "普通攻击",   "突击",       "洋枪攻击",   "洋枪连射",   "攻城",
    "攻击损失", "军队移动", "谣言(移动)", "谣言(潜入)", "谣言(成功)", "落石",       "夜袭",       "暴雨",
    "工作",     "鼓舞",     "煽动",       "酒宴",       "开门",       "放火(成功)", "放火(失败)", "潜入",
    "潜回",     "陷阱",     "休息",       "雪",         "大炮发射",   "大炮击中",   "战斗胜利",   "战斗失败",
};

namespace {

constexpr int kPicture = 204;
constexpr int kLabelColour = 100;
constexpr int kValueColour = 10;
constexpr int kGround = 17;
constexpr int kMusic = 0;
constexpr int kAmbience = 1;
constexpr int kEffect = 2;

constexpr uint32_t kCounts[3] = {MusicRoomWindow::kMusicCount, MusicRoomWindow::kAmbienceCount,
                                 MusicRoomWindow::kEffectCount};
const char* const* const kTitles[3] = {MusicTitles, AmbienceTitles, EffectTitles};
constexpr const char* kRowLabels[3] = {"背景音乐", "环境音乐", "音效"};
constexpr const char* kButtonLabels[4] = {"前", "后", "播放", "停止"};
constexpr int kButtonX[4] = {8, 216, 280, 336};
constexpr int kButtonW[4] = {32, 32, 48, 48};

void PrintEntry(TextView& view, int x, int y, int row, uint32_t n) {
    char text[40];
    // The number, separator and title together have to fit 40 bytes with the ending zero, which
    // limits how long a new title may be.
    FormatText(text, "%y∶%s", n, kTitles[row][n]);
    view.PrintAt(x, y, text, int(std::strlen(text)));
}

}  // namespace

void MusicRoomWindow::Open(int x, int y) {
    // Whatever was sounding is stopped first, so that the kNone set for each row below is true
    // when the window appears.
    StopCdTrack();
    StopAllEffects();
    for (int row = 0; row < 3; ++row) {
        playing_[row] = kNone;
        selected_[row] = 0;
    }
    Create(platform::GetMainWindow(), 0, x, y, 392, 232, 1);
    for (int row = 0; row < 3; ++row)
        for (int b = 0; b < 4; ++b)
            buttons_[row * 4 + b] = ConstructLabelButton(uint16_t(256 * (row + 1) + b), kButtonX[b], 32 + 64 * row,
                                                         kButtonW[b], 24, kButtonLabels[b]);
    // The twelve row buttons fill indexes 0-11, so cancel takes the thirteenth place.
    buttons_[12] = new TextBarButton(kCancelButtonId, 320, 200, 64, 24, "取\xA1\x40消", 1);
    for (GameButton* b : buttons_) AddChild(b);
    Show();
}

void MusicRoomWindow::Close() {
    StopCdTrack();
    StopAmbientEffects();
    StopSoundEffects();
    Hide();
    // Each button is taken out of the window before it is deleted, so no child pointer is left to
    // a dead object. The null makes a repeated Close skip it.
    for (GameButton*& b : buttons_) {
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
}

void MusicRoomWindow::DrawBody() {
    thePictureStore.Draw(kPicture, 0, 0, 0, *this);
    SetStyle(4, kLabelColour, kGround);
    for (int row = 0; row < 3; ++row) PrintAt(8, 8 + 64 * row, kRowLabels[row], int(std::strlen(kRowLabels[row])));
    SetStyle(4, kValueColour, kGround);
    for (int row = 0; row < 3; ++row) {
        // The range check keeps a row with nothing playing from indexing its titles; its upper
        // line then shows the label alone.
        if (playing_[row] < kCounts[row]) PrintEntry(*this, 72, 8 + 64 * row, row, playing_[row]);
        PrintEntry(*this, 48, 36 + 64 * row, row, selected_[row]);
    }
}

void MusicRoomWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelButtonId) {
        theModalState.cancel = 1;
        return;
    }
    // Undoes the id built in Open, 256 * (row + 1) + action: 514 gives row 1 and action 2, play in
    // the ambience row. Ids below 256 give row -1 and so belong to no row.
    const int row = int(event.code / 256) - 1;
    const int action = int(event.code % 256);
    if (row < 0 || row > 2 || action > 3) {
        if (event.code == GetId()) Drag();  // the body moves the window
        return;
    }
    uint32_t& selected = selected_[row];
    uint32_t& playing = playing_[row];
    const uint32_t count = kCounts[row];
    switch (action) {
    case 0:
        // Adding count before taking 1 keeps the unsigned value from wrapping below zero: in the
        // music row 0 becomes 19 % 20 = 19.
        selected = (selected + count - 1) % count;
        break;
    case 1:
        selected = (selected + 1) % count;
        break;
    case 2:
        if (row == kMusic) {
            // Playing the entry that is already on leaves it running without a restart; ambience
            // does the same.
            if (selected == playing) break;
            if (playing != kNone) StopCdTrack();
            playing = selected;
            PlayCdTrack(selected, 1);
        } else if (row == kAmbience) {
            if (selected == playing) break;
            if (playing != kNone) StopAmbientEffects();
            playing = selected;
            PlayEffect(int(selected), 1);
        } else {
            // Effects have no such test, so pressing play again restarts the same sound. The
            // offset kFirstEffectEntry is needed because PlayEffect numbers ambience and effects
            // in one list.
            if (playing != kNone) StopSoundEffects();
            playing = selected;
            PlayEffect(int(selected + kFirstEffectEntry), 0);
        }
        break;
    default:
        // Only action 3, stop, gets here, as higher ones were turned away above.
        if (playing == kNone) break;
        playing = kNone;
        if (row == kMusic)
            StopCdTrack();
        else if (row == kAmbience)
            StopAmbientEffects();
        else
            StopSoundEffects();
        break;
    }
    BeginUpdate();
    Paint();
    EndUpdate();
}

int MusicRoomWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

uint32_t OpenMusicRoom() {
    theMusicRoomWindow.Open(128, 120);
    RunModal(platform::GetMainWindow());
    // Close stops the CD track, so it has to come before the scene music is started again.
    theMusicRoomWindow.Close();
    PlaySceneMusic();
    return 0;
}
