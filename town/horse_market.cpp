/*
 * Runs a visit to the horse market: a greeting, then a menu that may open with a chance offer of
 * one riding horse before the regular services. Both kinds of sale share one haggling loop, which
 * takes a callback that speaks the current offer and returns its price. Services report by a bool
 * whether the visit goes on, and false ends in FACILITY_END. The riding horse is paid from the
 * player's own money, war horses from mission value 0. The line numbers belong to section 2, so
 * code that loads another section has to load it back before the dealer speaks.
 */
#include "town/horse_market.h"

#include <algorithm>

#include "engine/palette.h"
#include "engine/random.h"
#include "info/info_services.h"
#include "platform/platform.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/horse_market_rules.h"
#include "town/items.h"
#include "town/key_wait.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/scene_frame.h"
#include "town/trade_rules.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNobody = 255;
constexpr uint32_t kSection = 2;
constexpr uint32_t kItemSection = 24;
constexpr uint32_t kHelpContext = 5008;
constexpr uint32_t kTechniqueValue = 100;
constexpr uint32_t kFullIntel = 3;
constexpr uint32_t kBatch = 10;
// The test is inclusive: progress of 96 still gains a point, so a purchase here can bring it to 97
// at most.
constexpr uint32_t kProgressCeiling = 96;
constexpr int kEffectDiscovery = 13;
constexpr int kDealX = 264;
constexpr int kDealY = 192;
constexpr int kHorseInfoX = 264;
constexpr int kHorseInfoY = 176;
constexpr int kMenuRows = 10;

// Haggle relies on this order: row 0 pleads for less, row 1 accepts.
constexpr const char* kHaggleRows[] = {"杀价", "成交"};
// With no pleas left, accepting is row 0, so the row number means something else here than in the
// longer menu.
constexpr const char* kLastOfferRows[] = {"成交"};

enum HorseDeal : uint32_t { HORSE_BOUGHT = 0, HORSE_OFFENDED = 1, HORSE_DECLINED = 2 };

void Say(uint32_t id) { theMessageWindow.Say(id); }
uint32_t Province() { return HoldingGetProvince(GameStateGetCurrentTown()); }

// Says the offer after `pleas` successes and returns its price.
using OfferFn = uint32_t (*)(uint32_t pleas, void* context);

// The dealer's game of nerves: each plea lowers the offer by a tenth, a
// failed one offends him.
HorseDeal Haggle(OfferFn offer, void* context, uint32_t* price) {
    // The capped arithmetic level is also the number of pleas allowed. Level 0 sees only the
    // last-offer menu; level 2 may plead twice and must then take or leave the third offer.
    const uint32_t level = std::min(OfficerGetArithmeticSkillEffective(kPlayer), 3u);
    const platform::WindowHandle window = platform::GetMainWindow();
    // The price is written before each menu, so whatever the outcome the caller holds the offer
    // last spoken.
    for (uint32_t pleas = 0;; ++pleas) {
        *price = offer(pleas, context);
        if (pleas >= level) {
            const int row =
                RunSelectionMenu(kDealX, kDealY, 1, kLastOfferRows, nullptr, nullptr, 1, window, 0, kMenuRows);
            return row == 0 ? HORSE_BOUGHT : HORSE_DECLINED;
        }
        const int row = RunSelectionMenu(kDealX, kDealY, 2, kHaggleRows, nullptr, nullptr, 1, window, 0, kMenuRows);
        // Cancelling counts as declining and does not offend the dealer.
        if (row < 0) return HORSE_DECLINED;
        if (row == 1) return HORSE_BOUGHT;
        // At level 3 the three pleas stand at 90, 80 and 70 per cent. A success needs no branch of
        // its own: the loop counts it and asks for the next, lower offer.
        if (!RandomChance(HorsePleaChance(level, pleas))) return HORSE_OFFENDED;
    }
}

