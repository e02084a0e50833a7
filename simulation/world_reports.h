// What the armies, the clans and the lords tell the player: the ninja's
// reports and narration from the common message section, the choice of a
// new seat, and the ending when the player's last holding falls. Each
// message goes to the shell's message window and is kept in a short
// transcript; the seat is chosen in the shell's selection menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SPEAKER_NINJA = 267;
constexpr uint32_t SPEAKER_NARRATION = 0xFFFF;
constexpr uint32_t REPORT_TEXT_SLOTS = 4;

// One message said: the speaker, the message number of the common section,
// the text slots and number slot 0 at the time.
struct ReportLine {
    uint32_t speaker;
    uint32_t message;
    std::string texts[REPORT_TEXT_SLOTS];
    int32_t number;
};

void ReportSetText(uint32_t slot, const char* text);
void ReportSetNumber(int32_t value);
// Says message `message` of the common section for `speaker` (a person, or
// SPEAKER_NARRATION).
void ReportSay(uint32_t speaker, uint32_t message);

// The seat menu: the labels of `count` holdings at (104, 64), ten rows shown,
// no cancel row. Returns the chosen entry of `holdings`.
uint32_t ReportChooseHolding(const uint16_t* holdings, uint32_t count);

// Said messages since the last ReportClearTranscript.
const std::vector<ReportLine>& ReportTranscript();
void ReportClearTranscript();

// Where the messages and the menu go: the shell's message window and
// selection menu by default; a null entry keeps only the transcript (a
// null menu takes the first row). Tests that run the world headless set both
// to null.
struct ReportServices {
    void (*say)(uint32_t speaker, uint32_t message, const ReportLine& line);
    uint32_t (*menu)(const char* const* rows, uint32_t count, int x, int y, uint32_t visibleRows);
};
ReportServices ShellReportServices();
ReportServices SetReportServices(const ReportServices& services);  // the services before
