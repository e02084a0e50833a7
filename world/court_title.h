// Court titles with their holders and rank levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t COURT_TITLE_COUNT = 100;
constexpr uint32_t COURT_TITLE_RECORD_SIZE = 13;
constexpr uint32_t COURT_TITLE_OFF_HOLDER = 0;
constexpr uint32_t COURT_TITLE_OFF_RANK = 1;
constexpr uint32_t COURT_TITLE_OFF_NAME = 2;
constexpr uint32_t COURT_TITLE_NAME_SIZE = 11;
constexpr uint32_t COURT_RANK_COUNT = 15;

uint32_t CourtTitleIdValid(uint32_t n);
uint8_t* CourtTitleRecord(uint32_t n);
std::span<uint8_t> CourtTitleTableBytes();

uint32_t CourtTitleGetHolder(uint32_t n);
void CourtTitleSetHolder(uint32_t n, uint32_t p);
const char* CourtTitleGetName(uint32_t n);
uint32_t CourtTitleGetRankLevel(uint32_t n);
// Empty text for a level of 15 or more.
const char* CourtTitleGetRankName(uint32_t n);
uint32_t CourtTitleFindHighestOf(uint32_t p);
