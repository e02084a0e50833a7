// The lord's "会议" and "人事": the council of his own retainers,
// promotions, the five posts (province lord, castle lord, deputy,
// strategist, direct rule), exchanging two lords' castles, and sending
// retainers to serve other lords and taking them back. Every command works
// on the live world and reads its lists again at each pass.
#pragma once

#include <cstdint>

// The posts menu's operations: 0 province lord … 4 direct rule.
inline constexpr uint32_t kPersonnelPostCount = 5;
using PersonnelOperation = int (*)();
extern const PersonnelOperation PersonnelPosts[kPersonnelPostCount];

// HoldCouncil and RunPersonnel are declared with the lord's menu
// (lord/audience_commands.h). Each command: 0 keeps its menu open.
int AppointToPost();
int PromoteRetainers();
int AppointProvinceLord();
int AppointCastleLord();
int AppointDeputy();
int AppointStrategist();
int TakeDirectRule();
int SwapCastles();
int ManageRetainers();
int DispatchRetainers();
int RecallRetainers();

// The lords of a and b trade holdings, each household moving whole to the
// other holding; both holdings turn to domestic policy and each lord stands
// by at the holding he left; then the offer to move goods from a to b. 5.
int ExchangeLords(uint32_t a, uint32_t b);

// A retainer of rank 1-4 whose merit is above 250 × 2^rank.
bool IsRetainerPromotable(uint32_t o);
// One rank up, with the stipend of the new rank (5, 10, 20, 40).
void PromoteRetainer(uint32_t o);
// The officers living in holding h into list (room for 230); their number.
uint32_t ListResidents(uint32_t h, uint16_t* list);
// Every officer of the list moves into holding h.
void MoveResidents(const uint16_t* list, uint32_t count, uint32_t h);