// Haggle's callback for a riding horse. The context is the full list price, not the last offer, so
// the tenths do not compound: 200 goes to 180, 160 and 140.
uint32_t HorseOfferSaid(uint32_t pleas, void* context) {
    constexpr uint32_t kLines[] = {16, 17, 62, 63};
    const uint32_t offer = HorseOffer(*static_cast<uint32_t*>(context), pleas);
    SetMoneyTextSlot(offer, 0);
    Say(kLines[std::min(pleas, 3u)]);
    return offer;
}

void ReopenOverFrame() {
    theMessageWindow.Close();
    PaintSceneFrame();
    theMessageWindow.OpenDialogue();
}

// The cheapest-grade riding horse the purse can pay for; ITEM_NONE when none.
uint32_t CheapHorse() {
    uint32_t best = ITEM_NONE;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        if (ItemGetOwner(i) != kNobody || ItemGetKind(i) != KIND_HORSE) continue;
        // Tested against the full price, so an offer lowered by haggling can still be paid.
        if (ItemGetPrice(i) > PlayerStateGetMoney()) continue;
        // Worth decides, not price. Only a strictly smaller worth replaces the candidate, so on a
        // tie the lower id stays.
        if (best == ITEM_NONE || ItemGetWorth(i) < ItemGetWorth(best)) best = i;
    }
    return best;
}

// The offer of a cheap horse; false when it ended the visit.
bool OfferCheapHorse() {
    if (PersonIsIll(kPlayer) || ProvinceGetHorseStock(Province()) == 0) return true;
    // The draw must not exceed the horsemanship level. In region 2 there are 2 * 2 + 6 = 10
    // values, so at level 1 only 0 and 1 pass, two in ten.
    if (Random(2 * ProvinceGetRegion(Province()) + 6) > OfficerGetHorsemanshipSkill(kPlayer)) return true;
    const uint32_t horse = CheapHorse();
    if (horse == ITEM_NONE) return true;
    const uint32_t worth = ItemGetWorth(horse);
    Say(!ItemIsAppraised(horse) ? 13 : worth == 7 ? 15 : worth >= 4 ? 14 : 13);
    theMessageWindow.Close();
    // The detail window takes its description from the loaded section, hence the switch to the
    // item texts and back around it.
    theMessageWindow.LoadSection(kItemSection);
    theItemInfoWindow.Open(kHorseInfoX, kHorseInfoY, horse);
    theItemInfoWindow.ShowItem(horse);
    WaitForPlayerKey();
    theItemInfoWindow.Close();
    theMessageWindow.LoadSection(kSection);
    theMessageWindow.OpenDialogue();
    uint32_t listPrice = ItemGetPrice(horse);
    uint32_t price = listPrice;
    switch (Haggle(HorseOfferSaid, &listPrice, &price)) {
    case HORSE_BOUGHT:
        Say(18);
        ItemTransferOne(horse, kPlayer);
        PlayerStateSubMoney(std::min(price, PlayerStateGetMoney()));
        ReopenOverFrame();
        return true;
    // The dialogue is closed and the scene changed here, so the menu can return at once without
    // closing anything.
    case HORSE_OFFENDED:
        Say(64);
        theMessageWindow.Close();
        GameStateSetScene(SCENE_TOWN);
        return false;
    default:
        Say(19);
        return true;
    }
}

// Travels through Haggle as its context. The first three fields stay fixed during the deal; amount
// is rewritten with each offer and read when the deal is struck.
struct WarHorseTerms {
    uint32_t horsePrice;
    uint32_t budget;
    uint32_t forSale;  // horses
    uint32_t amount;   // horses in the offer
};

