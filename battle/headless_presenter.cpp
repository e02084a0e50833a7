/*
 * Stands in for the battle's screen by turning each presenter call into text lines of one
 * transcript. Choices go through Answer, which takes from the queue of scripted answers or uses
 * the caller's fallback, while the formation screen takes its clicks from a second queue. Music
 * calls also run the real music code before they are logged. Little else is kept between calls:
 * whether narration is open, a pending quit, and the side and edit flag that OrganizeOpen leaves
 * for OrganizeRun.
 */
#include "battle/headless_presenter.h"

#include <algorithm>
#include <string>

#include "battle/battle_prepare.h"
#include "battle/sortie_choice_window.h"
#include "battle/unit_formation.h"
#include "shell/sound.h"

namespace {

std::string N(uint32_t v) { return std::to_string(v); }
std::string C(BattleCell c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }
// Each number brings its own leading space, so the result joins straight onto a label and an empty
// list adds nothing.
std::string Units(uint32_t count, const uint32_t* units) {
    std::string s;
    for (uint32_t i = 0; i < count; ++i) s += " " + N(units[i]);
    return s;
}

}  // namespace

// Matches by leading characters, not whole words: "say 1" also counts "say 12", and an empty
// prefix counts every line.
uint32_t HeadlessPresenter::Count(const std::string& prefix) const {
    uint32_t n = 0;
    for (const std::string& l : lines_) n += l.compare(0, prefix.size(), prefix) == 0;
    return n;
}

// One queue serves all kinds of choice, so a script must list its answers in the order in which
// the battle asks. The value is passed on without a range check, and the line shows it whether it
// was scripted or the fallback.
int HeadlessPresenter::Answer(const std::string& what, int fallback) {
    int answer = fallback;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    Log(what + " -> " + std::to_string(answer));
    return answer;
}

void HeadlessPresenter::LoadGraphics() { Log("graphics load"); }
void HeadlessPresenter::FreeGraphics() { Log("graphics free"); }
void HeadlessPresenter::OpenScreenWindow() { Log("window open"); }
void HeadlessPresenter::CloseScreenWindow() { Log("window close"); }
// A direction of 0 writes the same line as RestoreScreen, so a count of "screen restore" adds up
// both calls.
void HeadlessPresenter::CopyScreenSave(uint32_t direction) { Log(direction ? "screen save" : "screen restore"); }
void HeadlessPresenter::RestoreScreen() { Log("screen restore"); }
void HeadlessPresenter::SetNightPalette(uint32_t night) { Log(night ? "palette night" : "palette day"); }
void HeadlessPresenter::ShowStagePalette() { Log("palette stage"); }
void HeadlessPresenter::Opening() { Log("opening"); }
// Logs the sum of set and stage, so different pairs can give the same number: 2 + 1 and 1 + 2 both
// log 3.
void HeadlessPresenter::ReloadMapGraphics() { Log("graphics map " + N(BattleMapGetSet() + BattleMapGetStage())); }
void HeadlessPresenter::ZoomSpeakerToMessage(uint32_t unit) { Log("zoom " + N(unit)); }
void HeadlessPresenter::BuildScene() { Log("scene build"); }
void HeadlessPresenter::RebuildScene() { Log("scene rebuild"); }
void HeadlessPresenter::RefreshPanel() { Log("panel"); }
void HeadlessPresenter::RefreshUnitSprites(uint32_t unit) { Log("sprites " + N(unit)); }
void HeadlessPresenter::ShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner) {
    Log("sprites show " + N(unit) + " " + N(showUnit) + " " + N(showBanner));
}
void HeadlessPresenter::ShowPlate(uint32_t show, uint32_t n) { Log(show ? "plate " + N(n) : "plate off"); }

// The leading :: picks the free function; without it the method would call itself without end. The
// music is read back afterwards because the scene's choice is made inside that call.
void HeadlessPresenter::PlaySceneMusic() {
    ::PlaySceneMusic();
    Log("music " + N(GetCurrentMusic()));
}
void HeadlessPresenter::PlayMusic(uint32_t music) {
    BattlePresenter::PlayMusic(music);
    Log("music " + N(music));
}
void HeadlessPresenter::StopMusic() {
    BattlePresenter::StopMusic();
    Log("music stop");
}
void HeadlessPresenter::PlayEffect(uint32_t effect) { Log("effect " + N(effect)); }
void HeadlessPresenter::StopSoundEffects() { Log("effects stop"); }

