/*
 * Turns the collected stage attempts and the public summary into text and saves it. The write
 * method picks JSON or CSV from the path and streams the string that toJson or toCsv builds in
 * memory. Both formatters only read the rows and the summary, so the summary has to be filled in
 * before either is called.
 */
#include "game/autoplay/AutoplayReport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// Fixed two decimals, so 7.5 becomes 7.50 in both formats.
std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

// A backslash goes before each quote or backslash, so a"b comes out as "a\"b" and the text cannot
// end the JSON string early.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string AutoplayReport::toCsv() const {
    std::ostringstream o;
    // The column names must stay in the order in which the loop below streams the fields.
    o << "stage,attempt,won,stars,battle_seconds,hero_level,fight_point,hero_fight_point,"
         "recommended_fight_point,gold_before,gold_after,deaths,revives\n";
    for (const auto& r : _rows)
        o << r.stage << ',' << r.attempt << ',' << (r.won ? 1 : 0) << ',' << r.stars << ','
          << seconds(r.battleSeconds) << ',' << r.heroLevel << ',' << r.fightPoint << ',' << r.heroFightPoint
          << ',' << r.recommendedFightPoint << ',' << r.goldBefore << ',' << r.goldAfter << ',' << r.deaths
          << ',' << r.revives << '\n';
    o << "# stages_won," << summary.stagesWon << '\n'
      << "# attempts," << summary.attempts << '\n'
      << "# play_seconds," << seconds(summary.playSeconds) << '\n'
      << "# story_finished," << (summary.storyFinished ? 1 : 0) << '\n'
      << "# raids_finished," << summary.raidsFinished << '\n'
      << "# days_waited," << summary.daysWaited << '\n'
      << "# gave_up_at," << summary.gaveUpAt << '\n'
      << "# end," << summary.endReason << '\n';
    return o.str();
}

std::string AutoplayReport::toJson() const {
    std::ostringstream o;
    o << "{\n  \"attempts\": [";
    for (size_t i = 0; i < _rows.size(); ++i) {
        const auto& r = _rows[i];
        // The comma is put before every row but the first, so none trails after the last.
        o << (i ? ",\n    " : "\n    ") << "{\"stage\": " << r.stage << ", \"attempt\": " << r.attempt
          << ", \"won\": " << (r.won ? "true" : "false") << ", \"stars\": " << r.stars
          << ", \"battle_seconds\": " << seconds(r.battleSeconds) << ", \"hero_level\": " << r.heroLevel
          << ", \"fight_point\": " << r.fightPoint << ", \"hero_fight_point\": " << r.heroFightPoint
          << ", \"recommended_fight_point\": " << r.recommendedFightPoint
          << ", \"gold_before\": " << r.goldBefore << ", \"gold_after\": " << r.goldAfter
          << ", \"deaths\": " << r.deaths << ", \"revives\": " << r.revives << "}";
    }
    // With no rows the bracket closes on the same line, giving [].
    o << (_rows.empty() ? "" : "\n  ") << "],\n  \"summary\": {\"stages_won\": " << summary.stagesWon
      << ", \"attempts\": " << summary.attempts << ", \"play_seconds\": " << seconds(summary.playSeconds)
      << ", \"story_finished\": " << (summary.storyFinished ? "true" : "false")
      << ", \"raids_finished\": " << summary.raidsFinished << ", \"days_waited\": " << summary.daysWaited
      << ", \"gave_up_at\": " << summary.gaveUpAt << ", \"end\": " << quoted(summary.endReason) << "}\n}\n";
    return o.str();
}

bool AutoplayReport::write(const std::string& path) const {
    // The length test comes first because size() - 5 would wrap around on a shorter path. The
    // match is case-sensitive: run.JSON gets CSV.
    const bool json = path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << (json ? toJson() : toCsv());
    // Reached after a failed open as well as a failed insertion.
    if (!out) {
        engine::logError("autoplay: the report %s cannot be written", path.c_str());
        return false;
    }
    return true;
}
