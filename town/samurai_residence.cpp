/*
 * Runs the player's visit to an officer's home, from the reception to the menu of things to do
 * there. SceneSamuraiResidence resets the shared theVisit and hands kSamuraiResidence to the
 * facility runner: AddHost puts the host among the persons present, ResidenceGreeting receives the
 * player, and ResidenceKeeperMenu runs the command loop. The host's id comes from
 * GameStateGetHost, and person 0 is the player. Wording depends on the host's class (other clan,
 * second character, lower rank) and on his temper. Setting theVisit.ends stops the menu loop and
 * makes the callbacks report the end of the visit. Gains and losses go straight into the person
 * and officer records.
 */
#include "town/samurai_residence.h"

#include "engine/helpers.h"
#include "engine/random.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "simulation/events.h"
#include "town/facility_helpers.h"
#include "town/items.h"
#include "town/lord_calls.h"
#include "town/place_menu.h"
#include "town/residence_gifts.h"
#include "town/residence_lessons.h"
#include "town/residence_rules.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

namespace {

// Ids 1 and 3 have their special roles only in the historical scenario, so every test of them is
// paired with GameStateIsHistoricalMode.
constexpr uint32_t kSecondCharacter = 1;
constexpr uint32_t kPersonThree = 3;  // a host who sends the player away in the historical scenario
constexpr uint32_t kSages[2] = {16, 19};
constexpr size_t kNameRowBytes = 32;  // a full name of any person and its ending zero
constexpr int kEffectFirstHearing = 15;
// Story flags that remember what the player has already heard: 57 plus the lore topic, 117 plus
// the general tip. Topic 4 uses flag 61, tip 12 uses flag 129. A topic number of 60 or more would
// run into the tips' flags.
constexpr uint32_t kLoreFlagBase = 57;
constexpr uint32_t kTipFlagBase = 117;
constexpr uint32_t kTipStoryValue = 10;

const char kElderBrother[] = "大哥";
const char kHonorific[] = "大人";
const char kNoText[] = "";

// Trait texts of the rumours, by the trait's value.
const char* const kGreedTexts[3] = {"贪心的人", "比较贪心的人", "不贪心的人"};
const char* const kTemperTexts[3] = {"性急的人", "性子不太急的人", "敦厚的人"};
const char* const kRighteousnessTexts[4] = {"不讲人情事理的人", "有点不合情理，不讲理的人", "重义气的人",
                                            "绝对不会叛变的人"};
const char* const kBoldnessTexts[3] = {"性格谨慎的人", "性格谨小慎微中庸的人", "性格豪放的人"};
const char* const kIdealismTexts[3] = {"非常现实的人", "现实和理想均衡考虑的人", "为着理想奋斗的人"};
const char* const kDrinkingTexts[3] = {"不喝酒的男人", "喜欢喝酒的男人", "非常喜欢喝酒的男人"};

// State that the callbacks and the exported setters share during one visit. `ends` lasts until the
// next visit begins, while `menuDone` is cleared each time ResidenceKeeperMenu starts.
struct Visit {
    bool ends = false;
    bool menuDone = false;
    uint32_t suppressedAtEntry = 0;
};
Visit theVisit;

// A value past the table falls back to the last text: value 5 of a three-row table gives row 2.
// The count must be at least 1, since count - 1 is unsigned.
const char* Pick(const char* const* texts, uint32_t count, uint32_t value) {
    return texts[value < count ? value : count - 1];
}

uint32_t PlayerRank() { return PersonGetRank(0); }
uint32_t PlayerClan() { return OfficerGetClan(0); }
uint32_t PlayerClanHead() { return ClanGetHead(PlayerClan()); }
bool OnWinOverMission() { return OfficerGetMissionKind(0) == MISSION_WIN_OFFICERS; }

// The medicine a host is given, and what it does.
void GiveMedicine(uint32_t host, uint32_t item) {
    // Both effects are computed from the item's worth and the host's righteousness, so they are
    // settled before any line is spoken or any record changes.
    const uint32_t w = ItemGetWorth(item);
    const uint32_t r = OfficerGetRighteousness(host);
    PersonAddIntimacy(host, MedicineIntimacyGain(w, r));
    const uint32_t loyalty = MedicineLoyaltyChange(w, r);
    if (HostIsOtherClan(host)) {
        SayDialogueLine(12);
        SayDialogueLine(OfficerGetTemper(host) != 0 ? 14 : 13);
        SayDialogueLine(18);
        // For a host of another clan the gift works against his own lord: his loyalty falls by the
        // same amount that a direct follower of the player would gain below.
        OfficerSubLoyalty(host, loyalty);
    } else {
        SayDialogueLine(PoliteOrFamiliar(host, 12, 11));
        if (HostIsSecondCharacter(host)) {
            SayDialogueLine(261);
            SayDialogueLine(262);
            SayDialogueLine(17);
        } else {
            // The reply decides the line after it: a lower host says 16 and then 17, the others
            // say 15 and then 18.
            const uint32_t said = PoliteOrFamiliar(host, 15, 16);
            SayDialogueLine(said);
            SayDialogueLine(said == 16 ? 17 : 18);
        }
        // A clansman's loyalty rises only when his superior is the player himself; someone else's
        // follower gains intimacy alone.
        if (OfficerGetSuperior(host) == 0) OfficerAddLoyalty(host, loyalty);
    }
    ItemTransferOne(item, host);
    // The mark sends the next SickbedVisit into its first branch, so a treated host thanks the
    // player and no second medicine is offered.
    PersonSetTreated(host, 1);
}

void MedicineOffer(uint32_t host) {
    uint16_t ids[ITEM_COUNT];
    PlayerItemFilter medicine;
    medicine.onlyClass = ITEM_MEDICINE;
    const uint32_t count = ListPlayerItems(medicine, ids);
    // Without medicine there is nothing to ask, so the talk ends here; a lower clansman has one
    // line of his own, everyone else two.
    if (count == 0) {
        if (HostIsOwnClan(host) && HostIsLower(host)) {
            SayDialogueLine(25);
        } else {
            SayDialogueLine(26);
            SayDialogueLine(27);
        }
        return;
    }
    SayDialogueLine(8);
    if (AskPlaceYesNo() != 1) {
        SayDialogueLine(19);
        SayDialogueLine(HostIsOtherClan(host) ? TemperMessage(host, 20) : PoliteOrFamiliar(host, 23, 24));
        return;
    }
    // Refusing the confirmation leads back to the picker with the same list; the loop is left by
    // cancelling the picker or by giving an item. The list stays valid because nothing is
    // transferred before GiveMedicine, which is followed by the return.
    for (;;) {
        SayDialogueLine(9);
        const int32_t pick = ItemPicker(count, ids, 3);
        if (pick < 0) {
            SayDialogueLine(19);
            SayDialogueLine(18);
            return;
        }
        const uint32_t item = ids[pick];
        theMessageWindow.SetTextSlot(0, ItemDisplayName(item));
        SayDialogueLine(10);
        if (AskPlaceYesNo() == 1) {
            GiveMedicine(host, item);
            return;
        }
    }
}

// What the host tells of person p.
void TellAbout(uint32_t host, uint32_t p) {
    theMessageWindow.SetTextSlot(0, PersonGetFullName(p));
    theMessageWindow.SetTextSlot(1, kHonorific);
    const bool traitOnly = PersonGetIntimacy(host) < 50 || (PersonIsCharacterKnown(host) && Random(2) == 1);
    if (traitOnly) {
        // The trait told depends on the person and the day, so asking again on the same day gives
        // the same one. Person 7 on day 10 gives 17 % 5 = 2, righteousness; a day later it is 3,
        // boldness.
        const char* text = nullptr;
        switch ((p + GameStateGetDay()) % 5) {
        case 0:
            text = Pick(kGreedTexts, 3, OfficerGetGreed(p));
            break;
        case 1:
            text = Pick(kTemperTexts, 3, OfficerGetTemper(p));
            break;
        case 2:
            text = Pick(kRighteousnessTexts, 4, OfficerGetRighteousness(p));
            break;
        case 3:
            text = Pick(kBoldnessTexts, 3, OfficerGetBoldness(p));
            break;
        default:
            text = Pick(kIdealismTexts, 3, OfficerGetIdealism(p));
            break;
        }
        theMessageWindow.SetTextSlot(2, text);
        SayDialogueLine(HostIsOtherClan(host) ? TemperMessage(host, 152) : PoliteOrFamiliar(host, 152, 154));
        return;
    }
    // The fuller answer names the preferred gift and the liking for drink. It fills slots 2 and 3,
    // as slots 0 and 1 already hold the name and honorific.
    theMessageWindow.SetTextSlot(2, OfficerGetGiftClassName(OfficerGetPreferredGift(p)));
    theMessageWindow.SetTextSlot(3, Pick(kDrinkingTexts, 3, OfficerGetDrinking(p)));
    SayDialogueLine(HostIsOtherClan(host) ? TemperMessage(host, 155) : PoliteOrFamiliar(host, 155, 157));
    PersonSetCharacterKnown(p, 1);
}

void SayLorePairs(uint32_t host, const LorePair* pairs, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) SayPoliteOrFamiliar(host, pairs[i].polite, pairs[i].familiar, false);
}

