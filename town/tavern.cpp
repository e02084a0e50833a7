/*
 * Runs the tavern scene through kTavern: TavernPeople sets who is present, TavernGreeting gives
 * the opening line, and TavernMenu sends the chosen cell to Hostess, Soldier or Gossip. They talk
 * through one shared message window, so whoever opens it for a speaker has to see it closed again.
 * Odds and limits come from town/tavern_rules, while money, health, garrison intelligence and
 * story flags are written straight to the world state. The dice rules are a separate modal popup,
 * entered from the hostess's menu.
 */
#include "town/tavern.h"

#include <algorithm>
#include <cstring>

#include "engine/input.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "info/info_text.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/skin_painters.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "town/dice_game.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/status_panels.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/record.h"

DiceRulesWindow theDiceRulesWindow;

namespace {

constexpr uint32_t kHostess = 253;
constexpr uint32_t kSoldier = 268;
constexpr uint32_t kDrunkMan = 270;
constexpr uint32_t kDrunkWoman = 271;
// This number and the two limits below are repeated in town/tavern_rules.cpp. Change both places
// together, or the second cup's purse test and the bottle limit no longer match what is sold here.
constexpr uint32_t kOrdinarySake = 184;
constexpr uint32_t kMostBottles = 99;
constexpr uint32_t kMaxHealth = 200;
constexpr uint32_t kRankDaimyo = 8;
constexpr uint32_t kFirstHintFlag = 35;
constexpr int kHintEffect = 15;
constexpr uint32_t kRuleLines = 13;
constexpr uint16_t kTurnPageButton = 100;

// TavernPeople draws this anew and Gossip reads it, so the person placed in the scene and the one
// who speaks are the same.
uint32_t drunk = kDrunkMan;

platform::WindowHandle Main() { return platform::GetMainWindow(); }
MessageWindow& W() { return theMessageWindow; }
int Ask() { return AskYesNo(-3, -3, Main()); }
uint32_t Town() { return GameStateGetCurrentTown(); }
uint32_t Owner() { return HoldingGetOwnerClan(Town()); }
// A lord id of OFFICER_COUNT or more means the town has none. Soldier and Gossip test this before
// they use Head().
bool HasLord() { return HoldingGetLord(Town()) < OFFICER_COUNT; }
uint32_t Head() { return ClanGetHead(Owner()); }

void Fade(int frames) {
    PaletteFadeOut(Main());
    WaitFrames(frames);
    PaletteFadeIn(Main());
}

// The player drank too much: he wakes up to the hostess.
void PassOut() {
    W().Say(8);
    W().Close();
    Fade(10);
    ShowMessage(kHostess, 1);
}

// ---------------------------------------------------------------------------
// The hostess

void Sell(uint32_t sake, bool local, bool townHasLocal) {
    // Refuses before asking for a number when the player holds 99 bottles or cannot pay for one,
    // which keeps the limit given to AskNumber at 1 or more. The two flags only choose the
    // wording: 13 to 15 for the local sake, 16, 17 and 19 for the ordinary one, and 18 in place of
    // 17 where the town has no sake of its own.
    MessageWindow& w = W();
    const uint32_t held = ItemGetCount(sake);
    if (held >= kMostBottles) {
        w.SetTextSlot(0, ItemGetName(sake));
        w.Say(local ? 13 : 16);
        return;
    }
    const uint32_t price = ItemGetPrice(sake);
    const uint32_t purse = PlayerStateGetMoney();
    if (purse < price) {
        w.Say(22);
        w.Say(23);
        return;
    }
    w.SetTextSlot(0, ItemGetName(sake));
    if (!townHasLocal) {
        SetMoneyTextSlot(price, 0);
        w.Say(18);
    } else {
        SetMoneyTextSlot(price, 1);
        w.Say(local ? 14 : 17);
    }
    // With 50 in the purse, a price of 8 and 95 bottles held, the purse allows 6 and the room 4,
    // so the range is 1 to 4. A negative result is taken as a refusal.
    const int n = AskNumber(-1, -1, "多少瓶？", "瓶", 1, int32_t(SakeCountLimit(purse, price, held)), 0, Main());
    if (n < 0) {
        w.Say(21);
        return;
    }
    // Slot 0 gets the name again because the offer in a town without local sake put the price at
    // that index.
    w.SetTextSlot(0, ItemGetName(sake));
    SetMoneyTextSlot(price * uint32_t(n), 1);
    w.SetNumberSlot(0, n);
    w.Say(local ? 15 : 19);
    if (Ask() == 0) {
        w.Say(21);
        return;
    }
    w.Say(20);
    ItemTransfer(sake, 0, uint32_t(n));
    PlayerStateSubMoney(price * uint32_t(n));
    RedrawFacilityStatusBar();
}

void BuySake() {
    const uint32_t local = LocalSake(HoldingGetProvince(Town()), HoldingGetCommerce(Town()));
    if (local >= ITEM_COUNT) {
        Sell(kOrdinarySake, false, false);
        return;
    }
    W().SetTextSlot(0, ItemGetName(local));
    W().Say(12);
    uint16_t ids[3] = {uint16_t(local), uint16_t(kOrdinarySake), uint16_t(ITEM_COUNT)};
    // The picker returns an index into `ids`, not an item number: 0 is the local sake, 1 the
    // ordinary one, negative a cancel.
    const int32_t pick = ItemPicker(2, ids, 3);
    if (pick < 0) {
        W().Say(10);
        return;
    }
    Sell(ids[pick], pick == 0, true);
}

// Each cup costs 1 and is paid for before the draw that may make the player pass out. The health
// gain and the offer of bottles come only after both cups: stopping after the first, running out
// of money or passing out returns before them.
void Drink() {
    MessageWindow& w = W();
    w.Say(3);
    if (Ask() == 0) return;
    for (uint32_t cup = 0; cup < 2; ++cup) {
        if (cup == 1) {
            w.Say(9);
            if (Ask() == 0) {
                w.Say(10);
                return;
            }
        }
        if (PlayerStateGetMoney() == 0) {
            w.Say(4);
            return;
        }
        w.Say(6);
        w.Say(7);
        // His words were said under his face; hers come in a window of her own.
        w.Close();
        OpenMessageWindowFor(kHostess);
        PlayerStateSubMoney(1);
        RedrawFacilityStatusBar();
        const uint32_t health = PlayerStateGetHealth();
        // The purse is read after this cup was paid. A player left with less than the price of an
        // ordinary bottle passes out at the second cup, so the offer below is reached only with
        // enough for one.
        const bool drunkNow =
            cup == 0 ? FirstCupMakesDrunk(health) : SecondCupMakesDrunk(health, PlayerStateGetMoney());
        if (drunkNow) {
            PassOut();
            return;
        }
    }
    PlayerStateSetHealth(std::min(kMaxHealth, PlayerStateGetHealth() + 1 + Random(2)));
    w.Say(11);
    if (Ask() != 0)
        BuySake();
    else
        w.Say(10);
}

void Hostess() {
    OpenMessageWindowFor(kHostess);
    W().Say(110);
    static const char* const kRows[] = {"喝酒", "赌博", "赌博的说明"};
    switch (RunSelectionMenu(16, 128, 3, kRows, nullptr, nullptr, 1, Main(), 0, 10)) {
    case 0:
        Drink();
        break;
    case 1:
        W().Close();
        SceneGambling();
        RedrawFacilityStatusBar();
        break;
    case 2:
        ShowDiceRules();
        break;
    default:
        break;
    }
    W().Close();
}

// ---------------------------------------------------------------------------
// The soldier

// A round of drinks for the soldier; false when the purse is empty.
bool ServeSoldier() {
    // Leaves the window closed on both paths, so Soldier has to open it again before the next
    // line.
    MessageWindow& w = W();
    if (PlayerStateGetMoney() == 0) {
        w.Say(36);
        w.Say(37);
        w.Close();
        return false;
    }
    w.Say(38);
    w.Say(39);
    w.Say(40);
    w.Close();
    PlayerStateSubMoney(2);
    RedrawFacilityStatusBar();
    Fade(5);
    return true;
}

// What the soldier tells at last: the castle's garrison.
void SoldierTellsAll() {
    // The message window is closed for the castle panel and opened again for the parting lines.
    // The last step records garrison intelligence on the town, which only a player who gets
    // through stage 2 reaches.
    MessageWindow& w = W();
    for (uint32_t m = 49; m <= 54; ++m) w.Say(m);
    w.Close();
    ShowCastleStatusPanel();
    AddSkillProgress(SKILL_ELOQUENCE, 3);
    OpenMessageWindowFor(kSoldier);
    w.SetTextSlot(0, PersonGetFamilyName(Head()));
    w.Say(55);
    w.Say(56);
    w.Close();
    HoldingSetIntelGarrison(Town(), 2);
}

void Soldier() {
    // A player of the owning clan learns nothing here. The CLAN_NONE test keeps a clanless player
    // in an unowned town from counting as one of its own.
    if (Owner() == OfficerGetClan(0) && Owner() != CLAN_NONE) {
        ShowMessage(kSoldier, 24);
        return;
    }
    if (!HasLord()) {
        ShowMessage(kSoldier, 112);
        return;
    }
    MessageWindow& w = W();
    OpenMessageWindowFor(kSoldier);
    w.Say(25);
    w.Say(26);
    if (Ask() == 0) {
        w.Close();
        return;
    }
    w.Say(27);
    w.Say(28 + Random(3));
    w.Say(31);
    w.Say(32 + Random(3));
    w.Say(35);
    // An unowned town has no clan to ask, so 2 stands in, which starts the talk at stage 1.
    const uint32_t sentiment = Owner() == CLAN_NONE ? 2 : ClanGetSentiment(Owner(), OfficerGetClan(0));
    if (!ServeSoldier()) return;
    static constexpr uint32_t kStageLines[3][2] = {{41, 42}, {44, 45}, {47, 48}};
    // A colder clan needs more rounds: sentiment 0 or 1 starts at stage 0 and takes three, 2 or 3
    // takes two, 4 and above one. Every round must be survived; after stages 0 and 1 another drink
    // has to be paid for, and stage 2 ends in the telling. With the drink before the loop,
    // sentiment 2 costs two drinks in all.
    for (uint32_t stage = SoldierFirstStage(sentiment); stage < 3; ++stage) {
        OpenMessageWindowFor(kSoldier);
        w.Say(kStageLines[stage][0]);
        w.Say(kStageLines[stage][1]);
        if (SoldierRoundPassesOut(stage, PlayerStateGetHealth(), sentiment)) {
            PassOut();
            return;
        }
        PlayerStateSetHealth(std::min(kMaxHealth, PlayerStateGetHealth() + 1));
        if (stage == 2) {
            SoldierTellsAll();
            return;
        }
        if (stage == 0) w.Say(43);
        if (!ServeSoldier()) return;
    }
}

// ---------------------------------------------------------------------------
// The drunk's gossip

uint32_t HoldingsOf(uint32_t clan, uint32_t province) {
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == clan && HoldingGetProvince(h) == province) ++n;
    return n;
}
// Both ends are included. Mind the overloads: with two arguments the second is a single province,
// with three they bound a range.
uint32_t HoldingsOf(uint32_t clan, uint32_t first, uint32_t last) {
    uint32_t n = 0;
    for (uint32_t q = first; q <= last; ++q) n += HoldingsOf(clan, q);
    return n;
}
uint32_t HoldingsOfClan(uint32_t clan) {
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) n += HoldingGetOwnerClan(h) == clan ? 1 : 0;
    return n;
}
bool InClan(uint32_t person, uint32_t clan) { return PersonIsInWorld(person) && OfficerGetClan(person) == clan; }

