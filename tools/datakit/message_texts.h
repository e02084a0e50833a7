// The message tables of the data set, one per topic (see message_file.h).
#pragma once

#include <span>
#include <vector>

#include "tools/datakit/message_file.h"
#include "tools/datakit/message_places.h"

namespace datakit {

// A line of a place, before it is placed in its sections.
struct PlaceLine {
    uint16_t number;
    const char* text;
};
// The lines in every section of place kind `kind` in both scenarios; a text
// of `own` stands in place of the line of its number in its section only.
std::vector<MessageText> InPlaceSections(uint32_t kind, std::span<const PlaceLine> lines,
                                         std::span<const MessageText> own = {});

// The shell: the common section (26), the menus' section (24), the title,
// new game and saves.
std::span<const MessageText> ShellMessageTexts();
// The council and the lord's orders (place kind 0).
std::span<const MessageText> CouncilMessageTexts();
// The lord's orders: the army dialog and the retainers' missions (place kind 0).
std::span<const MessageText> LordOrderMessageTexts();
// The information screens (section 24).
std::span<const MessageText> InfoMessageTexts();
// The armies, clans and lords: reports and expedition orders (common section).
std::span<const MessageText> ArmyMessageTexts();
// The strategic map (place kind 22).
std::span<const MessageText> MapMessageTexts();

// The court: the noble's house (section 16) and the palace (17).
std::span<const MessageText> CourtMessageTexts();
// The own residence (place kind 19).
std::span<const MessageText> HomeMessageTexts();
// The ninja's hut (section 13).
std::span<const MessageText> HideoutMessageTexts();
// The market places: horse market (2), merchant (7), tea house (9), temple (10).
std::span<const MessageText> MarketMessageTexts();
// The castle town's hub (place kind 21).
std::span<const MessageText> TownMessageTexts();
// A work mission in its town and the conscription (place kind 21).
std::span<const MessageText> WorkMessageTexts();

// The castle audience: greetings, mission reports and the retainers'
// reports (place kind 20).
std::span<const MessageText> AudienceMessageTexts();
// The audience's commands: gifts, diplomacy, winning over, the requests to
// the own lord, rest, treasury and talk (place kind 20).
std::span<const MessageText> AudienceCommandMessageTexts();

// The lord's commands at his own castle: personnel, transports, the base,
// holdings' names and standing orders (place kind 20, as the audience).
std::span<const MessageText> LordCommandMessageTexts();

// The castle gate, the deputy and the colleagues met in town (place kind 21).
std::span<const MessageText> GateMessageTexts();
// The smithy, the martial-arts hall, the mission church and the foreign
// trading house (sections 12, 11, 14 and 15).
std::span<const MessageText> TradeMessageTexts();
// The tavern and its dice table (section 3).
std::span<const MessageText> TavernMessageTexts();

// The rice shop (1), the inn (4), the physician (8) and the item
// descriptions (section 24, message 2 × item).
std::span<const MessageText> ShopMessageTexts();
// The samurai residence (place kind 6) and the commoner house (section 5).
std::span<const MessageText> ResidenceMessageTexts();

// The battle's unit actions: fights, losses, withdrawals, taunts and
// breakthroughs (section 23, 537-580 and 1081-1095).
std::span<const MessageText> BattleActionMessageTexts();
// The siege's unit orders and the attacks on the keep (section 23).
std::span<const MessageText> SiegeOrderMessageTexts();

// The generated stories of both scenarios, each in every section its
// scenario reads at a place an event can run in.
std::span<const MessageText> StoryMessageTexts();
// A story's line, before it is placed in its sections.
using StoryLine = PlaceLine;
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
