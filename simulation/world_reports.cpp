#include "simulation/world_reports.h"

#include "shell/message_boxes.h"
#include "world/game_state.h"
#include "world/holding.h"

namespace {

ReportLine gSlots{};
std::vector<ReportLine> gTranscript;
ReportServices gServices{};

}  // namespace

void ReportSetText(uint32_t slot, const char* text) {
    if (slot < REPORT_TEXT_SLOTS) gSlots.texts[slot] = text ? text : "";
}

void ReportSetNumber(int32_t value) { gSlots.number = value; }

void ReportSay(uint32_t speaker, uint32_t message) {
    gSlots.speaker = speaker;
    gSlots.message = message;
    gTranscript.push_back(gSlots);
    if (gTranscript.size() > 256) gTranscript.erase(gTranscript.begin());
    if (gServices.say) gServices.say(speaker, message, gSlots);
}

uint32_t ReportChooseHolding(const uint16_t* holdings, uint32_t count) {
    if (count == 0) return 0;
    if (!gServices.menu) return holdings[0];
    std::vector<std::string> labels;
    std::vector<const char*> rows;
    labels.reserve(count);
    for (uint32_t i = 0; i < count; ++i) labels.emplace_back(HoldingGetLabel(holdings[i], 1));
    for (const std::string& label : labels) rows.push_back(label.c_str());
    uint32_t pick = gServices.menu(rows.data(), count, 104, 64, 10);
    return holdings[pick < count ? pick : 0];
}

const std::vector<ReportLine>& ReportTranscript() { return gTranscript; }
void ReportClearTranscript() {
    gTranscript.clear();
    gSlots = ReportLine{};
}

void SetReportServices(const ReportServices& services) { gServices = services; }

// Placeholder until the fall ending is built: tells the player and ends the game.
void FallEnding() {
    WarningBox("落城的结局尚未开放。");
    GameStateSetScene(SCENE_GAME_MENU);
}
