/*
 * Serves names out of the content's word lists and makes new ones by joining their parts. The
 * joined lists are built on first use and kept until the program ends, so pointers into them stay
 * valid. A NameBook shuffles the families once by its seed, gives the first 50 to the clans and
 * draws other people's from the rest; its dice run on with each draw, so the order of calls
 * decides the names.
 */
#include "tools/datakit/names.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/datakit/world_names.h"

namespace datakit {
namespace {

const WorldNames& Words() { return TheWorldNames(); }

// Each first part is joined to each second part other than itself, then the common names follow:
// parts A, B with B, C give AB, AC, BC.
const std::vector<std::string>& MaleGiven() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const std::string& a : Words().List("given_first"))
            for (const std::string& b : Words().List("given_second"))
                if (a != b) out.push_back(a + b);
        for (const std::string& c : Words().List("given_common")) out.push_back(c);
        return out;
    }();
    return names;
}

}  // namespace

std::vector<std::string> ComposePlaceNames(const std::vector<std::string>& first,
                                           const std::vector<std::string>& second) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    const size_t nf = first.size(), ns = second.size();
    // Walk the pairs with a stride so that neighbours in id order differ in both characters.
    for (size_t k = 0; k < nf * ns; ++k) {
        size_t i = k % nf;
        // With four parts on each side the walk starts 0-0, 1-1, 2-2, 3-3, 0-1. If either list is
        // empty the loop is not entered, so no remainder by zero is taken.
        size_t j = (k / nf + k * 5) % ns;
        std::string name = first[i] + second[j];
        if (seen.insert(name).second) out.push_back(std::move(name));
    }
    return out;
}

const std::vector<std::string>& ProvinceNames() { return Words().List("province"); }
const std::vector<std::string>& FamilyNames() { return Words().List("family"); }

uint32_t MaleGivenNameCount() { return static_cast<uint32_t>(MaleGiven().size()); }
const char* MaleGivenName(uint32_t n) { return MaleGiven()[n % MaleGiven().size()].c_str(); }
const std::vector<std::string>& FemaleGivenNames() { return Words().List("given_woman"); }

NameBook::NameBook(uint32_t seed) : dice_{seed * 747796405u + 0x5EED0300u} {
    for (uint32_t i = 0; i < FamilyNames().size(); ++i) families_.push_back(i);
    // Fisher-Yates shuffle from the end: slot i - 1 changes places with a slot no higher than
    // itself. The list holds positions in FamilyNames, not texts.
    for (size_t i = families_.size(); i > 1; --i)
        std::swap(families_[i - 1], families_[dice_.Next(static_cast<uint32_t>(i))]);
}

const char* NameBook::ClanFamily(uint32_t clan) const { return FamilyNames()[families_[clan % kClanFamilies]].c_str(); }

const char* NameBook::OtherFamily() {
    // There must be more than 50 families, or none is left to draw. With 60, Next(10) picks among
    // slots 50 to 59, and the same family may come up again.
    const uint32_t others = static_cast<uint32_t>(families_.size() - kClanFamilies);
    return FamilyNames()[families_[kClanFamilies + dice_.Next(others)]].c_str();
}

bool NameBook::Reserve(const std::string& family, const std::string& given) {
    return taken_.insert(family + given).second;
}

std::string NameBook::Given(const std::string& family, bool woman) {
    const std::vector<std::string>& women = FemaleGivenNames();
    const std::vector<std::string>& common = Words().List("given_common");
    for (uint32_t tries = 0; tries < 4096; ++tries) {
        // A man's tries 7, 15, 23 and so on draw from the common names alone, the others from the
        // whole of MaleGiven.
        std::string given = woman            ? women[dice_.Next(static_cast<uint32_t>(women.size()))]
                            : tries % 8 == 7 ? common[dice_.Next(static_cast<uint32_t>(common.size()))]
                                             : MaleGiven()[dice_.Next(static_cast<uint32_t>(MaleGiven().size()))];
        // The name is booked here, so the caller need not call Reserve for it.
        if (Reserve(family, given)) return given;
    }
    // Every name of the pools is taken with this family: walk them in order.
    for (const std::string& given : MaleGiven())
        if (Reserve(family, given)) return given;
    return {};
}

const char* PlaceName(uint32_t n) {
    const auto& names = Words().places;
    return names[n % names.size()].c_str();
}

const char* CourtTitleName(uint32_t n) {
    // The titles of the court and the capital, then the governors of the provinces.
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> out = Words().List("court_title");
        for (const std::string& p : ProvinceNames()) {
            // Governors fill the table up to 100 titles: 45 court titles leave room for those of
            // the first 55 provinces.
            if (out.size() >= 100) break;
            out.push_back(p + Words().Name("governor"));
        }
        return out;
    }();
    return titles[n % titles.size()].c_str();
}

}  // namespace datakit