void MarkFirstHearing(uint32_t flag) {
    // Returning early when the flag is set keeps the sound effect to the first hearing of each
    // topic or tip.
    if (GameStateGetStoryFlag(flag)) return;
    GameStateSetStoryFlag(flag, 1);
    PlayEffect(kEffectFirstHearing);
}

FacilityStep ResidenceKeeperMenu(uint32_t) {
    const uint32_t host = GameStateGetHost();
    if (host == PERSON_NONE) return FACILITY_STAY;
    // Only menuDone is cleared: it closes a single run of the menu, and left set it would stop
    // ResidenceMenu before its first prompt. `ends` must survive, because it decides the step
    // returned below.
    theVisit.menuDone = false;
    ResidenceMenu(host);
    return theVisit.ends ? FACILITY_END : FACILITY_STAY;
}

void AddHost() {
    const uint32_t host = GameStateGetHost();
    // SceneFrame draws the faces of the persons present, so the host has to be on that list to be
    // seen.
    if (host != PERSON_NONE) GameStateAddPresentPerson(host);
}

const FacilityDefinition kSamuraiResidence{SCENE_SAMURAI_RESIDENCE, &AddHost, &ResidenceGreeting, &ResidenceKeeperMenu};

}  // namespace

bool HostIsOtherClan(uint32_t host) { return OfficerGetClan(host) != PlayerClan(); }
bool HostIsOwnClan(uint32_t host) { return OfficerGetClan(host) == PlayerClan(); }
bool HostIsSecondCharacter(uint32_t host) { return GameStateIsHistoricalMode() && host == kSecondCharacter; }
// A sage whose superior is the player counts as an ordinary officer; otherwise he is exempt from
// the rank comparison in HostIsLower and is given the polite wording whatever his rank.
bool HostIsSage(uint32_t host) { return (host == kSages[0] || host == kSages[1]) && OfficerGetSuperior(host) != 0; }
bool HostIsLower(uint32_t host) { return !HostIsSage(host) && PersonGetRank(host) < PlayerRank(); }