// Fits as many whole batches of ten as the budget allows, limited by the horses for sale. At 20 a
// horse and a budget of 500, a batch costs 200: 20 horses for 400. After two pleas it costs 160:
// 30 horses for 480. A plea can thus raise the total while lowering the price of each horse.
uint32_t WarHorseOfferSaid(uint32_t pleas, void* context) {
    WarHorseTerms& terms = *static_cast<WarHorseTerms*>(context);
    const uint32_t batchPrice = std::max(HorseOffer(terms.horsePrice * kBatch, pleas), 1u);
    const uint32_t batches = terms.budget / batchPrice;
    terms.amount = batches * kBatch < terms.forSale ? batches * kBatch : terms.forSale;
    const uint32_t price = terms.amount / kBatch * batchPrice;
    theMessageWindow.SetNumberSlot(0, int32_t(terms.amount));
    theMessageWindow.SetNumberSlot(1, int32_t(price));
    Say(28 + std::min(pleas, 3u));
    return price;
}

// "购买军马": false when the visit ends.
bool BuyWarHorses() {
    const uint32_t province = Province();
    const uint32_t forSale = ProvinceGetHorseCount(province);
    if (forSale == 0) {
        Say(20);
        return true;
    }
    // Asking is enough to learn the price; the knowledge stays even when nothing is bought.
    ProvinceSetHorsePriceIntel(province, kFullIntel);
    WarHorseTerms terms{ProvinceGetHorsePrice(province), 0, forSale, 0};
    const uint32_t batchPrice = terms.horsePrice * kBatch;
    // The mission value is signed. A negative one becomes 0 first, as the cast would turn it into
    // a huge budget.
    terms.budget = uint32_t(std::max(PlayerStateGetMissionValue(0), 0));
    theMessageWindow.SetNumberSlot(0, int32_t(forSale));
    theMessageWindow.SetNumberSlot(1, int32_t(terms.horsePrice));
    Say(23);
    // The second test also protects the division by batchPrice below.
    if (terms.budget < batchPrice || batchPrice == 0) {
        Say(24);
        return true;
    }
    const uint32_t affordable = terms.budget / batchPrice * kBatch;
    if (affordable < forSale) {
        theMessageWindow.SetNumberSlot(0, int32_t(affordable));
        theMessageWindow.SetNumberSlot(1, int32_t(terms.budget));
        Say(26);
    } else {
        theMessageWindow.SetNumberSlot(0, int32_t(forSale));
        Say(27);
    }
    uint32_t price = 0;
    switch (Haggle(WarHorseOfferSaid, &terms, &price)) {
    case HORSE_BOUGHT:
        Say(18);
        theMessageWindow.Close();
        if (PlayerStateGetSkillProgress(SKILL_ARITHMETIC) <= kProgressCeiling)
            PlayerStateAddSkillProgress(SKILL_ARITHMETIC, 1);
        PlayerStateSubMissionValue(0, std::min(price, terms.budget));
        OfficerAddMissionResult(kPlayer, terms.amount);
        // The stock is kept in tens while the offer counts horses: 30 horses take 3 from it.
        ProvinceSubHorseStock(province, terms.amount / kBatch);
        PaintSceneFrame();
        PaletteShow(platform::GetMainWindow());
        theMessageWindow.OpenDialogue();
        return true;
    case HORSE_OFFENDED:
        Say(34);
        theMessageWindow.Close();
        GameStateSetScene(SCENE_TOWN);
        return false;
    default:
        Say(33);
        return true;
    }
}

void SurveyHorseMarket() {
    const uint32_t province = Province();
    theMessageWindow.SetNumberSlot(0, int32_t(ProvinceGetHorsePrice(province)));
    Say(46);
    // Must be read before the intelligence is raised, because the order counts only while the
    // price is still unknown.
    const bool surveyOrder = OfficerGetMissionKind(kPlayer) == MISSION_SURVEY_HORSES &&
                             OfficerGetMissionTarget(kPlayer) == province && ProvinceGetHorsePriceIntel(province) == 0;
    ProvinceSetHorsePriceIntel(province, kFullIntel);
    ShowHorseMarket();
    SetHelpContext(kHelpContext);
    if (surveyOrder) Say(58);
}

void HorseLearnt(uint32_t level) {
    if (level < 3 && HorseLessonLimitReached(OfficerGetMilitary(kPlayer), level, PlayerWarSkillStanding()))
        Say(57);
    else
        Say(4 + std::clamp(level, 1u, 3u));
}

