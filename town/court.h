// The court in the capital: the noble's house (person 237), who takes gifts,
// holds tea parties and puts in a good word at court, and the palace, where
// a donation may bring the clan head a court title.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCourtNoble = 237;
inline constexpr uint32_t kCourtNobleFriend = 238;
inline constexpr uint32_t kPalaceKeeper = 266;

// The player's court level: 0 without a title, 1 with a highest title of
// index 11 or less, 2 above.
uint32_t CourtLevel();

// Intimacy − n, floored at 0, and 0 becomes 1: the cold leave and the
// refused donations never end an acquaintance.
void LowerCourtIntimacy(uint32_t person, uint32_t n);

// What a gift brings the noble and the line he answers with (before the
// court level is added).
struct NobleGiftValue {
    uint32_t gain;
    uint32_t message;
};
NobleGiftValue ValueNobleGift(uint32_t item, uint32_t charm);
// The tea party's gain by the noble's intimacy before it.
uint32_t NobleTeaGain(uint32_t intimacy, uint32_t worth, uint32_t teaLevel, uint32_t charm);
// The noble's reaction line to a gain with the new intimacy.
uint32_t NobleReaction(uint32_t gain, uint32_t intimacy);

// The court contribution a donation of `amount` 贯 brings, by way of the
// noble or at the palace; raises person 238's intimacy as it goes.
uint32_t CourtContributionGain(bool byNoble, uint32_t amount);
// Pays (a daimyo) or uses up the mission budget, adds the contribution to
// the clan and the mission result, and the experience of the occasion.
void CourtDonation(bool byNoble, uint32_t amount);
// The first unheld title (0-98) the clan head may now receive, or 255.
uint32_t FreeCourtTitleFor();
// Stages another place inside the facility: the frame closes and reopens
// on `place`.
void MoveToPlace(uint32_t place);

void NobleGreeting();
void GiveGiftToNoble();
void NobleTeaParty();
void NobleGoodWord();
void PalaceDonation();

void SceneNobleResidence();
void ScenePalace();