// Needs consecutive messages in order of temper: with n = 40, tempers 0, 1 and 2 give 40, 41 and
// 42. A new block of such lines must keep that order.
uint32_t TemperMessage(uint32_t host, uint32_t n) { return n + OfficerGetTemper(host); }
uint32_t PoliteOrFamiliar(uint32_t host, uint32_t p, uint32_t q) { return HostIsLower(host) ? q : p; }

void SayPoliteOrFamiliar(uint32_t host, uint32_t p, uint32_t q, bool asPair) {
    const uint32_t n = PoliteOrFamiliar(host, p, q);
    if (!asPair) {
        SayDialogueLine(n);
        return;
    }
    // The open window is closed first so that the message gets a window of its own, and nothing is
    // left open when the menu appears.
    CloseDialogue();
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(n);
    theMessageWindow.Close();
}

void SayDialogueLine(uint32_t n) {
    // Successive lines share one window. A window in any other state is closed first, so callers
    // need not know what was showing.
    if (theMessageWindow.State() != MESSAGE_DIALOGUE) {
        CloseDialogue();
        theMessageWindow.OpenDialogue();
    }
    theMessageWindow.Say(n);
}

void CloseDialogue() {
    if (theMessageWindow.State() != MESSAGE_CLOSED) theMessageWindow.Close();
}

const char* ShortDrinkingText(uint32_t drinking) {
    static const char* const kTexts[3] = {"不能饮酒", "不讨厌酒", "喜欢喝酒"};
    return kTexts[drinking < 3 ? drinking : 2];
}

uint32_t RecruitWorth(uint32_t o) {
    // Squaring favours one outstanding ability over an even spread: 80, 0, 0, 0 counts 6400, as
    // much as four abilities of 40. WinOverSamurai stores this as the mission result.
    return Square(OfficerGetDomestic(o)) + Square(OfficerGetDiplomacy(o)) + Square(OfficerGetCharm(o)) +
           Square(OfficerGetMilitary(o));
}

void SetHonorificSlot(uint32_t host) {
    theMessageWindow.SetTextSlot(0, HostIsOwnClan(host) && HostIsLower(host) ? kNoText : kHonorific);
}

void BeginResidenceVisit() {
    theVisit = Visit{};
    // The flag is copied at entry so that FactionLeaderDropIn judges by its value before the scene
    // began, even if it changes during the visit.
    theVisit.suppressedAtEntry = EventSuppressFlag;
}

