/*
 * Writes the texts of the help and about panels. help() sorts the bindings so that directions come
 * first, gathers them into one Line per action or widget, and prints each through lineFor(), which
 * leaves out lines without inputs. Inputs become readable words in keyName(), and add() splits
 * them into keyboard and controller groups. The overload without arguments loads the bindings
 * itself and passes them on.
 */
#include "game/frontend/InfoTexts.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/host/KeyBindings.h"

namespace {

// Matched by exact spelling; a key not listed here is merely capitalised by keyName().
const std::map<std::string, std::string>& keyNames() {
    static const std::map<std::string, std::string> names = {
        {"left", "←"},
        {"right", "→"},
        {"up", "↑"},
        {"down", "↓"},
        {"space", "空格"},
        {"return", "回车"},
        {"keypad enter", "小键盘回车"},
        {"escape", "Esc"},
        {"backspace", "退格"},
        {"left shift", "左Shift"},
        {"right shift", "右Shift"},
        {"tab", "Tab"},
    };
    return names;
}

// Looked up without the controller prefix, which keyName() cuts off first.
const std::map<std::string, std::string>& padNames() {
    static const std::map<std::string, std::string> names = {
        {"dpleft", "←"},    {"dpright", "→"},           {"dpup", "↑"},
        {"dpdown", "↓"},    {"leftshoulder", "左肩键"}, {"rightshoulder", "右肩键"},
        {"start", "Start"}, {"back", "Back"},
    };
    return names;
}

// The inputs of one help line. Keyboard and controller are kept apart because lineFor() prints the
// controller group last, under a single "手柄".
struct Line {
    std::vector<std::string> keys;
    std::vector<std::string> pad;
};

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

// An empty line gives an empty string, so callers can append the result unasked. Label "攻击" with
// key "J" and button "A" gives "攻击：J   手柄 A"; with the button alone it gives "攻击：手柄 A".
std::string lineFor(const std::string& label, const Line& l) {
    if (l.keys.empty() && l.pad.empty()) return "";
    std::string out = label + "：";
    out += l.keys.empty() ? "" : joined(l.keys);
    if (!l.pad.empty()) out += (l.keys.empty() ? "" : "   ") + std::string("手柄 ") + joined(l.pad);
    return out + "\n";
}

// Arrows first (left, right, up, down), then the rest in the bindings' order.
int rankOf(const std::string& input) {
    // The index is the rank: "left" is 0, "w" is 4, "pad:dpleft" is 8. Other inputs share 100, and
    // the stable sorts in help() keep those in the order they came.
    static const std::vector<std::string> first = {"left",       "right",       "up",       "down",
                                                   "w",          "a",           "s",        "d",
                                                   "pad:dpleft", "pad:dpright", "pad:dpup", "pad:dpdown"};
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] == input) return static_cast<int>(i);
    return 100;
}

void add(Line& line, const std::string& input) {
    const std::string pad = engine::KeyBindings::kPadPrefix;
    // keyName() puts "手柄" before each button, but lineFor() writes it once for the group, so it is
    // cut off here: "pad:a" becomes "手柄A" and then "A".
    if (input.rfind(pad, 0) == 0)
        line.pad.push_back(InfoTexts::keyName(input).substr(std::string("手柄").size()));
    else
        line.keys.push_back(InfoTexts::keyName(input));
}

} // namespace

std::string InfoTexts::keyName(const std::string& input) {
    const std::string pad = engine::KeyBindings::kPadPrefix;
    // rfind() from position 0 can match only at the very start, so this asks whether input begins
    // with the prefix.
    if (input.rfind(pad, 0) == 0) {
        std::string b = input.substr(pad.size());
        auto it = padNames().find(b);
        if (it != padNames().end()) return "手柄" + it->second;
        // The cast to unsigned char matters: toupper() is undefined for negative values other than
        // EOF.
        for (char& c : b)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "手柄" + b;
    }
    auto it = keyNames().find(input);
    if (it != keyNames().end()) return it->second;
    std::string k = input;
    // Just the first letter is raised: "f11" becomes "F11" and "page up" becomes "Page up". An
    // empty input stays empty.
    if (!k.empty()) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (k.size() == 1) return k;
    return k;
}

