#pragma once
// The autoplayer's record of a campaign: one row per stage attempt and a summary, written as
// CSV (rows, then the summary as "# key,value" lines) or JSON ({"attempts": [...], "summary":
// {...}}) by the file's extension.

#include <string>
#include <vector>

struct StageAttempt {
    int stage = 0;   // stage key (10100 is 1-1, 60100 the first raid, 90000 the tutorial)
    int attempt = 1; // 1 for the first try of this stage
    bool won = false;
    int stars = 0;
    double battleSeconds = 0; // game time from the battle's start to its result
    int heroLevel = 0;        // at the start of the attempt
    int fightPoint = 0;       // the profile's, at the start (the formation's partners included)
    int heroFightPoint = 0;   // the hero's own part of it (level and worn gear)
    int recommendedFightPoint = 0;
    int goldBefore = 0;
    int goldAfter = 0;
    int deaths = 0;
    int revives = 0;
};

struct AutoplaySummary {
    int stagesWon = 0;
    int attempts = 0;
    double playSeconds = 0; // game time of the whole run
    bool storyFinished = false;
    int raidsFinished = 0;
    int daysWaited = 0;    // days the clock was moved on for the raids' entries
    int gaveUpAt = 0;      // the stage key it gave up on; 0 when it did not
    std::string endReason; // "until reached", "campaign finished", "gave up", "stuck", "frames"
};

class AutoplayReport {
public:
    void add(const StageAttempt& a) { _rows.push_back(a); }
    [[nodiscard]] const std::vector<StageAttempt>& rows() const { return _rows; }
    AutoplaySummary summary;

    [[nodiscard]] std::string toCsv() const;
    [[nodiscard]] std::string toJson() const;
    // By the extension (".json", else CSV); false and a log line when it cannot be written.
    bool write(const std::string& path) const;

private:
    std::vector<StageAttempt> _rows;
};