void SetResidenceVisitEnds() { theVisit.ends = true; }
bool ResidenceVisitEnds() { return theVisit.ends; }
void SetResidenceMenuDone() { theVisit.menuDone = true; }

uint32_t ListPlayerItems(const PlayerItemFilter& filter, uint16_t* ids) {
    uint32_t count = 0;
    // Every condition must hold for an item to be listed, and a default filter tests nothing
    // beyond the in-use query. The ids come out in ascending order, and pickers return an index
    // into this array, not an item id.
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        if (!ItemPassesQuery(i, IQ_IN_USE)) continue;
        if (filter.onlyClass != 0xFF && ItemGetClass(i) != filter.onlyClass) continue;
        if (filter.onlyKind != 0xFF && ItemGetKind(i) != filter.onlyKind) continue;
        if (filter.notMedicine && ItemGetClass(i) == ITEM_MEDICINE) continue;
        if (filter.appraisedOnly && !ItemIsAppraised(i)) continue;
        if (ItemGetWorth(i) < filter.minimumWorth) continue;
        ids[count++] = static_cast<uint16_t>(i);
    }
    return count;
}

void ResidenceIntroduction(uint32_t host) {
    SayDialogueLine(TemperMessage(host, 33));
    if (HostIsOtherClan(host)) {
        // A daimyo introduces himself under his own family name; anyone else names the head of his
        // clan.
        const uint32_t head = PlayerRank() == RANK_DAIMYO ? 0 : PlayerClanHead();
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(head));
        theMessageWindow.SetTextSlot(1, PersonGetFullName(0));
        SayDialogueLine(PlayerRank() == RANK_DAIMYO ? 37 : 36);
        // Slot 0 still holds the family name from the player's introduction and must be replaced
        // before the host gives his own name.
        theMessageWindow.SetTextSlot(0, PersonGetFullName(host));
        const bool friendly = ClanGetSentiment(OfficerGetClan(host), PlayerClan()) > 1;
        // A clan sentiment above 1 picks the friendly block 43 to 45, anything lower the block 40
        // to 42, each by temper.
        SayDialogueLine(TemperMessage(host, friendly ? 43 : 40));
    } else {
        theMessageWindow.SetTextSlot(0, PersonGetFullName(host));
        if (HostIsLower(host)) {
            SayDialogueLine(39);
            SayDialogueLine(48);
        } else {
            SayDialogueLine(38);
            const bool knowsThree =
                GameStateIsHistoricalMode() && (host == kPersonThree || OfficerGetFactionLeader(host) == kPersonThree);
            SayDialogueLine(knowsThree ? 46 : 47);
        }
    }
    // From here on the greeting takes its acquainted branches. Intimacy is raised only from 0 to
    // 1; a higher value is kept.
    PersonSetAcquainted(host, 1);
    if (PersonGetIntimacy(host) == 0) PersonSetIntimacy(host, 1);
}

bool SickbedVisit(uint32_t host) {
    theMessageWindow.OpenDialogue();
    // Being treated is tested first, so a host who already has his medicine never reaches the
    // offer. A stranger is turned away with a line by temper, and ResidenceIntroduction is not run
    // at the sickbed.
    if (PersonIsTreated(host)) {
        if (HostIsOtherClan(host)) {
            SayDialogueLine(TemperMessage(host, 28));
        } else if (HostIsSecondCharacter(host)) {
            SayDialogueLine(263);
            SayDialogueLine(264);
        } else {
            SayDialogueLine(PoliteOrFamiliar(host, 31, 32));
        }
    } else if (PersonIsAcquainted(host)) {
        if (HostIsOtherClan(host)) {
            SayDialogueLine(TemperMessage(host, 3));
            MedicineOffer(host);
        } else if (OfficerGetFactionLeader(host) != 0 && OfficerGetAffinity(host) == 0) {
            SayDialogueLine(219);
        } else {
            SayDialogueLine(6);
            if (HostIsLower(host)) SayDialogueLine(HostIsSecondCharacter(host) ? 260 : 7);
            MedicineOffer(host);
        }
    } else {
        SayDialogueLine(TemperMessage(host, 0));
    }
    CloseDialogue();
    // When this returns false, ResidenceGreeting goes on to the ordinary greeting although the
    // host is ill.
    return !GameStateIsSickHostTalk();
}