std::string InfoTexts::help(const engine::KeyBindings& bindings) {
    using engine::InputAction;
    // The battle's own buttons, in the order a player learns them.
    static const std::vector<std::pair<std::string, std::string>> kWidgets = {
        {"attackBtn", "攻击"}, {"skill1", "技能一"},   {"skill2", "技能二"}, {"skill3", "技能三"},
        {"skill4", "必杀技"},  {"Button_2", "喝血瓶"}, {"pauseBtn", "暂停"},
    };
    Line move, fullscreen;
    // Keyed by the binding's whole widget string, alternatives included; the labels are worked out
    // further down.
    std::map<std::string, Line> widgets;
    std::vector<std::pair<std::string, engine::InputBinding>> inputs(bindings.all().begin(),
                                                                     bindings.all().end());
    // The sort works on a copy, since the bindings are const and their own order must stay as it
    // is.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const auto& x, const auto& y) { return rankOf(x.first) < rankOf(y.first); });
    for (const auto& [input, b] : inputs) {
        switch (b.action) {
        case InputAction::JoystickUp:
        case InputAction::JoystickDown:
        case InputAction::JoystickLeft:
        case InputAction::JoystickRight:
            // The four directions share one line, where the ranking puts the arrows before the
            // letters.
            add(move, input);
            break;
        case InputAction::PressWidget:
            add(widgets[b.widget], input);
            break;
        case InputAction::Fullscreen:
            add(fullscreen, input);
            break;
        case InputAction::None:
            break;
        }
    }
    // The stick is added by hand whatever the bindings hold, so the move line appears even with no
    // key bound to moving.
    move.pad.push_back("左摇杆");
    std::string out = "【战斗】\n";
    out += lineFor("移动", move);
    // A binding may name alternatives ("continueBtn|pauseBtn"): it is listed under the first of
    // them the help knows.
    auto labelOf = [](const std::string& names) -> std::string {
        size_t from = 0;
        // "continueBtn|pauseBtn" has its bar at 11: "continueBtn" is not in kWidgets, so the
        // search goes on from 12 and "pauseBtn" gives "暂停". The <= lets an empty string or a
        // trailing bar make one last pass with an empty name.
        while (from <= names.size()) {
            size_t bar = names.find('|', from);
            const std::string one =
                names.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            for (const auto& [name, label] : kWidgets)
                if (name == one) return label;
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        return "";
    };
    std::map<std::string, Line> byLabel;
    std::vector<std::string> unknown;
    for (const auto& [names, line] : widgets) {
        const std::string label = labelOf(names);
        // Different widget strings can lead to one label: "pauseBtn" and "continueBtn|pauseBtn"
        // both add their inputs to "暂停", which makes one line instead of two. A widget without a
        // label is listed under its raw name.
        Line& into = byLabel[label.empty() ? "按 " + names : label];
        into.keys.insert(into.keys.end(), line.keys.begin(), line.keys.end());
        into.pad.insert(into.pad.end(), line.pad.begin(), line.pad.end());
        if (label.empty()) unknown.push_back("按 " + names);
    }
    // Walking kWidgets rather than byLabel prints the lines in the table's order; a widget with no
    // binding is passed over.
    for (const auto& [name, label] : kWidgets)
        if (auto it = byLabel.find(label); it != byLabel.end()) out += lineFor(label, it->second);
    for (const auto& label : unknown)
        out += lineFor(label, byLabel[label]);
    out += lineFor("全屏", fullscreen);

    Line focusMove, focusPress, focusBack;
    std::vector<std::pair<std::string, engine::FocusAction>> focusInputs(bindings.allFocus().begin(),
                                                                         bindings.allFocus().end());
    std::stable_sort(focusInputs.begin(), focusInputs.end(),
                     [](const auto& x, const auto& y) { return rankOf(x.first) < rankOf(y.first); });
    for (const auto& [input, f] : focusInputs) {
        switch (f) {
        case engine::FocusAction::Up:
        case engine::FocusAction::Down:
        case engine::FocusAction::Left:
        case engine::FocusAction::Right:
            add(focusMove, input);
            break;
        case engine::FocusAction::Press:
            add(focusPress, input);
            break;
        case engine::FocusAction::Back:
            add(focusBack, input);
            break;
        case engine::FocusAction::None:
            break;
        }
    }
    out += "【菜单】 鼠标点按，或用按键：\n";
    out += lineFor("选择按钮", focusMove);
    out += lineFor("确定", focusPress);
    out += lineFor("关闭/返回", focusBack);
    out += "【玩法】 打败一波波怪物，向右前进直到打倒首领。\n"
           "在英雄小屋强化装备与技能，在伙伴小屋升级伙伴，布阵后一起出战！\n"
           "按键可在数据目录的 keys.txt 中修改。";
    return out;
}

std::string InfoTexts::help() {
    // The bindings are built anew on each call. The defaults come first because the file is laid
    // over them.
    engine::KeyBindings bindings = engine::KeyBindings::defaults();
    bindings.loadFrom(engine::FileUtils::getInstance()->getDataDirectory());
    return help(bindings);
}

std::string InfoTexts::about(const std::string& version) {
    return "熊猫人  版本 " + version +
           "\n一只熊猫与伙伴们的冒险。感谢游玩！\n\n"
           "本游戏使用了以下软件与字体，谨致谢意：\n"
           "文泉驿微米黑字体 (Apache 2.0 / GPLv3 含字体例外)\n"
           "SDL2、SDL2_image、SDL2_ttf、SDL2_mixer (zlib)\n"
           "SQLite (公有领域)   RapidJSON (MIT)   pugixml (MIT)\n"
           "OpenSSL libcrypto (Apache 2.0)   cairo (LGPL 2.1 / MPL 1.1)\n"
           "libvorbis、libogg (BSD)   FreeType (FTL)   fontconfig (MIT)";
}