// "大人" for the clan that owns this town.
void SetHonorific(int slot, uint32_t clan) { W().SetTextSlot(slot, Owner() == clan ? "大人" : ""); }

const char* TraitOf(uint32_t officer, uint32_t trait) {
    switch (trait) {
    case TAVERN_DRINKING:
        return TavernTraitText(trait, OfficerGetDrinking(officer));
    case TAVERN_TEMPER:
        return TavernTraitText(trait, OfficerGetTemper(officer));
    case TAVERN_BOLDNESS:
        return TavernTraitText(trait, OfficerGetBoldness(officer));
    case TAVERN_RIGHTEOUSNESS:
        return TavernTraitText(trait, OfficerGetRighteousness(officer));
    case TAVERN_GREED:
        return TavernTraitText(trait, OfficerGetGreed(officer));
    default:
        return TavernTraitText(trait, OfficerGetIdealism(officer));
    }
}

// By a value in 0-99: below 30, 30-49, 50-69, 70-89, 90 and more.
uint32_t ByBand(uint32_t first, uint32_t v) {
    if (v < 30) return first;
    if (v < 50) return first + 1;
    if (v < 70) return first + 2;
    if (v < 90) return first + 3;
    return first + 4;
}

// Picks one of seven subjects about the clan and its head. The first two may turn out to have
// nothing to say, and the drunk then goes straight on to his closing line in Gossip.
void ClanRemark() {
    MessageWindow& w = W();
    const uint32_t head = Head();
    w.SetTextSlot(0, PersonGetFullName(head));
    switch (Random(7)) {
    case 0: {
        uint16_t mastered[SKILL_COUNT + 1];
        uint32_t n = 0;
        for (uint32_t s = 0; s < SKILL_COUNT; ++s)
            if (OfficerGetSkill(head, s) >= 3) mastered[n++] = uint16_t(s);
        if (n == 0) return;
        w.SetTextSlot(1, SkillNames[PickRandomEntry(mastered, n)]);
        w.Say(59);
        return;
    }
    case 1: {
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
            if (InClan(o, Owner()) && OfficerGetLoyalty(o) < 90) return;
        w.Say(60);
        return;
    }
    case 2:
        w.Say(ByBand(61, HoldingGetSupport(Town())));
        return;
    case 3:
        w.SetTextSlot(1, TraitOf(head, TAVERN_DRINKING));
        w.Say(66);
        return;
    case 4:
        w.SetTextSlot(1, TraitOf(head, TAVERN_TEMPER));
        w.Say(67);
        return;
    case 5:
        w.SetTextSlot(1, TraitOf(head, TAVERN_BOLDNESS));
        w.Say(68);
        return;
    default:
        w.SetTextSlot(1, OfficerGetGiftClassName(OfficerGetPreferredGift(head)));
        w.Say(69);
        return;
    }
}

