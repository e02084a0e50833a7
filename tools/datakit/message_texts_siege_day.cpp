// Messages of a siege's day (battle section): the first day's prompts and
// questions of both sides, the commanders' announcements of their policies,
// the rising water and the news of an encirclement.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kBattle = 23;

const MessageText kTexts[] = {
    // The garrison's prompt: the enemy's strength, then the state of the rice.
    {kBattle, 1001, "敌军兵力是我军的五倍以上，\n城中的粮食也所剩无几。\n采取什么方针守城呢？"},
    {kBattle, 1002, "敌军兵力是我军的五倍以上，\n城中的粮食也不太充足。\n采取什么方针守城呢？"},
    {kBattle, 1003, "敌军兵力是我军的五倍以上，\n所幸城中粮食充足。\n采取什么方针守城呢？"},
    {kBattle, 1004, "敌军兵力远在我军之上，\n城中的粮食也所剩无几。\n采取什么方针守城呢？"},
    {kBattle, 1005, "敌军兵力远在我军之上，\n城中的粮食也不太充足。\n采取什么方针守城呢？"},
    {kBattle, 1006, "敌军兵力远在我军之上，\n所幸城中粮食充足。\n采取什么方针守城呢？"},
    {kBattle, 1007, "敌我兵力相差不大，\n但城中的粮食所剩无几。\n采取什么方针守城呢？"},
    {kBattle, 1008, "敌我兵力相差不大，\n城中的粮食不太充足。\n采取什么方针守城呢？"},
    {kBattle, 1009, "敌我兵力相差不大，\n城中粮食也很充足。\n采取什么方针守城呢？"},
    {kBattle, 1010, "来犯的敌军兵力薄弱，\n可惜城中的粮食所剩无几。\n采取什么方针守城呢？"},
    {kBattle, 1011, "来犯的敌军兵力薄弱，\n城中的粮食不太充足。\n采取什么方针守城呢？"},
    {kBattle, 1012, "来犯的敌军兵力薄弱，\n城中粮食也很充足。\n采取什么方针守城呢？"},
    {kBattle, 1013, "出城在城外迎击敌军，可以吗？"},
    {kBattle, 1014, "在城外的阵地加强防守，可以吗？"},
    {kBattle, 1015, "全军退入本丸守城迎击，可以吗？"},
    {kBattle, 1016, "放弃这座城撤退，可以吗？"},
    // The garrison's commander announcing its policy.
    {kBattle, 1018, "全军出城！\n在城外迎击来犯之敌！{g}"},
    {kBattle, 1019, "各部队守住城外的阵地！\n决不让敌军靠近城墙！{g}"},
    {kBattle, 1020, "全军退入本丸！\n死守城池，迎击来犯之敌！{g}"},
    {kBattle, 1021, "这座城守不住了……\n全军撤退！{g}"},
    // The besiegers' prompt and questions while the garrison stands outside.
    {kBattle, 1031, "守军在城外布下了阵势。\n采取什么方针攻城呢？"},
    {kBattle, 1032, "与城外的守军交战，可以吗？"},
    {kBattle, 1033, "绕过守军，重点攻击城池，可以吗？"},
    {kBattle, 1034, "解除包围撤退，可以吗？"},
    {kBattle, 1035, "全军听令！\n先击破城外的守军！{g}"},
    {kBattle, 1036, "全军听令！\n不必理会城外的守军，直取城池！{g}"},
    {kBattle, 1037, "解除包围！\n全军撤退！{g}"},
    // The garrison all in the keep: the flood, the prompt and questions.
    {kBattle, 1038, "看这一带的地势，\n筑堤引水，就能水淹此城。{g}"},
    {kBattle, 1039, "主公，看这一带的地势，\n筑堤引水，就能水淹此城。\n请让属下来指挥吧。{g}"},
    {kBattle, 1040, "守军全部退入了本丸。\n采取什么方针攻城呢？"},
    {kBattle, 1041, "全力攻打城池，可以吗？"},
    {kBattle, 1042, "包围城池，进行持久战，可以吗？"},
    {kBattle, 1043, "筑堤引水，进行水攻，可以吗？"},
    {kBattle, 1045, "全军听令！\n全力攻城，一举拿下本丸！{g}"},
    {kBattle, 1046, "全军听令！\n包围城池，断绝城中的粮道！{g}"},
    {kBattle, 1048, "全军听令！\n筑起堤坝，引水淹城！{g}"},
    // The besiegers' commander announcing the AI's policy.
    {kBattle, 1049, "全军听令！\n不必理会城外的守军，直取城池！{g}"},
    {kBattle, 1050, "守军弃城而逃了！\n全军追击，不要放走一个！{g}"},
    {kBattle, 1051, "全军听令！\n先击破城外的守军！{g}"},
    {kBattle, 1052, "全军听令！\n包围城池，让守军困死在城里！{g}"},
    // The flood.
    {kBattle, 1352, "水位越来越高了。\n城池很快就会被淹没！{g}"},
    {kBattle, 1353, "城……城被水淹了！\n粮仓也泡在水里了……{g}"},
    {kBattle, 1354, "水攻成功了！\n城池已经被大水淹没！{g}"},
    {kBattle, 1357, "城池被敌军团团包围了！\n与外界的联络完全断绝了。{g}"},
    {kBattle, 1358, "我军已将城池团团包围。\n守军已经插翅难飞了。{g}"},
    {kBattle, 1359, "我军总算包围了城池。\n但兵力不足，不可大意。{g}"},
};

}  // namespace

std::span<const MessageText> SiegeDayMessageTexts() { return kTexts; }

}  // namespace datakit
