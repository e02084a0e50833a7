// The council's small windows over the facility frame: the mission list the
// player takes a mission from, the list of who received which mission, the
// two support panels of a dispute, the opinion panel of a proposal, and the
// speech balloons of the attendees.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/popup_window.h"

// The facility frame the council is held in, painted again: its faces (two
// columns while the debate layout is on); the balloons go with it.
void RepaintCouncilFrame();

inline constexpr uint32_t kMissionListRows = 11;

// The value of the loop: the chosen row. It has no cancel: a click on a row
// is the only way out.
class CouncilMissionListWindow : public PopupWindow {
public:
    void Open(int x, int y, const uint8_t* kinds, const uint32_t* marks);
    void Close() override { Hide(); }
    void DrawBody() override;
    int OnMouseMove(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;

    uint32_t RowCount() const { return rows_; }
    uint32_t Hover() const { return hover_; }
    // The row whose band holds a window point; kMissionListRows for none.
    uint32_t RowAt(Point p) const;

private:
    uint32_t rows_ = 0;
    uint32_t height_ = 256;
    uint32_t hover_ = kMissionListRows;
    uint8_t kinds_[kMissionListRows] = {};
    uint32_t marks_[kMissionListRows] = {};
};

// Who received which mission: for each kind in kind order the attendees
// holding it, 11 rows at most. A left click ends the wait.
class CouncilAssigneeListWindow : public PopupWindow {
public:
    void Open(int x, int y);
    void Close() override { Hide(); }
    void DrawBody() override;
    int OnLeftButton(EngineEvent& event) override;

    uint32_t RowCount() const { return rows_; }
    uint32_t RowKind(uint32_t i) const { return i < rows_ ? kinds_[i] : 255; }
    uint32_t RowOfficer(uint32_t i) const { return i < rows_ ? officers_[i] : 255; }

private:
    uint32_t rows_ = 0;
    uint32_t height_ = 272;
    uint8_t kinds_[kMissionListRows] = {};
    uint8_t officers_[kMissionListRows] = {};
};

// One side's votes in a dispute: the person's given name and the total,
// which starts at his rank squared.
class SupportPanel : public PopupWindow {
public:
    void Open(int x, uint32_t person);
    void Close() override { Hide(); }
    void Add(uint32_t n);
    void DrawBody() override;
    uint32_t Total() const { return total_; }
    uint32_t Person() const { return person_; }

private:
    uint32_t total_ = 0;
    uint32_t person_ = 0;
};

// The support a proposal meets in the debate, from 0.
class OpinionPanel : public PopupWindow {
public:
    int Open() override;
    void Close() override { Hide(); }
    void Add(uint32_t n);
    void DrawBody() override;
    uint32_t Total() const { return total_; }

private:
    uint32_t total_ = 0;
};

extern CouncilMissionListWindow theCouncilMissionListWindow;
extern CouncilAssigneeListWindow theCouncilAssigneeListWindow;
extern SupportPanel thePlayerSupportPanel;
extern SupportPanel theChallengerSupportPanel;
extern OpinionPanel theOpinionPanel;

// Redraws the opinion panel inside an update bracket.
void RefreshOpinionPanel();

// A balloon line holds this many characters: a two-byte character and an
// ESC "C" colour code count as one.
inline constexpr uint32_t kBalloonLineCharacters = 43;
inline constexpr size_t kBalloonLineBytes = kBalloonLineCharacters * 3 + 1;

struct SpeechBalloon {
    int32_t x = 0;
    int32_t y = 0;
    int32_t lines = 2;
    int32_t width = 0;  // half-tiles
    char text[2][kBalloonLineBytes] = {};
};
inline constexpr uint32_t kBalloonSlots = 10;
extern SpeechBalloon SpeechBalloons[kBalloonSlots];

// Splits a balloon's text into its two lines: a line ends at "n", at the
// text's end (which ends the balloon's text) or after 43 characters; a
// character cut by the text's end is left out.
void SplitBalloonText(const char* text, char (&lines)[2][kBalloonLineBytes]);

// Draws the balloon of speaker slot `slot` (0-9) on the frame and waits 5
// frames; the balloon stays until the frame is repainted.
void ShowBalloon(uint32_t slot, const char* text, uint32_t width, uint32_t colour);