bool FactionLeaderDropIn(uint32_t host) {
    // The conditions run from the visit to the host to the leader, and the leader's id is checked
    // before any of his records are read. A leader of 0 is the player himself, who cannot drop in
    // on his own visit.
    if (theVisit.suppressedAtEntry != 0 || !GameStateIsHistoricalMode() || PlayerRank() == RANK_DAIMYO) return false;
    if (!PersonIsAcquainted(host) || !HostIsOwnClan(host) || PersonIsResidenceEventDone(host)) return false;
    const uint32_t leader = OfficerGetFactionLeader(host);
    if (leader == OFFICER_NONE || leader == 0 || !OfficerIdValid(leader)) return false;
    // The leader must live in the same holding as the host and rank no lower than the player,
    // otherwise he would be in no position to rebuke him.
    if (OfficerGetResidence(leader) != OfficerGetResidence(host) || PersonGetRank(leader) < PlayerRank()) return false;
    if (PersonIsDead(leader) || !PersonHasAppeared(leader) || PersonIsInArmy(leader) || PersonIsIll(leader) ||
        PersonIsEventHeld(leader) || OfficerHasMission(leader))
        return false;
    if (PersonGetIntimacy(host) <= 4) return false;
    const uint32_t hostAffinity = OfficerGetAffinity(host);
    const uint32_t leaderAffinity = OfficerGetAffinity(leader);
    // The chance is drawn last, so a host who does not qualify uses up no random number. A host
    // intimacy of 20 gives Random(60).
    if (!DropInHappens(Random(PersonGetIntimacy(host) + 40), hostAffinity, leaderAffinity)) return false;

    // The leader joins the persons present before the repaint, so his face is on the screen when
    // he speaks.
    GameStateAddPresentPerson(leader);
    PaintSceneFrame();
    theMessageWindow.SetPersonSlot(1, leader);
    theMessageWindow.SetTextSlot(0, PersonGetGivenName(host));
    theMessageWindow.SetTextSlot(1, PersonGetRank(leader) < PersonGetRank(host) ? kHonorific : kNoText);
    const DropInWords words =
        DropInRebuke(hostAffinity, leaderAffinity, PersonGetIntimacy(leader), OfficerGetTemper(leader));
    SayDialogueLine(words.message);
    theMessageWindow.SetTextSlot(0, PersonGetGivenName(host));
    theMessageWindow.SetTextSlot(1, kHonorific);
    SayDialogueLine(170);
    CloseDialogue();
    // The visit costs intimacy with the host, and the mark set next keeps the leader from dropping
    // in on this host again while it stands.
    PersonSetIntimacy(host, SubtractAtLeastOne(PersonGetIntimacy(host), words.loss));
    PersonSetResidenceEventDone(host, 1);
    return true;
}

FacilityStep ResidenceGreeting() {
    const uint32_t host = GameStateGetHost();
    theMessageWindow.SetPersonSlot(0, host);
    // Person slot 0 is filled even on this early return. Without a host, or with the keeper's menu
    // off, the greeting is skipped and the visit goes on.
    if (host == PERSON_NONE || GameStateIsKeeperMenuOff()) return FACILITY_STAY;
    if (PersonIsIll(host)) {
        if (SickbedVisit(host)) return FACILITY_END;
    } else if (FactionLeaderDropIn(host)) {
        return FACILITY_END;
    }

    theMessageWindow.OpenDialogue();
    if (!PersonIsAcquainted(host)) {
        ResidenceIntroduction(host);
    } else if (HostIsOtherClan(host)) {
        SayDialogueLine(TemperMessage(host, 49));
    } else if (HostIsSecondCharacter(host)) {
        theMessageWindow.SetTextSlot(0, kElderBrother);
        SayDialogueLine(265);
    } else {
        const uint32_t intimacy = PersonGetIntimacy(host);
        const uint32_t affinity = OfficerGetAffinity(host);
        if (OfficerGetSuperior(host) == 0) {
            SayDialogueLine(intimacy < 30 ? 52 : intimacy < 70 ? 53 : 54);
        } else if (HostIsLower(host)) {
            SayDialogueLine(63);
        } else if (GameStateIsHistoricalMode() && host == kPersonThree) {
            SayDialogueLine(55);
            theVisit.ends = true;
        } else if (affinity == 0) {
            SayDialogueLine(59);
            theVisit.ends = true;
        } else if (OfficerGetFactionLeader(host) == OFFICER_NONE) {
            SayDialogueLine(intimacy >= 70 ? 58 : 57);
        } else if (intimacy < 20 - 5 * affinity) {
            PersonAddIntimacy(host, 1);
            SayDialogueLine(60);
        } else {
            SayDialogueLine(intimacy >= 70 ? 62 : 61);
        }
    }
    CloseDialogue();
    return theVisit.ends ? FACILITY_END_AFTER_LEAVING : FACILITY_STAY;
}