void OfficerRemark() {
    uint16_t candidates[OFFICER_COUNT + 1];
    uint32_t n = 0;
    const uint32_t day = GameStateGetDay();
    // Starts at 1 to leave out the player. The day splits the officers into three groups by
    // number: on day 5 only 2, 5, 8 and so on qualify. Gossip calls this when the day leaves 1
    // after division by 4, and days 1, 5 and 9 reach all three groups in turn.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (InClan(o, Owner()) && PersonGetRank(o) != kRankDaimyo && o % 3 == day % 3) candidates[n++] = uint16_t(o);
    if (n == 0) return;
    const uint32_t officer = PickRandomEntry(candidates, n);
    MessageWindow& w = W();
    const uint32_t remark = Random(8);
    if (remark == 7) {
        w.SetTextSlot(0, PersonGetFullName(officer));
        w.Say(ByBand(77, OfficerGetLoyalty(officer)));
        return;
    }
    w.SetTextSlot(0, PersonGetFullName(Head()));
    w.SetTextSlot(1, PersonGetFullName(officer));
    // Indexed by the remark drawn. The 99 fills the place of remark 3, which speaks of gifts and
    // takes the branch below, so it is never looked up; remark 7 has already returned.
    static constexpr uint32_t kTraitOfRemark[7] = {TAVERN_DRINKING,      TAVERN_TEMPER, TAVERN_BOLDNESS, 99,
                                                   TAVERN_RIGHTEOUSNESS, TAVERN_GREED,  TAVERN_OUTLOOK};
    if (remark == 3) {
        w.SetTextSlot(2, OfficerGetGiftClassName(OfficerGetPreferredGift(officer)));
        PersonSetCharacterKnown(officer, 1);
    } else {
        w.SetTextSlot(2, TraitOf(officer, kTraitOfRemark[remark]));
    }
    w.Say(70 + remark);
}

