/*
 * Supplies the inn's people, their talk and the line on waking. InnPeople draws one of two
 * townspeople and keeps the choice and a presence flag in file-level variables, so it has to run
 * before the talk that depends on them. The traveller's subject follows from the day, the
 * townsperson's from chance, and some of what they tell stays behind as intelligence levels or
 * story flags. Each talk opens the dialogue itself and closes it on every way out.
 */
#include "town/inn.h"

#include <algorithm>
#include <iterator>

#include "engine/random.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/status_panels.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kHintEffect = 15;
constexpr uint32_t kStoryHintTown = 87;
constexpr uint32_t kTravellerHintFlags = 22;
constexpr uint32_t kTownspersonHintFlags = 92;
constexpr uint32_t kTravellerHints = 8;
constexpr uint32_t kHintMessages[] = {70, 71, 73, 75, 77, 79, 80, 81, 82, 83};
constexpr const char* kPolicyTexts[] = {"重视内政", "整顿军备", "准备战斗"};
constexpr uint32_t kProgressCeiling = 97;
constexpr uint32_t kFullIntel = 3;

// Lines of section 4.
enum : uint32_t {
    kWokeTired = 4,
    kWokeRested = 5,
    kWokeFresh = 6,
    kTravellerOpens = 17,
    kNoNews = 19,
    kCastleNews = 20,
    kCastleNewsEnd = 21,
    kRoninNews = 22,
    kNoRonin = 23,
    kHintEnd = 24,
    kCheapRice = 26,
    kCheapHorses = 27,
    kTownspersonOpens = 28,
    kStoresNews = 29,
    kOfficerNews = 31,
    kPolicyNews = 32,
    kTreasureNews = 33,
    kRicePriceNews = 34,
    kHorsePriceNews = 35,
    kTalkEnd = 36,
    kWalksAway = 37,
    kWarWoke = 50,
    kFirstTravellerHint = 55,
};

uint32_t gTownsperson = INN_TOWNSPERSON;
bool gTownspersonPresent = false;

void Say(uint32_t id) { theMessageWindow.Say(id); }

// Sets a story flag; the sound of a new hint when it was clear.
void NoteHint(uint32_t flag) {
    // Tested before it is set, so the sound plays only the first time a hint is heard.
    if (GameStateGetStoryFlag(flag) == 0) PlayEffect(kHintEffect);
    GameStateSetStoryFlag(flag, 1);
}

void CastleNews(uint32_t day) {
    // Runs on days divisible by four, so the region moves on by one each time: day 20 asks region
    // 5, day 24 region 6.
    const uint32_t h = HoldingFindRandomInRegion(day / 4);
    if (!HoldingIdValid(h)) {
        Say(kNoNews);
        return;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    Say(kCastleNews);
    HoldingSetIntelTimer(h, 3);
    HoldingSetIntelStores(h, 2);
    // Town and garrison are raised only from 0, so better knowledge gained earlier is kept.
    if (HoldingGetIntelTown(h) == 0) HoldingSetIntelTown(h, 1);
    if (HoldingGetIntelGarrison(h) == 0) HoldingSetIntelGarrison(h, 1);
    ShowCastleStores(h);
    Say(kCastleNewsEnd);
}

void RoninNews() {
    const uint32_t o = OfficerFindFreeOutsideProvince(OfficerGetResidenceProvince(0));
    // An index from OFFICER_COUNT up means nobody was found and must not reach the lookups below.
    if (o >= OFFICER_COUNT) {
        Say(kNoRonin);
        return;
    }
    const uint32_t home = OfficerGetResidence(o);
    theMessageWindow.SetTextSlot(0, ProvinceGetName(HoldingGetProvince(home)));
    theMessageWindow.SetTextSlot(1, HoldingGetLabel(home, 1));
    theMessageWindow.SetTextSlot(2, PersonGetFullName(o));
    Say(kRoninNews);
}

void StoryHint() {
    const uint32_t i = Random(kTravellerHints);
    NoteHint(kTravellerHintFlags + i);
    theMessageWindow.SetTextSlot(0, HoldingGetNameWithKind(kStoryHintTown, 1));
    Say(kFirstTravellerHint + i);
    Say(kHintEnd);
}

void MarketTip() {
    const bool rice = RandomChance(50);
    const uint32_t province = rice ? ProvinceFindCheapestRice() : ProvinceFindCheapestHorses();
    theMessageWindow.SetTextSlot(0, ProvinceGetName(province));
    Say(rice ? kCheapRice : kCheapHorses);
}

// The townsperson's word on the town's people or prices.
void TownGossip(uint32_t town) {
    const uint32_t province = HoldingGetProvince(town);
    // A draw of 0 in a holding without a valid lord falls through to the last branch, so there
    // horse prices come up two times in three and rice prices once.
    const uint32_t f = Random(3);
    if (f == 0 && HoldingGetLord(town) < PERSON_COUNT) {
        const uint32_t o = HoldingFindFreeOfficer(town);
        if (o < OFFICER_COUNT) {
            theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
            Say(kOfficerNews);
        } else {
            // Held at 2, the last index of kPolicyTexts, whatever the stored policy is.
            const uint32_t policy = std::min<uint32_t>(HoldingGetPolicy(town), std::size(kPolicyTexts) - 1);
            theMessageWindow.SetTextSlot(0, kPolicyTexts[policy]);
            Say(kPolicyNews);
        }
    } else if (f == 1) {
        theMessageWindow.SetNumberSlot(0, int32_t(ProvinceGetRicePrice(province)));
        Say(kRicePriceNews);
        ProvinceSetRicePriceIntel(province, kFullIntel);
    } else {
        theMessageWindow.SetNumberSlot(0, int32_t(ProvinceGetHorsePrice(province)));
        Say(kHorsePriceNews);
        ProvinceSetHorsePriceIntel(province, kFullIntel);
    }
}

}  // namespace

