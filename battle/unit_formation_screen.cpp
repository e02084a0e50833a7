/*
 * Shows one side's formation as a full 640 × 480 window and turns clicks into commands for
 * FormationRunCommand. Open fills one heap buffer with the picture, its palette and the faces,
 * points the window's palette at it and adds the buttons; Run holds the modal loop until OnEvent
 * cancels it, and Close undoes Open. Draw reads theSideMuster afresh, so a command's changes
 * appear at the next redraw. A mouse release passes from OnLeftButton, which settles its code, to
 * OnEvent, with highlighted_ naming the panel meant.
 */
#include "battle/unit_formation_screen.h"

#include <algorithm>
#include <cstring>

#include "battle/battle_graphics.h"
#include "battle/battle_prepare.h"
#include "battle/battle_records.h"
#include "battle/battle_text.h"
#include "engine/format.h"
#include "engine/host_window.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "platform/platform.h"
#include "shell/face_archive.h"
#include "shell/game_buttons.h"
#include "shell/message_boxes.h"
#include "shell/modal_loop.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr int kText = 17, kHighlight = 17;
constexpr int kConfirmReady = 10, kConfirmPending = 12;
constexpr int kButtonSkin = 1;
constexpr uint32_t kFaceOfNobody = 268;
constexpr uint32_t kFieldPicture = 0, kAttackerPicture = 1, kDefenderPicture = 2;

// In a field battle both sides share one picture; otherwise side 0 gets the attacker's and the
// other side the defender's.
uint32_t PictureOf(uint32_t side) {
    if (BattleIsField()) return kFieldPicture;
    return side == 0 ? kAttackerPicture : kDefenderPicture;
}

// Buttons start in the ready colour, and Draw recolours confirm_ alone. They are handed to
// AddChild and deleted in DeleteButtons.
SkinTextButton* NewButton(uint16_t id, int x, int y, int width, const char* label) {
    return new SkinTextButton(id, x, y, width, 24, label, kButtonSkin, kConfirmReady);
}

void Print(TextView& view, int x, int y, const char* text) { BattlePrintText(view, x, y, kText, text); }

}  // namespace

UnitFormationScreen::~UnitFormationScreen() { Close(); }

void UnitFormationScreen::Open(uint32_t side, uint32_t editable) {
    if (IsShown()) return;
    if (!buffer_.Alloc(kBufferBytes)) {
        ReportOutOfMemory();
        return;
    }
    drawing_ = 1;
    uint8_t* b = buffer_.Data();
    const platform::WindowHandle main = platform::GetMainWindow();
    // Must be read before the palette source is switched below, or Close would have no earlier
    // table to put back.
    savedSource_ = PaletteGetSource(main);
    BattleReadPreparationPicture(PictureOf(side), b + kPictureAt);
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        uint8_t* face = b + kFacesAt + s * kFaceBytes;
        std::memset(face, 0, kFaceBytes);
        // Units are numbered in blocks of five for each side: slot 2 of side 1 is unit 7.
        const uint32_t general = BattleUnitGetGeneral(side * BATTLE_SIDE_UNITS + s);
        theFaceArchive.ReadSmallFaceInto(OfficerIdValid(general) ? general : kFaceOfNobody, face);
    }
    side_ = side;
    editable_ = editable;
    highlighted_ = kNoPanel;
    Create(main, 0, 0, 0, 640, 480, 1);
    if (editable_) {
        confirm_ = NewButton(FORMATION_CONFIRM, 192, 416, 80, "确定编组");
        auto_ = NewButton(FORMATION_AUTO, 48, 416, 128, "士兵的自动分配");
        for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
            const Point o = UnitPanelOrigins[s];
            // The id carries the slot: slot 3 sends 19 from its type button and 35 from its
            // soldiers button.
            types_[s] = NewButton(uint16_t(FORMATION_TYPE + s), o.x + 88, o.y + 48, 64, "兵种");
            soldiers_[s] = NewButton(uint16_t(FORMATION_SOLDIERS + s), o.x + 88, o.y + 80, 64, "士兵数");
        }
    } else {
        confirm_ = NewButton(FORMATION_CONFIRM, 120, 416, 80, "确定编组");
    }
    AddChild(confirm_);
    AddChild(auto_);
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        AddChild(types_[s]);
        AddChild(soldiers_[s]);
    }
    Show();
    // From here the window's palette lives inside buffer_, which must not be freed before Close
    // has set another source.
    PaletteSetSource(b + kPictureAt, main);
    PaletteShow(main);
    Draw();
}

void UnitFormationScreen::DeleteButtons() {
    DeleteChild(*this, confirm_);
    DeleteChild(*this, auto_);
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        DeleteChild(*this, types_[s]);
        DeleteChild(*this, soldiers_[s]);
    }
}

void UnitFormationScreen::Hide() { PopupWindow::Hide(); }

void UnitFormationScreen::Close() {
    // The buffer doubles as the mark of an open screen, so closing one that was never opened does
    // nothing.
    if (buffer_.Data() == nullptr) return;
    Hide();
    // The source goes back to the table it was: the saved copy dies with the buffer.
    const platform::WindowHandle main = platform::GetMainWindow();
    PaletteSetSource(savedSource_, main);
    savedSource_ = nullptr;
    PaletteShow(main);
    DeleteButtons();
    buffer_.Free();
}

void UnitFormationScreen::Run() {
    if (IsShown()) RunModal(platform::GetMainWindow());
}