bool LayoutIn(uint32_t layout, std::initializer_list<uint32_t> set) {
    return std::find(set.begin(), set.end(), layout) != set.end();
}

// Collects the messages that fit the town's layout, then says one of them. Layout 5 gives 83, 85
// and 86; layouts 0, 1 and 4 match nothing and the subject is skipped. Eight candidates share nine
// places in `talk`, so its size must grow with the list.
void TownTalk() {
    const uint32_t l = HoldingGetTownLayout(Town());
    uint16_t talk[9];
    uint32_t n = 0;
    auto add = [&](uint32_t message, bool when) {
        if (when) talk[n++] = uint16_t(message);
    };
    add(82, l == 3 || (l >= 6 && l <= 8) || (l >= 11 && l <= 18));
    add(83, l == 2 || l == 3 || (l >= 5 && l <= 8) || (l >= 10 && l <= 16));
    add(84, l == 17);
    add(85, LayoutIn(l, {2, 5, 19, 20}));
    add(86, LayoutIn(l, {2, 5, 9}));
    add(88, LayoutIn(l, {3, 6, 12, 13, 15, 16}));
    add(89, l == 18 || l == 19);
    add(90, l == 18 || l == 19);
    if (n == 0) return;
    const uint32_t message = PickRandomEntry(talk, n);
    W().Say(message);
    if (message == 86 && OfficerGetMartialArtsSkill(0) >= 2) W().Say(87);
}