// Whole nights only: a purse of 35 gives 17, one of 300 is capped at 100, and one of 1 gives 0.
uint32_t InnMaxNights(uint32_t purse) { return std::min(purse / INN_NIGHT_PRICE, INN_MAX_NIGHTS); }

// Levels 0 to 3 give 60, 40, 20 and 0. The cap keeps the unsigned subtraction from wrapping at
// higher levels.
uint32_t TownspersonLeaveChance(uint32_t eloquence) { return 60 - 20 * std::min(eloquence, 3u); }

void InnPeople() {
    gTownsperson = RandomChance(50) ? INN_TOWNSPERSON : INN_HINT_TOWNSPERSON;
    // Set afresh because TownspersonTalk clears it when the townsperson walks away.
    gTownspersonPresent = true;
    GameStateAddPresentPerson(INN_LANDLADY);
    GameStateAddPresentPerson(INN_TRAVELLER);
    GameStateAddPresentPerson(gTownsperson);
    theMessageWindow.SetPersonSlot(0, gTownsperson);
}

uint32_t InnTownsperson() { return gTownsperson; }
bool InnTownspersonPresent() { return gTownspersonPresent; }

void SayInnWakeUp() {
    const uint32_t phase = GameStateGetWorkPhase();
    uint32_t line;
    if (phase == WORK_PHASE_ENDED || phase == WORK_PHASE_STOPPED) {
        const uint32_t health = PlayerStateGetHealth();
        // Health 119 wakes tired, 120 rested and 180 fresh.
        line = health < 120 ? kWokeTired : health < 180 ? kWokeRested : kWokeFresh;
    } else if (phase == WORK_PHASE_HOSTILE_ARMY) {
        line = kWarWoke;
    } else {
        return;
    }
    theMessageWindow.OpenDialogue();
    Say(line);
    theMessageWindow.Close();
    // Without the reset InnGreeting would find the phase again and repeat this line in place of
    // the greeting.
    GameStateSetWorkPhase(WORK_PHASE_NONE);
}

FacilityStep InnGreeting() {
    switch (GameStateGetWorkPhase()) {
    case WORK_PHASE_ENDED:
    case WORK_PHASE_STOPPED:
    case WORK_PHASE_HOSTILE_ARMY:
        SayInnWakeUp();
        break;
    default:
        theMessageWindow.OpenDialogue();
        Say(PolitenessLevel());
        theMessageWindow.Close();
        break;
    }
    return FACILITY_STAY;
}

void TravellerNews() {
    theMessageWindow.OpenDialogue();
    Say(kTravellerOpens);
    const uint32_t day = GameStateGetDay();
    // The day fixes the subject, so asking again on the same day brings the same kind of news.
    switch (day % 4) {
    case 0:
        CastleNews(day);
        break;
    case 1:
        RoninNews();
        break;
    case 2:
        StoryHint();
        break;
    default:
        MarketTip();
        break;
    }
    theMessageWindow.Close();
}

void TownspersonTalk() {
    theMessageWindow.OpenDialogue();
    Say(kTownspersonOpens);
    theMessageWindow.ShowFace(gTownsperson);
    // The teller of hints neither walks away nor trains the player's eloquence, as this branch
    // returns before both.
    if (gTownsperson == INN_HINT_TOWNSPERSON) {
        const uint32_t i = Random(std::size(kHintMessages));
        NoteHint(kTownspersonHintFlags + i);
        Say(kHintMessages[i]);
        Say(kTalkEnd);
        theMessageWindow.Close();
        return;
    }
    if (RandomChance(TownspersonLeaveChance(OfficerGetEloquenceSkill(0)))) {
        Say(kWalksAway);
        theMessageWindow.Close();
        GameStateClearPresentPerson(gTownsperson);
        // InnMenu checks this flag, so the townsperson cannot be addressed again after leaving.
        gTownspersonPresent = false;
        return;
    }
    const uint32_t town = GameStateGetCurrentTown();
    uint32_t treasure = ITEM_NONE;
    // Outside a HOLDING_TOWN, with an unowned treasure about, this comes to 50 per cent stores, 10
    // treasure and 40 gossip. In a HOLDING_TOWN it is 20 treasure and 80 gossip.
    if (HoldingGetKind(town) != HOLDING_TOWN && RandomChance(50)) {
        Say(kStoresNews);
        ShowCastleStores(town);
        HoldingSetIntelStores(town, 2);
    } else if (ItemIdValid(treasure = ItemFindUnownedTopTreasure()) && RandomChance(20)) {
        theMessageWindow.SetTextSlot(0, ItemGetName(treasure));
        theMessageWindow.SetTextSlot(1, ItemGetKindName(treasure));
        Say(kTreasureNews);
    } else {
        TownGossip(town);
    }
    Say(kTalkEnd);
    // Only a talk that reached its end trains eloquence, up to 97.
    if (PlayerStateGetSkillProgress(SKILL_ELOQUENCE) < kProgressCeiling)
        PlayerStateAddSkillProgress(SKILL_ELOQUENCE, 1);
    theMessageWindow.Close();
}
