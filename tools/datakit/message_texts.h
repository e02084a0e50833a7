// The message tables of the data set, one per topic (see message_file.h).
#pragma once

#include <span>
#include <vector>

#include "tools/datakit/message_file.h"

namespace datakit {

// The shell: the common section (26), the menus' section (24), the title,
// new game and saves.
std::span<const MessageText> ShellMessageTexts();
// The council and the lord's orders (sections 0 and 46).
std::span<const MessageText> CouncilMessageTexts();
// The lord's orders: the army dialog and the retainers' missions (sections 0 and 46).
std::span<const MessageText> LordOrderMessageTexts();
// The information screens (section 24).
std::span<const MessageText> InfoMessageTexts();
// The armies, clans and lords: reports and expedition orders (common section).
std::span<const MessageText> ArmyMessageTexts();
// The strategic map (section 22).
std::span<const MessageText> MapMessageTexts();

// The court: the noble's house (section 16) and the palace (17).
std::span<const MessageText> CourtMessageTexts();
// The own residence (section 19).
std::span<const MessageText> HomeMessageTexts();
// The ninja's hut (section 13).
std::span<const MessageText> HideoutMessageTexts();
// The market places: horse market (2), merchant (7), tea house (9), temple (10).
std::span<const MessageText> MarketMessageTexts();
// The castle town's hub (section 21).
std::span<const MessageText> TownMessageTexts();
// A work mission in its town and the conscription (section 21).
std::span<const MessageText> WorkMessageTexts();

// The castle audience: greetings, mission reports and the retainers'
// reports (section kind 20: sections 20, 27-32 and 37-42).
std::span<const MessageText> AudienceMessageTexts();
// The audience's commands: gifts, diplomacy, winning over, the requests to
// the own lord, rest, treasury and talk (section kind 20).
std::span<const MessageText> AudienceCommandMessageTexts();
// A line of the audience's section kind, given once for all its sections.
struct AudienceLine {
    uint16_t number;
    const char* text;
};
// The lines in every section of the audience's section kind.
std::vector<MessageText> InAudienceSections(std::span<const AudienceLine> lines);

// The lord's commands at his own castle: personnel, transports, the base,
// holdings' names and standing orders (section kind 20, as the audience).
std::span<const MessageText> LordCommandMessageTexts();

// The castle gate, the deputy and the colleagues met in town (section 21).
std::span<const MessageText> GateMessageTexts();
// The smithy, the martial-arts hall, the mission church and the foreign
// trading house (sections 12, 11, 14 and 15).
std::span<const MessageText> TradeMessageTexts();
// The tavern and its dice table (section 3).
std::span<const MessageText> TavernMessageTexts();

// The rice shop (1), the inn (4), the physician (8) and the item
// descriptions (section 24, message 2 × item).
std::span<const MessageText> ShopMessageTexts();
// The samurai residence (section kind 6) and the commoner house (section 5).
std::span<const MessageText> ResidenceMessageTexts();

// The battle's unit actions: fights, losses, withdrawals, taunts and
// breakthroughs (section 23, 537-580 and 1081-1095).
std::span<const MessageText> BattleActionMessageTexts();
// The siege's unit orders and the attacks on the keep (section 23).
std::span<const MessageText> SiegeOrderMessageTexts();

// The generated stories of both modes (900-949 mode 0, 950-999 mode 1), in
// the section of every place an event can run in.
std::span<const MessageText> StoryMessageTexts();
// A story's line, before it is placed in its sections.
struct StoryLine {
    uint16_t number;
    const char* text;
};
std::span<const StoryLine> HistoricalStoryLines();
std::span<const StoryLine> FreeStoryLines();

// The battle's preparation, end checks and settlement (section 23).
std::span<const MessageText> BattleRulesMessageTexts();

// A field battle's morning: plans, announcements, formations, the war
// council (section 23).
std::span<const MessageText> BattleMorningMessageTexts();
// The battle's system menu (section 23).
std::span<const MessageText> BattleWindowMessageTexts();
// The sortie choice of a besieged castle (battle section).
std::span<const MessageText> BattleSortieMessageTexts();
// The field battle's daytime orders and its night (section 23).
std::span<const MessageText> BattleNightMessageTexts();
// The siege commands: the army command menus, the prompts, the own unit's
// orders, the demand for surrender and the aide's advice (section 23).
std::span<const MessageText> SiegeCommandMessageTexts();
// The unit formation screen (section 23).
std::span<const MessageText> BattleFormationMessageTexts();
// The siege's actions and the siege AI (section 23).
std::span<const MessageText> SiegeActionMessageTexts();
// A siege's day: the first day's policies, the flood, the encirclement
// (section 23).
std::span<const MessageText> SiegeDayMessageTexts();

}  // namespace datakit