// Builds one line from the name, the arguments and then the per-unit entries. A name "march" with
// arguments 3, (2,10) and (2,0) gives "anim march 3 (2,10)(2,0)". The entries use the first array
// that is set, in the order moves, values, units; values also needs styles and cells of the same
// count. A move of unit 5 adds " 5(2,10)(2,9)".
void HeadlessPresenter::Animated(const BattleAnimTrace& t) {
    std::string s = std::string("anim ") + t.name;
    // A cell follows a cell with no space between.
    bool afterCell = false;
    for (uint32_t i = 0; i < t.argCount; ++i) {
        const BattleAnimTrace::Arg& a = t.args[i];
        s += a.isCell ? (afterCell ? "" : " ") + C(a.cell) : " " + N(a.number);
        afterCell = a.isCell;
    }
    for (uint32_t i = 0; i < t.count; ++i) {
        if (t.moves != nullptr)
            s += " " + N(t.moves[i].unit) + C(t.moves[i].from) + C(t.moves[i].to);
        else if (t.values != nullptr)
            s += " " + N(t.values[i]) + "/" + N(t.styles[i]) + C(t.cells[i]);
        else if (t.units != nullptr)
            s += " " + N(t.units[i]);
    }
    Log(s);
}

// A null text is logged as empty, since adding a null pointer to a string is undefined.
void HeadlessPresenter::SetTextSlot(uint32_t slot, const char* text) {
    Log("slot " + N(slot) + " " + (text != nullptr ? text : ""));
}
void HeadlessPresenter::SetNumberSlot(uint32_t slot, int32_t value) {
    Log("slot " + N(slot) + " " + std::to_string(value));
}
void HeadlessPresenter::SetPersonSlot(uint32_t slot, uint32_t person) {
    Log("slot " + N(slot) + " person " + N(person));
}
// Opening a speaker also ends the narration state, so NarrationIsOpen turns false even without a
// NarrationClose. SpeakerClose leaves the flag alone.
void HeadlessPresenter::SpeakerOpen(uint32_t person, uint32_t markUnit) {
    narration_ = false;
    Log("speaker " + N(person) + " " + N(markUnit));
}
void HeadlessPresenter::SpeakerSay(uint32_t message) { Log("say " + N(message)); }
void HeadlessPresenter::SpeakerSayAs(uint32_t person, uint32_t message) {
    Log("say " + N(message) + " as " + N(person));
}
void HeadlessPresenter::SpeakerClose() { Log("speaker close"); }
void HeadlessPresenter::NarrationOpen() {
    narration_ = true;
    Log("narration");
}
void HeadlessPresenter::NarrationSay(uint32_t message) { Log("narrate " + N(message)); }
void HeadlessPresenter::NarrationClose() {
    narration_ = false;
    Log("narration close");
}
void HeadlessPresenter::WaitPage() { Log("page"); }
void HeadlessPresenter::ShowMessage(uint32_t speaker, uint32_t message) {
    Log("message " + N(speaker) + " " + N(message));
}