// Rumour r (0-14) in a town of province p: said when it holds.
bool CountryRumour(uint32_t r, uint32_t p) {
    MessageWindow& w = W();
    auto inRange = [p](uint32_t a, uint32_t b) { return p >= a && p <= b; };
    auto say = [&](uint32_t message) {
        w.Say(message);
        return true;
    };
    // These three are worked out on every call, whichever rumour is asked for, and shared by
    // several cases. A count above 2 means three holdings or more.
    const bool westPair = HoldingsOf(13, 2) >= 1 && HoldingsOf(12, 14) >= 1;
    const bool clan0Centre = HoldingsOf(0, 23, 25) > 2;
    const bool clan19East = HoldingsOf(19, 47, 49) > 2;
    switch (r) {
    case 0:
        if (!inRange(0, 15) || !westPair) return false;
        SetHonorific(0, 13);
        SetHonorific(1, 12);
        return say(91);
    case 1:
        if (!inRange(16, 35) || !clan0Centre) return false;
        SetHonorific(0, 0);
        SetHonorific(1, 48);
        return say(92);
    case 2:
        if (!inRange(36, 50) || !clan19East) return false;
        SetHonorific(0, 19);
        return say(93);
    case 3:
        if (!inRange(0, 15) || !westPair) return false;
        SetHonorific(0, 12);
        SetHonorific(1, 13);
        return say(94);
    case 4:
        if (!inRange(16, 35) || !clan0Centre) return false;
        SetHonorific(0, 0);
        return say(95);
    case 5:
        if (!inRange(36, 50) || !clan19East || !InClan(173, 19) || !InClan(176, 19) || !InClan(179, 19)) return false;
        SetHonorific(0, 19);
        return say(96);
    case 6: {
        if (!inRange(0, 15) || HoldingsOf(12, 14) < 1 || HoldingsOfClan(12) < 5) return false;
        if (HoldingGetSupportPercent(OfficerGetResidence(ClanGetHead(12))) < 70) return false;
        SetHonorific(0, 12);
        return say(97);
    }
    case 7:
        if (!inRange(16, 50)) return false;
        SetHonorific(0, 48);
        return say(98);
    case 8:
        if (!inRange(51, 63) || HoldingsOf(40, 52, 54) <= 2 || !InClan(199, 40)) return false;
        SetHonorific(0, 40);
        return say(99);
    case 9:
        if (!inRange(0, 19) || HoldingsOf(14, 11, 13) <= 2) return false;
        SetHonorific(0, 14);
        return say(100);
    case 10:
        if (!inRange(20, 40) || HoldingsOf(6, 23) < 1) return false;
        SetHonorific(0, 6);
        return say(101);
    case 11:
        if (!inRange(41, 63) || HoldingsOf(47, 60, 63) <= 2) return false;
        return say(102);
    case 12:
        if (!inRange(0, 20) || HoldingsOf(14, 0, 20) <= 4) return false;
        return say(103);
    case 13:
        if (!inRange(21, 35) || !clan0Centre) return false;
        SetHonorific(0, 0);
        SetHonorific(1, 6);
        return say(104);
    default:
        if (!inRange(36, 63) || PersonGetRank(206) != kRankDaimyo || !PersonIsInWorld(206) ||
            OfficerGetResidenceProvince(206) != 56)
            return false;
        SetHonorific(0, 42);
        return say(105);
    }
}