// Indexed by ResidenceCommand, so the order must match the enum and not the order of the rows on
// screen.
const char* const ResidenceCommandNames[8] = {"拉拢", "赠送礼物", "家中传闻", "学习",
                                              "指南", "问方针",   "茶会",     "武将心得"};

bool PolicyQuestionOpen(uint32_t host) {
    const uint32_t rank = PlayerRank();
    const uint32_t countdown = GameStateGetDutyCountdown();
    // Open to ranks 2 to 5 in the last five counts of the duty countdown, and only while the
    // holding is not yet worked. At rank 3 a countdown of 5 opens it, while 6 or 0 keeps it
    // closed.
    return rank >= 2 && rank <= 5 && !PlayerStateIsHoldingWorked(0) &&
           OfficerGetResidence(host) == OfficerGetResidence(0) && countdown >= 1 && countdown <= 5 &&
           (!GameStateIsHistoricalMode() || OfficerGetFactionLeader(host) == OFFICER_NONE);
}

uint32_t ResidenceMenuCommands(uint32_t host, uint32_t commands[8]) {
    uint32_t n = 0;
    // A player below castle lord sees this row only during the mission to win officers and while
    // its result is still 0; a recruit stored by WinOverSamurai takes the row away again.
    if (HostIsOtherClan(host) &&
        ((OnWinOverMission() && OfficerGetMissionResult(0) == 0) || PlayerRank() >= RANK_CASTLE_LORD))
        commands[n++] = RESIDENCE_WIN_OVER;
    commands[n++] = RESIDENCE_GIFT;
    commands[n++] = RESIDENCE_RUMOURS;
    if (HostIsOwnClan(host)) commands[n++] = RESIDENCE_LORE;
    if (OfficerGetTeaCeremonySkill(0) >= 1) commands[n++] = RESIDENCE_TEA_PARTY;
    if (HostIsOwnClan(host)) {
        // The policy question replaces learning and guiding instead of joining them. A clansman's
        // menu thus has at most six rows, another clan's host at most four, both within the
        // caller's eight.
        if (PolicyQuestionOpen(host)) {
            commands[n++] = RESIDENCE_POLICY;
        } else {
            commands[n++] = RESIDENCE_LEARN;
            commands[n++] = RESIDENCE_GUIDE;
        }
    }
    return n;
}

void ResidenceMenu(uint32_t host) {
    // The scene is checked as well as the two flags, because a command may have moved the player
    // elsewhere. The rows are rebuilt on each pass, so they reflect what the last command changed.
    while (!theVisit.ends && !theVisit.menuDone && GameStateGetScene() == SCENE_SAMURAI_RESIDENCE) {
        if (HostIsOtherClan(host))
            ShowMessage(host, OfficerGetTemper(host) != 0 ? 83 : 82);
        else if (HostIsSecondCharacter(host))
            ShowMessage(host, 269);
        else
            SayPoliteOrFamiliar(host, 84, 85, true);
        uint32_t commands[8];
        const uint32_t count = ResidenceMenuCommands(host, commands);
        const char* rows[8];
        for (uint32_t i = 0; i < count; ++i) rows[i] = ResidenceCommandNames[commands[i]];
        const int chosen = RunPlaceMenu(rows, static_cast<int>(count));
        if (chosen < 0 || static_cast<uint32_t>(chosen) >= count) return;
        // The chosen row is a position in this menu and has to go through commands[]: for a
        // clansman row 2 is RESIDENCE_LORE, number 7.
        switch (commands[chosen]) {
        case RESIDENCE_WIN_OVER:
            WinOverSamurai(host);
            break;
        case RESIDENCE_GIFT:
            GiveGiftToSamurai(host);
            break;
        case RESIDENCE_RUMOURS:
            HouseRumours(host);
            break;
        case RESIDENCE_LEARN:
            LearnFromSamurai(host);
            break;
        case RESIDENCE_GUIDE:
            GuideSamurai(host);
            break;
        case RESIDENCE_POLICY:
            AskPolicy(host);
            break;
        case RESIDENCE_TEA_PARTY:
            HoldTeaParty();
            break;
        case RESIDENCE_LORE:
            WarriorLore(host);
            break;
        default:
            break;
        }
        // Commands leave their last dialogue window open; it is closed before the next prompt.
        CloseDialogue();
    }
}

