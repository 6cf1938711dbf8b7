#pragma once
// The game's one gateway to the settings store: typed entries, the two save slots
// ("Save1_money", "Save2_playerLV", ...), and the sealed whole-store record.
//
// The record holds a text map in two entries: "save", the map serialised as key "." value "]"
// for every entry in key order, Base64-encoded, with the character at GameSettings::kSaveCopyFrom
// copied to GameSettings::kSaveCopyTo; and "code", the first 4 bytes of SHA-1 over the Base64
// text (without the copy) followed by GameSettings::kSaveCodeSalt.
// A Base64 text shorter than kSaveCopyTo is stored without the copy; the empty map is stored as an
// empty "save" (with the code of the empty text), which reads as no record at all.
//
// A record that fails its check raises the save-data error: the reporter is called once with
// "ERROR: Couldn't read save data!" (until resetSaveDataError), "SAVEDATAERROR" is posted on every
// failed read, and the record is not overwritten while the error stands.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QebSaveData {
public:
    using TextMap = std::map<std::string, std::string>;
    using ErrorReporter = std::function<void(const std::string& text)>;

    static constexpr const char* kRecordKey = "save";
    static constexpr const char* kCodeKey = "code";
    static constexpr const char* kErrorText = "ERROR: Couldn't read save data!";
    static constexpr const char* kErrorNotification = "SAVEDATAERROR";

    static QebSaveData* getInstance();
    static void destroyInstance();

    // Typed access, straight to the settings store; the default when the key is absent. The
    // save-data error does not affect these.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // Stored and read as a double entry.
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes "save" and "code" together; does nothing while the save-data error stands.
    void writeUserDefault(const TextMap& map);
    // The map in the record; empty when there is none or when it fails its check.
    TextMap readUserDefault();
    // Parses a serialised (already decoded) text: pieces between "]", each split by "."; the first
    // part is the key, the second the value, further parts are ignored; a piece without both is
    // skipped; a later key wins.
    static TextMap buildUserData(const std::string& text);
    // Deletes a slot ("Save1" or "Save2"): every entry whose key's first five characters are the
    // prefix, and the record's entries of that slot. An empty prefix does nothing.
    void removeSave(const std::string& prefix);

    // --- The store itself ---
    // Texts the player is shown (and stderr gets) when the store cannot keep the game's progress.
    static constexpr const char* kStoreUnusableText =
        "存档文件无法读取或写入，游戏不会用新存档覆盖它。请检查数据目录的权限和剩余空间后重新启动。";
    static constexpr const char* kStoreNoPlaceText =
        "数据目录无法写入，进度无法保存。请检查数据目录的权限和剩余空间后重新启动。";
    static constexpr const char* kWriteFailedText =
        "进度保存失败（磁盘已满或无法写入），刚才的变化没有保存。请检查数据目录的剩余空间。";
    // "%d" the entries carried over, "%s" where the damaged file was put.
    static constexpr const char* kRecoveredText = "存档文件已损坏，已恢复 %d 项数据。损坏的文件保存在：%s";

    // Looks at the store as it was opened and tells the player about anything wrong with it (a
    // damaged file replaced, with what was recovered; a file or directory that cannot be used).
    // False when no save slot may be played: the store could not open its file.
    bool checkStoreAtStart();
    // A write of the game's progress failed: the player is told once a run.
    void reportWriteFailure();
    [[nodiscard]] bool getHadWriteFailure() const { return _writeFailed; }
    // Shows a problem of the store to the player (the message box installs itself here); it is
    // always logged as well.
    void setProblemReporter(ErrorReporter reporter) { _problemReporter = std::move(reporter); }

    void resetSaveDataError() { _saveDataError = false; }
    [[nodiscard]] bool getIsSaveDataError() const { return _saveDataError; }
    // Shows the error to the player (the message box installs itself here); the default logs it.
    void setErrorReporter(ErrorReporter reporter);

    // The record's codec, without the store.
    struct Record {
        std::string save;
        std::vector<uint8_t> code;
    };
    static std::string serialise(const TextMap& map);
    static Record encodeRecord(const TextMap& map);
    // The map of a stored record, or nothing when it fails its check or does not decode.
    // An empty "save" is an empty map.
    static std::optional<TextMap> decodeRecord(const std::string& save, const std::vector<uint8_t>& code);
    // The 4-byte code of a Base64 text.
    static std::vector<uint8_t> codeFor(const std::string& base64);
    static std::string base64Encode(const std::string& bytes);
    // Strict RFC 4648 with padding; nothing for any other text.
    static std::optional<std::string> base64Decode(const std::string& text);

private:
    QebSaveData();
    void raiseSaveDataError();

    void reportProblem(const std::string& text, bool stopsPlay);

    bool _saveDataError = false;
    bool _writeFailed = false;
    ErrorReporter _reporter;
    ErrorReporter _problemReporter;
};
