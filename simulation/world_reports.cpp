/*
 * Callers fill the text and number slots first and then say a message. The slots are not reset by
 * saying it, so the next message reads whatever was not set again. Each message is copied into the
 * transcript before it goes to the installed services, so the transcript also fills when there is
 * no window. The services are a pair of function pointers that can be swapped and start as the
 * shell's own.
 */
#include "simulation/world_reports.h"

#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/selection_menu.h"
#include "world/game_state.h"
#include "world/holding.h"

namespace {

// The person slot the speaker plate of a message reads ({s:800}).
constexpr int kSpeakerSlot = 0;

ReportLine gSlots{};
std::vector<ReportLine> gTranscript;

void SayInMessageWindow(uint32_t speaker, uint32_t message, const ReportLine& line) {
    for (uint32_t i = 0; i < REPORT_TEXT_SLOTS; ++i) theMessageWindow.SetTextSlot(int(i), line.texts[i].c_str());
    theMessageWindow.SetNumberSlot(0, line.number);
    theMessageWindow.SetPersonSlot(kSpeakerSlot, speaker);
    ShowCommonMessage(speaker, message);
}

uint32_t ChooseInSelectionMenu(const char* const* rows, uint32_t count, int x, int y, uint32_t visibleRows) {
    const int row =
        RunSelectionMenu(x, y, int(count), rows, nullptr, nullptr, 0, platform::GetMainWindow(), 0, int(visibleRows));
    // A negative row would turn into a huge unsigned index, so it counts as the first row.
    return row < 0 ? 0 : uint32_t(row);
}

ReportServices gServices = ShellReportServices();

}  // namespace

void ReportSetText(uint32_t slot, const char* text) {
    // A null text is stored as an empty one, since a std::string must not be assigned from null; a
    // slot out of range is ignored.
    if (slot < REPORT_TEXT_SLOTS) gSlots.texts[slot] = text ? text : "";
}

void ReportSetNumber(int32_t value) { gSlots.number = value; }

void ReportSay(uint32_t speaker, uint32_t message) {
    gSlots.speaker = speaker;
    gSlots.message = message;
    gTranscript.push_back(gSlots);
    // The 257th message pushes out the oldest.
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
    // The row pointers are taken once all labels are stored, because growing `labels` would leave
    // earlier pointers dangling.
    for (const std::string& label : labels) rows.push_back(label.c_str());
    uint32_t pick = gServices.menu(rows.data(), count, 104, 64, 10);
    return holdings[pick < count ? pick : 0];
}

const std::vector<ReportLine>& ReportTranscript() { return gTranscript; }
void ReportClearTranscript() {
    gTranscript.clear();
    gSlots = ReportLine{};
}

ReportServices ShellReportServices() { return {SayInMessageWindow, ChooseInSelectionMenu}; }
ReportServices SetReportServices(const ReportServices& services) {
    const ReportServices before = gServices;
    gServices = services;
    return before;
}