void CountryRumours() {
    const uint32_t p = HoldingGetProvince(Town());
    // Numbers can repeat, so 30 draws do not promise a hit even where a rumour holds. The limit
    // also ends the search where none does, and then nothing is said.
    for (int tries = 0; tries < 30; ++tries)
        if (CountryRumour(Random(15), p)) return;
}

// Draws one of 18 hints, plays the sound only if its flag is still 0, then sets the flag. Hint 4
// uses flag 39 and says 207, 208 and 209; zeros in the table are padding and are skipped.
void StoryHint() {
    static constexpr uint16_t kHints[18][3] = {
        {200, 201, 0}, {202, 203, 0},   {204, 0, 0}, {205, 206, 0}, {207, 208, 209}, {210, 211, 0},
        {212, 0, 0},   {213, 214, 215}, {216, 0, 0}, {217, 218, 0}, {219, 220, 0},   {221, 0, 0},
        {222, 223, 0}, {224, 0, 0},     {225, 0, 0}, {226, 0, 0},   {227, 228, 0},   {229, 230, 0},
    };
    const uint32_t n = Random(18);
    if (GameStateGetStoryFlag(kFirstHintFlag + n) == 0) PlayEffect(kHintEffect);
    GameStateSetStoryFlag(kFirstHintFlag + n, 1);
    for (uint16_t m : kHints[n])
        if (m != 0) W().Say(m);
}

// Opens with a line about the owning clan or, without a lord, message 113. The drunk woman then
// gives a story hint. The man's subject follows the day, so asking again on the same day stays
// with it: day 9 leaves 1 and brings an officer. Without a lord the clan subjects turn into town
// talk, and country rumours stop from 1570.
void Gossip() {
    MessageWindow& w = W();
    w.SetPersonSlot(0, drunk);
    OpenMessageWindowFor(drunk);
    if (HasLord()) {
        w.SetTextSlot(0, PersonGetFamilyName(Head()));
        if (Random(2) == 0) {
            w.Say(57);
        } else {
            w.SetTextSlot(1, HoldingGetLabel(OfficerGetResidence(Head()), 1));
            w.Say(58);
        }
    } else {
        w.Say(113);
    }
    if (drunk == kDrunkWoman) {
        StoryHint();
    } else {
        switch (GameStateGetDay() % 4) {
        case 0:
            if (HasLord())
                ClanRemark();
            else
                TownTalk();
            break;
        case 1:
            if (HasLord())
                OfficerRemark();
            else
                TownTalk();
            break;
        case 2:
            TownTalk();
            break;
        default:
            if (GameStateGetYear() < 1570)
                CountryRumours();
            else
                TownTalk();
            break;
        }
    }
    w.Say(111);
    w.Close();
}

