// The castle audience (scene 20): the lord received in the facility frame,
// his greeting or the player's mission report, then the persons' clicks:
// the lord's audience menu, and at the player's own castle his companion's
// menu of the lord's commands.
#pragma once

#include <cstdint>

inline constexpr uint32_t kAudienceRetainerRoom = 230;
inline constexpr uint32_t kAudienceMenuNone = 0xFFFF;

// The visit, written at entry and read by the audience's commands and
// reports; rebuilt at every entry, never saved.
struct AudienceState {
    uint8_t holding = 0;  // the visited holding
    uint8_t clan = 255;   // its owner clan at entry, 255 none
    uint8_t lord = 0;     // its lord at entry; 0 when the player is the lord
    uint16_t retainers[kAudienceRetainerRoom] = {};
    uint32_t retainerCount = 0;  // the player's retainers present
    uint16_t companion = 0;      // at the player's own castle, beside the player
    uint8_t ended = 0;           // a system menu ended the scene
};
extern AudienceState theAudience;

enum AudienceCommand : uint32_t {
    AUDIENCE_GIFT = 0,
    AUDIENCE_DIPLOMACY = 1,
    AUDIENCE_WIN_OVER = 2,
    AUDIENCE_TRIBUTE = 3,
    AUDIENCE_ASK_AIDE = 4,
    AUDIENCE_ASK_STRATEGY = 5,
    AUDIENCE_ASK_LEAVE = 6,
    AUDIENCE_REST = 7,
    AUDIENCE_TREASURY = 8,
    AUDIENCE_TALK = 9,
    AUDIENCE_REWARD = 10,
    AUDIENCE_COMMAND_COUNT = 11,
};

enum LordCommand : uint32_t {
    LORD_COUNCIL = 0,
    LORD_PERSONNEL = 1,
    LORD_RENAME = 2,
    LORD_TRANSPORT = 3,
    LORD_MOVE_BASE = 4,
    LORD_POLICY = 5,
    LORD_COMMAND_COUNT = 6,
};

// A command of either menu: 0 keeps the menu open, any other value closes
// it (the scene changed, days passed or the audience ended).
using AudienceOperation = int (*)();
extern const AudienceOperation AudienceCommands[AUDIENCE_COMMAND_COUNT];
extern const AudienceOperation LordCommands[LORD_COMMAND_COUNT];
// The labels of the audience menu's entries; "与%s交谈" is formatted with the
// wife's full name.
extern const char* const AudienceCommandLabels[AUDIENCE_COMMAND_COUNT];
// The lord's menu in this order; a shorter menu is a prefix of it.
extern const char* const LordCommandLabels[LORD_COMMAND_COUNT];

// Fills the audience, the persons present and the message slots.
void CastleAudienceEnter();
// 0, or the value that ended the scene.
uint32_t CastleAudienceLoop();
// 1 when the audience lord is the player's own lord: in mode 0 the head of
// his clan, in mode 1 his superior.
uint32_t IsOwnLordAudience();
// 1 when the lord refuses the audience.
uint32_t GreetLord();
// Each ill retainer at the player's residence who is not treated yet.
void ReportIllRetainers();
void RunAudienceCommands();
// An AudienceCommand, or kAudienceMenuNone.
uint32_t AudienceCommandMenu();
uint32_t CanWinOverHere();
void RunLordCommands();
// A LordCommand, or kAudienceMenuNone.
uint32_t LordCommandMenu();

// The entries the audience menu offers now, in order, and the message said
// before it (0 none); their number, 0 when the lord offers nothing.
uint32_t AudienceMenuEntries(uint32_t* commands, uint32_t* message);
// The lord's menu length for the player's rank: 3 at 6, 4 at 7, 6 at 8.
uint32_t LordMenuLength();

void SceneCastle();
