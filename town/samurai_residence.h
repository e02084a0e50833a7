// The samurai residence (scene 6): a visit to an officer at his home. The
// host's reception (sickbed, his faction leader's drop-in, the greeting), the
// residence menu, and the host classes and message forms that the gifts and
// lessons at a residence share.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

// Host classes, decided anew at each use.
bool HostIsOtherClan(uint32_t host);
bool HostIsOwnClan(uint32_t host);
// The historical scenario's second character, who calls the player "大哥".
bool HostIsSecondCharacter(uint32_t host);
bool HostIsSage(uint32_t host);
// Not a sage, and of lower rank than the player.
bool HostIsLower(uint32_t host);

// Message forms of the residence's section.
// The temper form n + x.
uint32_t TemperMessage(uint32_t host, uint32_t n);
// p, or q for a lower host.
uint32_t PoliteOrFamiliar(uint32_t host, uint32_t p, uint32_t q);
// Says the pair's message; as a pair, in a dialogue window opened and
// closed for it, else in the window that is open.
void SayPoliteOrFamiliar(uint32_t host, uint32_t p, uint32_t q, bool asPair);
// Says n of the place's section in the open dialogue window, opening one
// when none is; closes whatever message window is open.
void SayDialogueLine(uint32_t n);
void CloseDialogue();
// Text slot 0 := "大人", or an empty text for a lower host of the player's
// own clan.
void SetHonorificSlot(uint32_t host);

// A new visit: both flags clear, the event-suppress state at entry kept.
void BeginResidenceVisit();
// The visit's two flags: the visit is over (the loop returns at once), and
// the residence menu closes after this command.
void SetResidenceVisitEnds();
bool ResidenceVisitEnds();
void SetResidenceMenuDone();

// The reception steps and the menu.
FacilityStep ResidenceGreeting();
void ResidenceIntroduction(uint32_t host);
// 1 when the visit ends after it.
bool SickbedVisit(uint32_t host);
bool FactionLeaderDropIn(uint32_t host);
void ResidenceMenu(uint32_t host);

// Commands of the menu.
void WinOverSamurai(uint32_t host);
void HouseRumours(uint32_t host);
void AskPolicy(uint32_t host);
void WarriorLore(uint32_t host);

// The residence menu's rows for this host and player, and whether the policy
// question is open to him.
enum ResidenceCommand : uint32_t {
    RESIDENCE_WIN_OVER = 0,
    RESIDENCE_GIFT = 1,
    RESIDENCE_RUMOURS = 2,
    RESIDENCE_LEARN = 3,
    RESIDENCE_GUIDE = 4,
    RESIDENCE_POLICY = 5,
    RESIDENCE_TEA_PARTY = 6,
    RESIDENCE_LORE = 7,
};
extern const char* const ResidenceCommandNames[8];
uint32_t ResidenceMenuCommands(uint32_t host, uint32_t commands[8]);
bool PolicyQuestionOpen(uint32_t host);

// "不能饮酒", "不讨厌酒", "喜欢喝酒" by the liking for drink.
const char* ShortDrinkingText(uint32_t drinking);
// What a recruit counts for in an order: the squares of his four abilities.
uint32_t RecruitWorth(uint32_t officer);

// Which of the player's items (goods he has a count of, treasures he owns) a
// list holds.
struct PlayerItemFilter {
    uint32_t onlyClass = 0xFF;  // ItemClass, 0xFF any
    uint32_t onlyKind = 0xFF;   // ItemKind, 0xFF any
    bool notMedicine = false;
    bool appraisedOnly = false;
    uint32_t minimumWorth = 0;
};
// The items into `ids` (room for ITEM_COUNT); their count.
uint32_t ListPlayerItems(const PlayerItemFilter& filter, uint16_t* ids);

void SceneSamuraiResidence();
