#include "tools/datakit/names.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace datakit {
namespace {

const char* const kProvinces[64] = {
    // 东北
    "陆奥",
    "出羽",
    "津轻",
    "南部",
    "岩代",
    "磐城",
    "陆前",
    "羽后",
    // 北陆
    "越后",
    "佐渡",
    "越中",
    "能登",
    "加贺",
    "越前",
    "若狭",
    "丹后",
    // 关东
    "上野",
    "下野",
    "常陆",
    "下总",
    "上总",
    "安房",
    "武藏",
    "相模",
    // 中部
    "甲斐",
    "信浓",
    "伊豆",
    "美浓",
    "尾张",
    "三河",
    "远江",
    "骏河",
    // 近畿
    "近江",
    "大和",
    "河内",
    "和泉",
    "摄津",
    "伊势",
    "山城",
    "纪伊",
    // 中国
    "但马",
    "播磨",
    "因幡",
    "出云",
    "备前",
    "备中",
    "安艺",
    "长门",
    // 四国
    "阿波",
    "赞岐",
    "伊予",
    "土佐",
    "淡路",
    "伊贺",
    "志摩",
    "丹波",
    // 九州
    "筑前",
    "筑后",
    "丰前",
    "丰后",
    "肥前",
    "肥后",
    "日向",
    "萨摩",
};

const char* const kFamilies[] = {
    "山田", "田中", "松本",   "井上",   "木村",   "清水", "山口",   "森川",   "池野", "桥本",   "石川",   "中岛",
    "藤田", "小川", "冈田",   "后藤",   "长谷川", "村上", "近藤",   "石井",   "坂本", "远藤",   "青木",   "藤井",
    "西村", "福田", "太田",   "三浦",   "冈本",   "松田", "中川",   "中野",   "原田", "小野",   "田村",   "竹内",
    "金子", "和田", "中山",   "上田",   "森田",   "工藤", "横山",   "宫崎",   "宫本", "内田",   "高木",   "安藤",
    "岛田", "谷口", "大野",   "高田",   "丸山",   "今井", "河野",   "藤本",   "村田", "武田川", "上野原", "杉山",
    "增田", "小山", "大冢",   "平野",   "菅原",   "久保", "松井",   "千叶",   "岩崎", "樱井",   "野口",   "松尾",
    "木下", "菊地", "佐野",   "大西",   "杉本",   "新井", "浜田",   "市川",   "水野", "小松",   "秋山",   "内藤",
    "土屋", "荒木", "堀田",   "本多",   "酒井",   "榊原", "鸟居",   "大久保", "平岩", "服部",   "渡边",   "细川",
    "筒井", "赤松", "别所",   "浦上",   "宇喜多", "吉川", "小早川", "陶山",   "大内", "龙造寺", "有马",   "相良",
    "伊东", "秋月", "蒲生",   "浅野",   "前田",   "佐佐", "丹羽",   "池田",   "森山", "堀尾",   "山内",   "中村",
    "一柳", "稻叶", "安藤川", "竹中",   "不破",   "氏家", "金森",   "姊小路", "神保", "椎名",   "畠山",   "朝仓",
    "若林", "武藤", "真田",   "小笠原", "诹访",   "木曾", "村井",   "高坂",
};

// Given names of men: two characters of the warrior houses, and the common names.
const char* const kMaleFirst[] = {
    "信", "义", "长", "政", "胜", "忠", "家", "元", "秀", "氏", "景", "光", "利", "直",
    "重", "辉", "宗", "清", "昌", "泰", "晴", "高", "盛", "康", "贞", "资", "纲", "成",
};
const char* const kMaleSecond[] = {
    "纲", "康", "盛", "久", "房", "俊", "村", "时", "春", "友", "成", "吉", "定", "广",
    "治", "实", "兴", "亲", "国", "丰", "正", "经", "继", "宪", "明", "满", "次", "安",
};
const char* const kCommonMale[] = {
    "又四郎", "与一", "弥八",   "源五", "新六", "平助", "藤吉", "甚内", "小太郎", "孙七",
    "半兵卫", "五郎", "十兵卫", "左近", "右近", "内记", "主水", "兵库", "采女",   "隼人",
};
const char* const kFemale[] = {
    "阿松",   "千代", "小夜", "阿市", "阿菊", "阿兰", "小春", "阿梅", "阿福", "阿竹",
    "阿江",   "阿初", "阿犬", "阿鹤", "阿龟", "阿藤", "阿浓", "阿万", "阿久", "阿里",
    "小百合", "阿绫", "阿雪", "阿花", "阿国", "阿玉", "阿若", "阿茶", "千鹤", "阿京",
};

const std::vector<std::string>& MaleGiven() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const char* a : kMaleFirst)
            for (const char* b : kMaleSecond)
                if (std::string(a) != b) out.push_back(std::string(a) + b);
        for (const char* c : kCommonMale) out.push_back(c);
        return out;
    }();
    return names;
}