void UnitFormationScreen::DrawPanel(uint32_t slot) {
    const SideMuster& m = theSideMuster;
    const Point o = UnitPanelOrigins[slot];
    char line[64];
    if (slot == 0)
        FormatText(line, sizeof line, "%s", "第一部队\xA1\x40主帅");
    else
        FormatText(line, sizeof line, "第%y部队", slot + 1);
    Print(*this, o.x + 72, o.y + 4, line);
    const uint32_t general = BattleUnitGetGeneral(side_ * BATTLE_SIDE_UNITS + slot);
    if (OfficerIdValid(general)) {
        Blit(o.x + 8, o.y + 8, 56, 56, RASTER_TRANSPARENT, buffer_.Data() + kFacesAt + slot * kFaceBytes);
        Print(*this, o.x + 72, o.y + 24, PersonGetFullName(general));
    } else {
        Print(*this, o.x + 72, o.y + 24, "┅┅");
    }
    // A type above 3 is shown by the last name, which keeps the index inside the four-entry table.
    Print(*this, o.x + 160, o.y + 52, kUnitTypeNames[std::min(m.types[slot], 3u)]);
    FormatText(line, sizeof line, "%u", m.soldiers[slot]);
    Print(*this, o.x + 160, o.y + 84, line);
    if (!editable_) {
        Print(*this, o.x + 88, o.y + 52, "兵种∶");
        Print(*this, o.x + 88, o.y + 84, "士兵数∶");
    }
}

void UnitFormationScreen::Draw() {
    // drawing_ is 0 while a question covers the screen; a repaint then would go over the question.
    if (!drawing_ || !IsShown()) return;
    const SideMuster& m = theSideMuster;
    BeginUpdate();
    Blit(0, 0, 640, 480, RASTER_COPY, buffer_.Data() + kPixelsAt);
    char line[64];
    // Morale and training are stored from 0 but shown from 1, so a stored 0 reads as 1.
    const uint32_t values[6] = {BattleSideGetRice(side_),
                                BattleSideGetFunds(side_),
                                m.morale + 1,
                                BattleSideGetTraining(side_) + 1,
                                m.fatigue,
                                BattleSideGetCannons(side_)};
    for (int i = 0; i < 6; ++i) {
        FormatText(line, sizeof line, "%8u", values[i]);
        Print(*this, 128, 40 + 20 * i, line);
    }
    const uint32_t commander = BattleSideCommander(side_);
    FormatText(line, sizeof line, "%s团（%s）", BattleArmyName(side_),
               OfficerIdValid(commander) ? PersonGetFullName(commander) : "无主帅");
    Print(*this, 32, 16, line);
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) DrawPanel(s);
    const uint32_t rows[3][2] = {
        {FormationUnassigned(), m.total}, {FormationGunsLeft(), m.guns}, {FormationHorsesLeft(), m.horses}};
    for (int i = 0; i < 3; ++i) {
        FormatText(line, sizeof line, "%6u／%6u", rows[i][0], rows[i][1]);
        Print(*this, 128, 336 + 20 * i, line);
    }
    // Must come before the children are painted, so that the new colour shows in the same pass. It
    // is only a hint: the button still sends its command while soldiers are unassigned.
    if (confirm_) confirm_->SetColour(FormationUnassigned() != 0 ? kConfirmPending : kConfirmReady);
    for (Widget* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) child->Paint();
    if (highlighted_ < BATTLE_SIDE_UNITS) {
        const Point o = UnitPanelOrigins[highlighted_];
        // Two nested outlines make a frame two pixels thick: for slot 0, 242 × 114 at (31, 183)
        // around 240 × 112 at (32, 184).
        DrawRect(o.x - 1, o.y - 1, kUnitPanelWidth + 2, kUnitPanelHeight + 2, BOX_OUTLINE, RASTER_COPY, kHighlight);
        DrawRect(o.x, o.y, kUnitPanelWidth, kUnitPanelHeight, BOX_OUTLINE, RASTER_COPY, kHighlight);
    }
    EndUpdate();
}

void UnitFormationScreen::DrawBody() { Draw(); }

void UnitFormationScreen::SetHighlighted(uint32_t panel) {
    // Pointer moves within one panel stop here, which spares a full redraw for each.
    if (panel == highlighted_) return;
    highlighted_ = panel;
    Draw();
}

int UnitFormationScreen::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    SetHighlighted(FormationPanelAt(event.point));
    return 1;
}

int UnitFormationScreen::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (event.code != GetId()) return 1;  // a button's release gave its id
    // Held elsewhere: the highlight follows the pointer to the release.
    if (HostWindow* host = GetHost()) {
        // Polls until the release, waiting at most about 16 ms at a time. The panel under the
        // pointer at the end counts: a press on panel 1 let go on panel 3 inspects panel 3, and
        // one let go between panels gives no command.
        while (host->IsLeftDown()) {
            SetHighlighted(FormationPanelAt(host->GetRelativeCursor()));
            platform::WaitMessageUntil(platform::GetTickCount() + 16);
        }
    }
    event.code = highlighted_ < BATTLE_SIDE_UNITS ? FORMATION_INSPECT : EVENT_CODE_NONE;
    return 1;
}

void UnitFormationScreen::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON || event.code == EVENT_CODE_NONE || event.code == GetId()) return;
    // The frame comes off while the command runs; the panel is kept aside for the command and for
    // putting the frame back.
    const uint32_t panel = highlighted_;
    highlighted_ = kNoPanel;
    Draw();
    // The callback must be told false again before the command returns, or the Draw below is
    // skipped.
    const bool done =
        FormationRunCommand(side_, editable_, event.code, panel, [this](bool covered) { drawing_ = covered ? 0 : 1; });
    highlighted_ = panel;
    Draw();
    if (done) theModalState.cancel = 1;
}