void WinOverSamurai(uint32_t host) {
    const uint32_t rank = PlayerRank();
    SayDialogueLine(rank == RANK_DAIMYO ? 86 : 87);
    // A clan head or a holding's lord would leave his clan or his holding
    // behind: only ranks 1-5 change sides.
    const uint32_t hostRank = PersonGetRank(host);
    const bool heldByRank = hostRank < RANK_FOOT_SOLDIER || hostRank > RANK_ELDER;
    // Three kinds of host refuse before any draw: those of the highest righteousness, those the
    // story protects, and those held by rank. Intimacy makes no difference to them.
    if (OfficerGetRighteousness(host) == 3 || PersonIsStoryProtected(host) || heldByRank) {
        SayDialogueLine(TemperMessage(host, 88));
        return;
    }
    const uint32_t draw = Random(PersonGetIntimacy(host));
    if (!SamuraiWinOverSucceeds(draw, OfficerGetEloquenceSkill(0), OfficerGetEtiquetteSkill(0),
                                OfficerGetRighteousness(host), OfficerGetAffinity(host), OfficerGetLoyalty(host),
                                false)) {
        SayDialogueLine(95);
        SayDialogueLine(96);
        SayDialogueLine(97);
        return;
    }
    // The defaults make the recruit the player's own follower, living where the player lives; the
    // branches below hand him to someone else when needed.
    uint32_t superior = 0;
    uint32_t home = OfficerGetResidence(0);
    if (GameStateIsFreeMode()) {
        // At rank 8 the player has no superior: he takes the man himself.
        if (rank < RANK_DAIMYO) superior = OfficerGetSuperior(0);
    } else {
        // In the historical scenario a player below castle lord recruits for his clan head, and
        // the recruit moves to the residence of whoever becomes his superior.
        superior = rank >= RANK_CASTLE_LORD ? 0 : PlayerClanHead();
        home = OfficerGetResidence(superior);
    }
    // An invalid superior would leave the recruit attached to nobody, so the player takes him
    // after all, together with the player's own residence.
    if (!OfficerIdValid(superior)) {
        superior = 0;
        home = OfficerGetResidence(0);
    }
    OfficerSetSuperior(host, superior);
    OfficerSetResidence(host, home);
    if (rank == RANK_DAIMYO) {
        SayDialogueLine(91);
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(home, 1));
        SayDialogueLine(92);
    } else {
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(PlayerClanHead()));
        SayDialogueLine(93);
        // Slot 0 is used for the clan's name, then the holding, then the lord, so it must be
        // filled again right before each line.
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(home, 1));
        SayDialogueLine(94);
        if (OnWinOverMission()) {
            const uint32_t named = GameStateIsFreeMode() ? OfficerGetSuperior(0) : PlayerClanHead();
            theMessageWindow.SetTextSlot(0, PersonGetGivenName(named));
            SayDialogueLine(204);
        }
    }
    OfficerSetClan(host, PlayerClan());
    JoinPlayerClan(host);
    if (OnWinOverMission()) {
        // The result is what the recruit is worth, and mission value 1 keeps who he was. A result
        // other than 0 also tells ResidenceMenuCommands that the order is fulfilled.
        OfficerSetMissionResult(0, RecruitWorth(host));
        PlayerStateSetMissionValue(1, static_cast<int32_t>(host));
    }
    theVisit.ends = true;
}

void HouseRumours(uint32_t host) {
    SayPoliteOrFamiliar(host, 136, 135, false);
    const bool other = HostIsOtherClan(host);
    for (;;) {
        uint16_t all[OFFICER_COUNT + 1];
        // A masterless host has no house to tell of (a clan of none would list everyone).
        const uint32_t clan = OfficerGetClan(host);
        const uint32_t found = clan < CLAN_COUNT ? ListOfficersOfClan(0, clan, all) : 0;
        uint16_t ids[OFFICER_COUNT];
        const char* names[OFFICER_COUNT];
        char nameRows[OFFICER_COUNT][kNameRowBytes];
        uint32_t count = 0;
        // The host and the player are left out: neither makes sense as the subject of a rumour
        // here.
        for (uint32_t i = 0; i < found; ++i)
            if (all[i] != host && all[i] != 0) ids[count++] = all[i];
        if (count == 0) {
            if (other) {
                SayDialogueLine(TemperMessage(host, 137));
            } else if (HostIsLower(host)) {
                if (PlayerRank() == RANK_DAIMYO) {
                    SayDialogueLine(141);
                } else {
                    theMessageWindow.SetTextSlot(0, PersonGetGivenName(PlayerClanHead()));
                    theMessageWindow.SetTextSlot(1, PersonGetFullName(0));
                    SayDialogueLine(142);
                }
            } else {
                SayDialogueLine(140);
            }
            return;
        }
        // With a single candidate there is nothing to choose. He is told of at once and the
        // command ends, while the longer list comes back after each answer until it is cancelled.
        if (count == 1) {
            theMessageWindow.SetTextSlot(0, PersonGetFullName(ids[0]));
            theMessageWindow.SetTextSlot(1, kHonorific);
            SayDialogueLine(other ? TemperMessage(host, 143) : PoliteOrFamiliar(host, 143, 145));
            TellAbout(host, ids[0]);
            return;
        }
        SayDialogueLine(other ? TemperMessage(host, 146) : PoliteOrFamiliar(host, 146, 148));
        // The names are copied into the rows: the person names' buffers are reused every few calls.
        for (uint32_t i = 0; i < count; ++i)
            names[i] = StrCopyN(nameRows[i], PersonGetFullName(ids[i]), kNameRowBytes - 1);
        const int chosen = RunPlaceMenu(names, static_cast<int>(count));
        if (chosen < 0 || static_cast<uint32_t>(chosen) >= count) return;
        TellAbout(host, ids[chosen]);
    }
}

