#include "tools/datakit/names.h"

#include <array>
#include <string>
#include <vector>

namespace datakit {
namespace {

const char* const kProvinces[64] = {
    // 东北
    "陆奥", "出羽", "津轻", "南部", "岩代", "磐城", "陆前", "羽后",
    // 北陆
    "越后", "佐渡", "越中", "能登", "加贺", "越前", "若狭", "丹后",
    // 关东
    "上野", "下野", "常陆", "下总", "上总", "安房", "武藏", "相模",
    // 中部
    "甲斐", "信浓", "伊豆", "美浓", "尾张", "三河", "远江", "骏河",
    // 近畿
    "近江", "大和", "河内", "和泉", "摄津", "伊势", "山城", "纪伊",
    // 中国
    "但马", "播磨", "因幡", "出云", "备前", "备中", "安艺", "长门",
    // 四国
    "阿波", "赞岐", "伊予", "土佐", "淡路", "伊贺", "志摩", "丹波",
    // 九州
    "筑前", "筑后", "丰前", "丰后", "肥前", "肥后", "日向", "萨摩",
};

const char* const kFamilies[] = {
    "山田", "田中", "松本", "井上", "木村", "清水", "山口", "森川", "池野", "桥本",
    "石川", "中岛", "藤田", "小川", "冈田", "后藤", "长谷川", "村上", "近藤", "石井",
    "坂本", "远藤", "青木", "藤井", "西村", "福田", "太田", "三浦", "冈本", "松田",
    "中川", "中野", "原田", "小野", "田村", "竹内", "金子", "和田", "中山", "上田",
    "森田", "工藤", "横山", "宫崎", "宫本", "内田", "高木", "安藤", "岛田", "谷口",
    "大野", "高田", "丸山", "今井", "河野", "藤本", "村田", "武田川", "上野原", "杉山",
    "增田", "小山", "大冢", "平野", "菅原", "久保", "松井", "千叶", "岩崎", "樱井",
    "野口", "松尾", "木下", "菊地", "佐野", "大西", "杉本", "新井", "浜田", "市川",
};

const char* const kMaleGiven[] = {
    "信纲", "义康", "长盛", "政久", "胜房", "忠俊", "家村", "元时", "秀春", "氏友",
    "景成", "光吉", "利定", "直广", "重治", "辉实", "宗兴", "清亲", "昌国", "泰丰",
    "信房", "义成", "长定", "政治", "胜实", "忠兴", "家亲", "元国", "秀丰", "氏纲",
    "景康", "光盛", "利久", "直房", "重俊", "辉村", "宗时", "清春", "昌友", "泰成",
    "信吉", "义广", "长治", "政实", "胜兴", "忠亲", "家国", "元丰", "秀纲", "氏康",
    "又四郎", "与一", "弥八", "源五", "新六", "平助", "藤吉", "甚内", "小太郎", "孙七",
};

const char* const kFemaleGiven[] = {
    "阿松", "千代", "小夜", "阿市", "阿菊", "阿兰", "小春", "阿梅", "阿福", "阿竹",
};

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
    "太政大臣", "左大臣", "右大臣", "内大臣", "大纳言", "中纳言", "参议", "左近卫大将",
    "右近卫大将", "左近卫中将", "右近卫中将", "左卫门督", "右卫门督", "左兵卫督", "右兵卫督", "弹正尹",
    "弹正大弼", "弹正忠", "修理大夫", "左京大夫", "右京大夫", "大膳大夫", "刑部卿", "民部卿",
    "治部卿", "式部卿", "兵部卿", "大藏卿", "宫内卿", "中务卿", "左马头", "右马头",
    "主殿头", "图书头", "扫部头", "内藏头",
};

}  // namespace

std::span<const char* const> ProvinceNames() { return kProvinces; }
std::span<const char* const> FamilyNames() { return kFamilies; }
std::span<const char* const> MaleGivenNames() { return kMaleGiven; }
std::span<const char* const> FemaleGivenNames() { return kFemaleGiven; }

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