// "学习马术": false when the stay was broken off.
bool HorseLesson() {
    // The obstacles are checked in turn: the stay, the level, the ability, the money. The player
    // hears of the first one only, and the visit goes on after each.
    if (GameStateIsLongStayBlocked()) {
        Say(35);
        return true;
    }
    Say(36);
    const uint32_t level = OfficerGetHorsemanshipSkill(kPlayer);
    if (level >= 3) {
        Say(37);
        return true;
    }
    if (HorseLessonRefused(OfficerGetMilitary(kPlayer), level, PlayerWarSkillStanding())) {
        Say(level > 0 ? 55 : 54);
        return true;
    }
    const uint32_t fee = LessonFee(level);
    if (PlayerStateGetMoney() < fee) {
        Say(44);
        return true;
    }
    SetMoneyTextSlot(fee, 0);
    const uint32_t days = ChooseLessonDays(fee, {39, 40, 41, 43, 42, "多少天？", 0});
    if (days == 0) return true;
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(SKILL_HORSEMANSHIP, fee, days, &brokenOff);
    theMessageWindow.OpenDialogue();
    const uint32_t p = PolitenessLevel();
    return !CloseLessonStay(phase, brokenOff, {SKILL_HORSEMANSHIP, 4, 50 + p, 12, 8 + p, HorseLearnt});
}

}  // namespace

FacilityStep HorseMarketGreeting() {
    theMessageWindow.OpenDialogue();
    theMessageWindow.SetTextSlot(0, ClanGetName(OfficerGetClan(kPlayer)));
    Say(PolitenessLevel());
    // Story value 100 is set at the end of this scene, so it plays once.
    const uint32_t rank = PersonGetRank(kPlayer);
    if (rank >= RANK_FOOT_CAPTAIN && rank <= RANK_ELDER && OfficerGetDevelopmentSkill(kPlayer) >= 1 &&
        OfficerGetArithmeticSkill(kPlayer) >= 1 && GameStateGetStoryValue(kTechniqueValue) == 0) {
        Say(59);
        theMessageWindow.Close();
        theMessageWindow.OpenNarration();
        PlayEffect(kEffectDiscovery);
        Say(61);
        GameStateSetStoryValue(kTechniqueValue, 1);
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

FacilityStep HorseMarketMenu(uint32_t /*cell*/) {
    enum Service { WAR_HORSES, SURVEY, LESSON };
    theMessageWindow.OpenDialogue();
    if (!OfferCheapHorse()) return FACILITY_END;
    bool goesOn = true;
    while (goesOn) {
        // services runs parallel to rows because the first row depends on the mission: row 0 is
        // the war horses under a purchase order and the survey otherwise. Both are rebuilt on each
        // pass.
        const char* rows[3];
        Service services[3];
        int count = 0;
        if (OfficerGetMissionKind(kPlayer) == MISSION_BUY_HORSES) {
            rows[count] = "购买军马";
            services[count++] = WAR_HORSES;
        }
        rows[count] = "调查马市";
        services[count++] = SURVEY;
        rows[count] = "学习马术";
        services[count++] = LESSON;
        Say(49);
        const int row = RunPlaceMenu(rows, count);
        if (row < 0) break;
        switch (services[row]) {
        case WAR_HORSES:
            // A false result here comes with the dialogue already closed. A broken-off lesson
            // leaves it open, so that path runs on to the Close below.
            if (!BuyWarHorses()) return FACILITY_END;
            break;
        case SURVEY:
            SurveyHorseMarket();
            break;
        case LESSON:
            goesOn = HorseLesson();
            break;
        }
    }
    theMessageWindow.Close();
    return goesOn ? FACILITY_STAY : FACILITY_END;
}

namespace {

const FacilityDefinition kHorseMarket{SCENE_HORSE_MARKET, nullptr, &HorseMarketGreeting, &HorseMarketMenu};

}  // namespace

void SceneHorseMarket() { RunFacilityScene(kHorseMarket); }