int HeadlessPresenter::AskYesNo(int fallback) { return Answer("yes/no", fallback); }
// Position, frame and cancel flag don't reach the transcript; the labels do, so a reader can tell
// which menu took the answer.
int HeadlessPresenter::PopupMenu(int, int, uint32_t count, const char* const* labels, uint32_t, uint32_t,
                                 int fallback) {
    std::string s = "menu";
    for (uint32_t i = 0; i < count; ++i) s += std::string(" ") + labels[i];
    return Answer(s, fallback);
}
int HeadlessPresenter::SelectionMenu(int, int, uint32_t count, const char* const* labels, int fallback) {
    std::string s = "selection";
    for (uint32_t i = 0; i < count; ++i) s += std::string(" ") + labels[i];
    return Answer(s, fallback);
}
int HeadlessPresenter::PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable,
                                int fallback) {
    return Answer("roster" + Units(count, units) + " columns " + N(columns) + " cancel " + N(cancellable), fallback);
}
// Each pick is a separate answer, and -1 is given once the script runs out. The picks leave their
// result in theSideMuster.sortie, from which all BATTLE_SIDE_UNITS entries are copied, so chosen
// must have room for that many whatever count is.
void HeadlessPresenter::ChooseSortie(uint32_t count, const uint32_t* candidates, uint32_t* chosen) {
    Log("sortie" + Units(count, candidates));
    ChooseSortieByPicks(count, candidates, [this] { return Answer("sortie pick", -1); });
    std::copy(theSideMuster.sortie, theSideMuster.sortie + BATTLE_SIDE_UNITS, chosen);
    Log("sortie ->" + Units(BATTLE_SIDE_UNITS, chosen));
}
void HeadlessPresenter::OrganizeOpen(uint32_t side, uint32_t editable) {
    organizeSide_ = side;
    organizeEditable_ = editable;
    Log("organize " + N(side) + " " + N(editable));
}
// Feeds clicks to the same command code until it reports the end. An inspect command takes a
// second click for its panel, so clicks 1, 4 inspect panel 4 and the next round confirms by
// fallback.
void HeadlessPresenter::OrganizeRun() {
    auto click = [this](const char* what, int fallback) {
        const int c = clicks_.empty() ? fallback : clicks_.front();
        if (!clicks_.empty()) clicks_.pop_front();
        Log(std::string(what) + " -> " + std::to_string(c));
        return uint32_t(c);
    };
    for (;;) {
        // Must be read before the click is taken: the last scripted click empties the queue and
        // would otherwise look like a fallback.
        const bool scripted = !clicks_.empty();
        const uint32_t command = click("organize command", FORMATION_CONFIRM);
        const uint32_t panel = command == FORMATION_INSPECT ? click("organize panel", 0) : kNoPanel;
        if (FormationRunCommand(organizeSide_, organizeEditable_, command, panel)) return;
        // A refused fallback confirmation would be repeated forever, so the run stops here. A
        // refused scripted one goes on to the next click.
        if (!scripted && command == FORMATION_CONFIRM) {
            Log("organize left unconfirmed");
            return;
        }
    }
}
void HeadlessPresenter::OrganizeClose() { Log("organize close"); }
// The starting value is left out of the line, which shows only title, unit and range, such as
// "1-50" after them.
int HeadlessPresenter::AskNumber(const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t,
                                 int fallback) {
    return Answer(
        std::string("number ") + title + " " + unit + " " + std::to_string(minimum) + "-" + std::to_string(maximum),
        fallback);
}
void HeadlessPresenter::InspectBattlefield() { Log("inspect"); }

void HeadlessPresenter::ResultOpen(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) {
    Log("result " + N(kind) + " " + N(balance) + " " + N(a) + " " + N(b));
}
void HeadlessPresenter::ResultAnimateBalance(uint32_t target) { Log("result balance " + N(target)); }
void HeadlessPresenter::ResultRun() { Log("result run"); }
void HeadlessPresenter::ResultClose() { Log("result close"); }
void HeadlessPresenter::ShowArmySummary(uint32_t view) { Log("summary " + N(view)); }
// Writes officer:merit pairs, so officers 5 and 9 with merits 120 and 80 give "merit 5:120 9:80".
// Both arrays need count entries.
void HeadlessPresenter::ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) {
    std::string s = "merit";
    for (uint32_t i = 0; i < count; ++i) s += " " + N(officers[i]) + ":" + N(merits[i]);
    Log(s);
}
void HeadlessPresenter::ShowCommanderStatus(uint32_t unit) { Log("status " + N(unit)); }
void HeadlessPresenter::ShowFormationInfo(uint32_t formation) { Log("formation info " + N(formation)); }
void HeadlessPresenter::HideFormationInfo() { Log("formation info hide"); }
void HeadlessPresenter::ShowCommanderPanel(uint32_t officer) { Log("commander panel " + N(officer)); }
void HeadlessPresenter::HideCommanderPanel() { Log("commander panel close"); }
void HeadlessPresenter::ShowSortieBackdrop() { Log("sortie backdrop"); }
void HeadlessPresenter::DefeatScreen() { Log("defeat screen"); }
void HeadlessPresenter::FadePause(uint32_t frames) { Log("fade " + N(frames)); }

int HeadlessPresenter::BlinkTurn(uint32_t unit, int fallback) { return Answer("turn " + N(unit), fallback); }

// A quit is reported once: the flag is cleared before the return, so the next poll gives 0 again.
// Polls without a quit leave no line.
uint32_t HeadlessPresenter::PollSystemKeys() {
    if (!quit_) return 0;
    quit_ = false;
    Log("system menu quit");
    return 1;
}
void HeadlessPresenter::EventsRan(uint32_t trigger) { Log("events " + N(trigger)); }
