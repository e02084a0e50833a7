// The music and the ambient loop that each scene starts on entry.
#include "shell/shell_hooks.h"
#include "shell/sound.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kNoMission = 255;
// As a recorded track this value means that no track is to be started.
constexpr uint32_t kMusicNone = 255;
constexpr int kNoAmbience = -1;
constexpr uint32_t kPersonWithOwnMusic = 3;  // as host or as the town's lord

// Music of the places that have none of their own: by the town.
uint32_t TownMusic(uint32_t scene) {
    // The two checks on the person come before the town, so the residence gives 8 even in town
    // 115.
    if (scene == SCENE_SAMURAI_RESIDENCE && GameStateGetHost() == kPersonWithOwnMusic) return 8;
    if (scene == SCENE_CASTLE && HoldingGetLord(GameStateGetCurrentTown()) == kPersonWithOwnMusic) return 8;
    uint32_t town = GameStateGetCurrentTown();
    if (town == 115) return 3;
    if (town == 128 || town == 185) return 4;
    return 2;
}

uint32_t SceneMusic() {
    uint32_t scene = GameStateGetScene();
    switch (scene) {
    case SCENE_GAME_MENU:
        return 18;
    case SCENE_MAP:
        return ArmyHasTroops(0) ? 1 : 0;
    case SCENE_COUNCIL:
        return 5;
    case SCENE_BATTLE:
        return BattleUnderWayIsSiege() ? 17 : 16;
    case SCENE_TOWN: {
        uint32_t mission = OfficerGetMissionKind(0);
        // All three conditions are needed for track 7. The test against kNoMission stands before
        // MissionKindIsTownMission, so that function is not given the value 255.
        if (GameStateGetWorkDaysLeft() != 0 && mission != kNoMission && MissionKindIsTownMission(mission)) return 7;
        return TownMusic(scene);
    }
    default:
        return TownMusic(scene);
    }
}

// Effect 0 is a real loop, so silence needs the separate value -1.
int SceneAmbience() {
    uint32_t scene = GameStateGetScene();
    switch (scene) {
    case SCENE_COUNCIL:
    case SCENE_GAMBLING:
    case SCENE_TOWN:
    case SCENE_MAP:
        return kNoAmbience;
    case SCENE_HORSE_MARKET:
        return 5;
    case SCENE_TAVERN:
    case SCENE_INN:
        return 0;
    case SCENE_TEA_HOUSE:
    case SCENE_CASTLE:
        return 1;
    case SCENE_TEMPLE:
        return 7;
    case SCENE_SMITHY:
        return 6;
    default:
        break;
    }
    // Scenes numbered above SCENE_MAP are silent. The others that reach this point get a loop by
    // month: 2 to 5 gives 2, 6 and 7 give 3, 8 to 10 give 4, and other months give none.
    if (scene > SCENE_MAP) return kNoAmbience;
    uint32_t month = GameStateGetMonth();
    if (month >= 2 && month <= 5) return 2;
    if (month >= 6 && month <= 7) return 3;
    if (month >= 8 && month <= 10) return 4;
    return kNoAmbience;
}

}  // namespace

void PlaySceneMusic() {
    if (GameStateIsEventMusic()) {
        uint32_t recorded = GameStateGetMusic();
        // With 255 recorded no call is made, and the scene's own music is not used instead.
        if (recorded != kMusicNone) PlayCdTrack(recorded, 1);
        return;
    }
    PlayCdTrack(SceneMusic(), 1);
}

void PlaySceneAmbience() {
    if (GameStateIsEventAmbient()) {
        StopAllEffects();
        return;
    }
    int loop = SceneAmbience();
    // The old loop is stopped even when the new scene has none, or it would carry on into that
    // scene.
    StopAllEffects();
    if (loop != kNoAmbience) PlayEffect(loop, 1);
}