// ---------------------------------------------------------------------------
// The scene

void TavernPeople() {
    GameStateAddPresentPerson(kHostess);
    GameStateAddPresentPerson(kSoldier);
    drunk = Random(2) == 0 ? kDrunkMan : kDrunkWoman;
    GameStateAddPresentPerson(drunk);
    W().SetPersonSlot(0, drunk);
}

FacilityStep TavernGreeting() {
    ShowMessage(kHostess, 0);
    return FACILITY_STAY;
}

FacilityStep TavernMenu(uint32_t cell) {
    if (cell == 0)
        Hostess();
    else if (cell == 1)
        Soldier();
    else
        Gossip();
    return FACILITY_STAY;
}

const FacilityDefinition kTavern{SCENE_TAVERN, &TavernPeople, &TavernGreeting, &TavernMenu, 3};

}  // namespace

void SceneTavern() { RunFacilityScene(kTavern); }

// ---------------------------------------------------------------------------
// The rules window

void DiceRulesWindow::Show() {
    page_ = 0;
    Create(Main(), 1, 40, 56, 560, 360, 0);
    turn_ = new TextBarButton(kTurnPageButton, 400, 320, 64, 24, "下一页");
    close_ = new TextBarButton(uint16_t(kCancelButtonId), 480, 320, 64, 24, "结\xA1\x40束");
    AddChild(turn_);
    AddChild(close_);
    PopupWindow::Show();
}

void DiceRulesWindow::Hide() {
    PopupWindow::Hide();
    DeleteChild(*this, turn_);
    DeleteChild(*this, close_);
}

void DiceRulesWindow::DrawBody() {
    DrawPanel(*this, 0, 0, 560, 360);
    SetStyle(4, 10, 17);
    PrintText(*this, 24, 8, "赌博的规则");
    // Page 0 shows messages 116 to 128 and page 1 shows 129 to 141, so the 26 lines must stay
    // consecutive. The last row sits at 40 + 21 * 12 = 292, above the buttons at 320.
    const uint32_t first = page_ == 0 ? 116 : 129;
    uint8_t line[kMessageBytes];
    for (uint32_t k = 0; k < kRuleLines; ++k) {
        theMessageWindow.FindMessage(first + k, line);
        line[kMessageBytes - 1] = 0;
        PrintText(*this, 16, int(40 + 21 * k), reinterpret_cast<const char*>(line));
    }
    if (turn_ != nullptr) turn_->SetText(page_ == 0 ? "下一页" : "上一页");
}

void DiceRulesWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_RIGHT_BUTTON || (event.type == EVENT_LEFT_BUTTON && event.code == kCancelButtonId)) {
        // Only raises the flag; the window is taken down by ShowDiceRules once RunModal returns.
        theModalState.cancel = 1;
        return;
    }
    if (event.type == EVENT_LEFT_BUTTON && event.code == kTurnPageButton) {
        // Flips between 0 and 1. The repaint is needed because DrawBody picks both the lines and
        // the button's label from the page.
        page_ ^= 1;
        BeginUpdate();
        Paint();
        EndUpdate();
    }
}

void ShowDiceRules() {
    theMessageWindow.Close();
    theDiceRulesWindow.Show();
    RunModal(Main());
    theDiceRulesWindow.Hide();
}
