#include "tools/datakit/save_sets.h"

#include "tools/datakit/audience_command_saves.h"
#include "tools/datakit/audience_saves.h"
#include "tools/datakit/battle_saves.h"
#include "tools/datakit/council_saves.h"
#include "tools/datakit/lord_saves.h"
#include "tools/datakit/work_saves.h"

namespace datakit {
namespace {

std::vector<std::vector<uint8_t>> CouncilSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t n = 0; n < kCouncilSaveCount; ++n) out.push_back(CouncilSaveImage(CouncilSave(n), seed));
    return out;
}

std::vector<std::vector<uint8_t>> ReportSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t mode = 0; mode < 2; ++mode)
        for (uint32_t n = 0; n < kReportCaseCount; ++n) out.push_back(ReportSaveImage(mode, ReportCase(n), seed));
    return out;
}

std::vector<std::vector<uint8_t>> ServiceSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t n = 0; n < kServiceSaveCount; ++n) out.push_back(ServiceSaveImage(ServiceSave(n), seed));
    return out;
}

std::vector<std::vector<uint8_t>> BattleSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t n = 0; n < kBattleSaveCount; ++n) out.push_back(BattleSaveImage(BattleSave(n), seed));
    return out;
}

std::vector<std::vector<uint8_t>> LordSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t i = 0; i < kLordSaveCount; ++i) out.push_back(LordSaveImage(6 + i, seed));
    return out;
}

std::vector<std::vector<uint8_t>> WorkSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t n = 0; n < kWorkSaveCount; ++n) out.push_back(WorkSaveImage(n, seed));
    return out;
}

std::vector<std::vector<uint8_t>> CommandSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t n = 0; n < kCommandSaveCount; ++n) out.push_back(CommandSaveImage(CommandSave(n), seed));
    return out;
}

std::vector<std::vector<uint8_t>> LimitSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> out;
    for (const HomeStores& stores : kLimitSaveStores)
        out.push_back(CouncilSaveImage(CouncilSave::kHistoricalLordPlayer, stores, seed));
    return out;
}

constexpr SaveSet kSets[] = {
    {"council", "0-5: at the clan council with the duty due (see council_saves.h)", CouncilSet},
    {"reports", "0-4 historical, 5-9 free: a mission finished, late, failed, unfinished, none", ReportSet},
    {"service", "0: displeasure 99; 1-2: a castle lord with his retainers' missions due", ServiceSet},
    {"commands", "0: gifts before the own lord; 1: a daimyo where a clan may submit; 2: at his own castle", CommandSet},
    {"lords", "0-2: a castle lord, a province lord, a clan head at his castle (see lord_saves.h)", LordSet},
    {"work", "0-7: each work category in its town, 8: conscription, 9: an enemy army beside (see work_saves.h)",
     WorkSet},
    {"limits", "0-2: the player lord's own council, home soldiers / rice 499/300, 500/299, 500/300", LimitSet},
    {"battle",
     "0: the player's army besieges a castle; 1: meets its clan's army; 2: a siege, free; 3-4: his castle besieged, "
     "he commands, he serves; 5-6: a field battle against officer 118, serving, free; 7: a flood siege; 8-9: a "
     "castle that never surrenders (see battle_saves.h)",
     BattleSet},
};

}  // namespace

std::span<const SaveSet> SaveSets() { return kSets; }

const SaveSet* FindSaveSet(const std::string& name) {
    for (const SaveSet& s : kSets)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace datakit