// Place names are built from two characters; a pair met again is skipped.
const char* const kPlaceFirst[] = {
    "青", "白", "黑", "赤", "金", "银", "松", "竹", "梅", "鹤", "龟", "鹰", "龙", "虎",
    "月", "星", "雪", "花", "风", "云", "岩", "石", "长", "高", "大", "小", "北", "南",
};
const char* const kPlaceSecond[] = {
    "山", "川", "岛", "田", "原", "冈", "泽", "崎", "野", "森", "谷", "津", "浦", "坂",
};

const std::vector<std::string>& PlaceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const size_t nf = std::size(kPlaceFirst), ns = std::size(kPlaceSecond);
        // Walk the pairs with a stride so that neighbours in id order differ in both characters.
        for (size_t k = 0; k < nf * ns; ++k) {
            size_t i = k % nf;
            size_t j = (k / nf + k * 5) % ns;
            std::string name = std::string(kPlaceFirst[i]) + kPlaceSecond[j];
            bool seen = false;
            for (const std::string& s : out) seen = seen || s == name;
            if (!seen) out.push_back(name);
        }
        return out;
    }();
    return names;
}

const char* const kHighTitles[] = {
    "太政大臣",   "左大臣",     "右大臣",   "内大臣",   "大纳言",   "中纳言",   "参议",   "左近卫大将", "右近卫大将",
    "左近卫中将", "右近卫中将", "左卫门督", "右卫门督", "左兵卫督", "右兵卫督", "弹正尹", "弹正大弼",   "弹正忠",
    "修理大夫",   "左京大夫",   "右京大夫", "大膳大夫", "刑部卿",   "民部卿",   "治部卿", "式部卿",     "兵部卿",
    "大藏卿",     "宫内卿",     "中务卿",   "左马头",   "右马头",   "主殿头",   "图书头", "扫部头",     "内藏头",
};

}  // namespace

std::span<const char* const> ProvinceNames() { return kProvinces; }
std::span<const char* const> FamilyNames() { return kFamilies; }

uint32_t MaleGivenNameCount() { return static_cast<uint32_t>(MaleGiven().size()); }
const char* MaleGivenName(uint32_t n) { return MaleGiven()[n % MaleGiven().size()].c_str(); }
std::span<const char* const> FemaleGivenNames() { return kFemale; }

NameBook::NameBook(uint32_t seed) : dice_{seed * 747796405u + 0x5EED0300u} {
    for (uint32_t i = 0; i < std::size(kFamilies); ++i) families_.push_back(i);
    for (size_t i = families_.size(); i > 1; --i)
        std::swap(families_[i - 1], families_[dice_.Next(static_cast<uint32_t>(i))]);
}

const char* NameBook::ClanFamily(uint32_t clan) const { return kFamilies[families_[clan % kClanFamilies]]; }

const char* NameBook::OtherFamily() {
    return kFamilies[families_[kClanFamilies + dice_.Next(static_cast<uint32_t>(families_.size() - kClanFamilies))]];
}

bool NameBook::Reserve(const std::string& family, const std::string& given) {
    return taken_.insert(family + given).second;
}

std::string NameBook::Given(const std::string& family, bool woman) {
    for (uint32_t tries = 0; tries < 4096; ++tries) {
        std::string given = woman            ? kFemale[dice_.Next(std::size(kFemale))]
                            : tries % 8 == 7 ? kCommonMale[dice_.Next(std::size(kCommonMale))]
                                             : MaleGiven()[dice_.Next(static_cast<uint32_t>(MaleGiven().size()))];
        if (Reserve(family, given)) return given;
    }
    // Every name of the pools is taken with this family: walk them in order.
    for (const std::string& given : MaleGiven())
        if (Reserve(family, given)) return given;
    return {};
}

const char* PlaceName(uint32_t n) {
    const auto& names = PlaceNames();
    return names[n % names.size()].c_str();
}

uint32_t PlaceNameCount() { return static_cast<uint32_t>(PlaceNames().size()); }

const char* CourtTitleName(uint32_t n) {
    // 36 titles of the court and the capital, then the governors of the provinces.
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> out(std::begin(kHighTitles), std::end(kHighTitles));
        for (const char* p : kProvinces) {
            if (out.size() >= 100) break;
            out.push_back(std::string(p) + "守");
        }
        return out;
    }();
    return titles[n % titles.size()].c_str();
}

}  // namespace datakit
