/*
 * Answers the menus, questions and notices either from the dialog script, when it is active, or
 * from windows the player sees. Messages are looked up by section and id in a fixed table, and
 * their text then goes through AskBox or TellBox, which make the choice between script and window.
 * The section set by LoadMessageSection stays in force for later messages until another load
 * replaces it. RunSelectionMenu makes the same choice for itself and opens a ListMenu when no
 * script runs.
 */
#include "shell/toolkit_placeholders.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/host_window.h"
#include "shell/dialog_script.h"
#include "shell/modal_loop.h"
#include "shell/popup_window.h"
#include "shell/skin_painters.h"

namespace {

constexpr uint32_t kPlaceSection = 0xFFFF;
// Of the values kept here only 24 changes which texts are found; with any other value ShowMessage
// and AskMessage read the common section.
uint32_t currentSection = kPlaceSection;

// The texts of the messages the menus, the saves and the new game say.
struct MessageText {
    uint32_t section;  // 0xFFFF: the common section; 24: the menus' section
    uint32_t id;
    const char* text;
};
constexpr uint32_t kCommon = 0xFFFF;
constexpr MessageText kMessages[] = {
    {kCommon, 63, "请选择剧本。"},
    {kCommon, 64, "请决定主角的名字。"},
    {kCommon, 65, "这个名字可以吗？"},
    {kCommon, 66, "请选择主角的类型。"},
    {kCommon, 67, "智将型：内政与外交见长。可以吗？"},
    {kCommon, 68, "英雄型：武力与魅力见长。可以吗？"},
    {kCommon, 69, "迷糊型：样样平平。可以吗？"},
    {kCommon, 74, "以步兵苇之助的身份开始游戏吗？"},
    {kCommon, 75, "以雁部昌武的身份开始游戏吗？"},
    {24, 505, "要覆盖这个进度吗？"},
    {24, 506, "进度已保存。"},
    {24, 507, "要保存到这里吗？"},
    {24, 509, "要读取这个进度吗？"},
    {24, 511, "要结束这个游戏，回到游戏选单吗？"},
};

// Both section and id must match: id 63 is listed under the common section alone, so asking for it
// in section 24 gives the dots. The result is never null.
const char* MessageTextOf(uint32_t section, uint32_t id) {
    for (const MessageText& m : kMessages)
        if (m.section == section && m.id == id) return m.text;
    return "……";
}

int AskBox(const char* text) {
    if (dialog_script::IsActive()) {
        dialog_script::Question q;
        q.kind = dialog_script::QuestionKind::YesNo;
        q.texts = {text};
        dialog_script::Answer a;
        // A question the script has no answer for counts as no, just like a value of 0.
        return dialog_script::Take(q, &a) && a.value != 0 ? 1 : 0;
    }
    return platform::MessageBox(platform::GetMainWindow(), text, "OrvaneⅢ", platform::MB_YESNO) == platform::IDYES ? 1
                                                                                                                   : 0;
}

void TellBox(const char* text) {
    if (dialog_script::IsActive()) {
        dialog_script::Question q;
        q.kind = dialog_script::QuestionKind::Notice;
        q.texts = {text};
        dialog_script::Record(q);
        return;
    }
    platform::MessageBox(platform::GetMainWindow(), text, "OrvaneⅢ", platform::MB_OK);
}

// A plain list: one row of text each 20 pixels; a click or Return chooses,
// the arrows move, Esc and a right click cancel when the menu has a cancel
// row.
class ListMenu : public PopupWindow {
public:
    ListMenu(std::vector<std::string> rows, bool cancelRow) : rows_(std::move(rows)), cancelRow_(cancelRow) {}
    ~ListMenu() override { Hide(); }