void AskPolicy(uint32_t host) {
    const bool outranked = HostIsLower(host);
    // The hook is optional and may be unset. It is called before the host speaks, so that the
    // clan's goal is refreshed first.
    if (theLordCalls.refreshClanGoal != nullptr) theLordCalls.refreshClanGoal();
    if (outranked) {
        SayDialogueLine(1311);
    } else {
        SayDialogueLine(221);
        SayDialogueLine(222);
    }
    const uint32_t intimacy = PersonGetIntimacy(host);
    const uint32_t affinity = OfficerGetAffinity(host);
    // A host the player does not outrank must be close enough: intimacy 40 with affinity 1 gives
    // 50 and ends the visit, intimacy 50 gives 60 and passes. A lower host answers regardless.
    if (!outranked && intimacy + 10 * affinity < 60) {
        SayDialogueLine(223);
        SayDialogueLine(224);
        CloseDialogue();
        theVisit.ends = true;
        return;
    }
    // The mask keeps the leaning within 0 to 3, the range of the four-entry tables below.
    const uint32_t leaning = PersonGetPolicyLeaning(host) & 3;
    const uint32_t boldness = OfficerGetBoldness(host);
    // Affinity weighs more here than at the door. Intimacy 50 with affinity 1 gives 65 and brings
    // only a hint, drawn in part at random; intimacy 60 with affinity 2 gives 90 and brings the
    // true leaning.
    if (intimacy + 15 * affinity < 90) {
        static constexpr uint32_t kHint[4] = {1312, 1316, 1317, 1318};
        const uint32_t c = PolicyHintCategory(leaning, Random(3));
        SayDialogueLine(outranked ? kHint[c] : 225 + 3 * c + boldness);
    } else {
        static constexpr uint32_t kPlain[4] = {1319, 1426, 1427, 1428};
        // The messages are laid out by leaning, then boldness: leaning 2 with boldness 1 gives 237
        // + 6 + 1 = 244. The hints fill 225 to 236 in the same way.
        SayDialogueLine(outranked ? kPlain[leaning] : 237 + 3 * leaning + boldness);
    }
    SayDialogueLine(outranked ? 1429 : 249);
}

void WarriorLore(uint32_t host) {
    if (PersonGetIntimacy(host) < 30) {
        SayPoliteOrFamiliar(host, 158, 159, false);
        SayDialogueLine(160);
        return;
    }
    SayPoliteOrFamiliar(host, 297, 298, false);
    const uint32_t choice = WarriorLoreChoice(PlayerRank(), OfficerGetMissionKind(0), host, GameStateGetDay());
    LorePair pairs[3];
    if (choice == kLoreGeneralTip) {
        uint32_t a = Random(kGeneralTipCount);
        // Tip 11 is swapped for 12 while the story value is 0. This comes before MarkFirstHearing,
        // so the flag set belongs to the tip really told.
        if (a == 11 && GameStateGetStoryValue(kTipStoryValue) == 0) a = 12;
        MarkFirstHearing(kTipFlagBase + a);
        // The inner call fills pairs and returns how many it used; as an argument it is finished
        // before SayLorePairs reads the array. The array has room for three.
        SayLorePairs(host, pairs, GeneralTipPairs(a, pairs));
        return;
    }
    MarkFirstHearing(kLoreFlagBase + choice);
    SayLorePairs(host, pairs, LoreTopicPairs(choice, pairs));
}

void SceneSamuraiResidence() {
    // Must come before the scene runs: theVisit outlives the scene, and an `ends` left from the
    // previous visit would shut the menu at once.
    BeginResidenceVisit();
    RunFacilityScene(kSamuraiResidence);
}