    // The width allows 8 pixels for each byte of the longest row plus 32, so 10 bytes give 112
    // unless minimumWidth is larger. A negative x or y centres the window on the 640 × 480 screen:
    // 15 rows are 316 pixels high and start at y 82.
    void Open(platform::WindowHandle host, int x, int y, int minimumWidth) {
        size_t longest = 0;
        for (const std::string& r : rows_) longest = std::max(longest, r.size());
        const int w = std::max(int(longest) * 8 + 32, minimumWidth);
        const int h = int(rows_.size()) * 20 + 16;
        if (x < 0) x = (640 - w) / 2;
        if (y < 0) y = (480 - h) / 2;
        Create(host, 0xE01, x, y, w, h, 0);
        Show();
    }
    void DrawBody() override {
        DrawPanel(*this, 0, 0, Width(), Height());
        for (int r = 0; r < int(rows_.size()); ++r) {
            if (r == cursor_) DrawHighlightBar(*this, 8, 6 + 20 * r, Width() - 16);
            SetStyle(4, 10, 17);
            PrintAt(16, 8 + 20 * r, rows_[r].c_str(), int(rows_[r].size()));
        }
    }
    int OnKey(EngineEvent& event) override {
        const int count = int(rows_.size());
        if (event.code == platform::VK_UP || event.code == platform::VK_DOWN) {
            // Up adds count - 1 instead of subtracting 1, which keeps the index from going
            // negative: from row 0 of 4 it gives 3 % 4 = 3, the last row.
            cursor_ = (cursor_ + (event.code == platform::VK_UP ? count - 1 : 1)) % count;
            BeginUpdate();
            DrawBody();
            EndUpdate();
        } else if (event.code == platform::VK_RETURN || event.code == platform::VK_SPACE) {
            Choose(cursor_);
        } else if (event.code == platform::VK_ESCAPE && cancelRow_) {
            theModalState.cancel = 1;
        }
        return 1;
    }
    int OnLeftButton(EngineEvent& event) override {
        const int row = (event.point.y - 6) / 20;
        // The test for 6 is needed because integer division rounds toward zero: a click at y 0
        // gives -6 / 20 = 0 and would otherwise choose the first row. Clicks below the last row
        // choose nothing.
        if (event.point.y >= 6 && row < int(rows_.size())) Choose(row);
        return 1;
    }
    int OnRightButton(EngineEvent&) override {
        if (cancelRow_) theModalState.cancel = 1;
        return 1;
    }

private:
    // The cancel row is the last one, and choosing it sets the cancel flag as Esc does. Its own
    // index never reaches ModalResult, so callers see only the rows they passed in.
    void Choose(int row) {
        if (cancelRow_ && row == int(rows_.size()) - 1)
            theModalState.cancel = 1;
        else
            ModalResult = row;
    }

    std::vector<std::string> rows_;
    bool cancelRow_;
    int cursor_ = 0;
};

}  // namespace

int RunSelectionMenu(int x, int y, int count, const char* const* texts, MenuLabelCallback label, MenuColourCallback,
                     int cancelRow, platform::WindowHandle host, int minimumWidth, int) {
    std::vector<std::string> rows;
    // Given texts win over the label callback, and with neither the rows are blank. The cancel row
    // is added after them, so a row's index equals the caller's index.
    for (int r = 0; r < count; ++r) rows.emplace_back(texts ? texts[r] : label ? label(r) : "");
    if (cancelRow) rows.emplace_back("取消");
    if (dialog_script::IsActive()) {
        dialog_script::Question q;
        q.kind = dialog_script::QuestionKind::Menu;
        q.texts = rows;
        q.minimum = 0;
        // The maximum leaves out the cancel row, although its text is in the list: 14 choices with
        // a cancel row make 15 texts and a maximum of 13.
        q.maximum = count - 1;
        q.cancelRow = cancelRow != 0;
        q.x = x;
        q.y = y;
        dialog_script::Answer a;
        if (!dialog_script::Take(q, &a) || a.kind == dialog_script::AnswerKind::Cancel) return -1;
        return int(a.value);
    }
    ListMenu menu(rows, cancelRow != 0);
    menu.Open(host, x, y, minimumWidth);
    const int row = RunModal(host);
    menu.Hide();
    return row;
}

int AskYesNo(int, int, platform::WindowHandle) { return AskBox("可以吗？"); }

void ShowNoticeBox(const char* text, int, platform::WindowHandle) { TellBox(text); }

void ShowMessage(uint32_t, uint32_t id) { TellBox(MessageTextOf(currentSection == 24 ? 24 : kCommon, id)); }

int AskMessage(uint32_t, uint32_t id) { return AskBox(MessageTextOf(currentSection == 24 ? 24 : kCommon, id)); }

// Reads the common section whatever section is loaded, and leaves the loaded one in place.
void ShowCommonMessage(uint32_t, uint32_t id) { TellBox(MessageTextOf(kCommon, id)); }

void LoadMessageSection(uint32_t kind) { currentSection = kind; }
void LoadPlaceMessageSection() { currentSection = kPlaceSection; }
uint32_t CurrentMessageSection() { return currentSection; }

void AskFamilyName(char*) {}
void AskGivenName(char*) {}
