/*
 * Passes typed reads and writes straight to the settings store, and builds, checks and rewrites
 * one sealed record kept in that same store. Writing takes a map through serialise(),
 * base64Encode() and codeFor(), then inserts the copied character; reading undoes these in reverse
 * and compares the code before decoding. _saveDataError joins the two sides: a failed read raises
 * it, and writeUserDefault() then leaves the record alone until resetSaveDataError(). Problems of
 * the store itself go another way, through reportProblem() and its own reporter, and do not touch
 * that flag.
 */
#include "game/foundation/QebSaveData.h"

#include <openssl/evp.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SharedInstance.h"

// Compared as string_view, so by characters and not by pointer; renaming the file on one side only
// stops the build.
static_assert(std::string_view(GameSettings::kStoreFileName) == engine::UserDefault::kFileName,
              "the game's store file is the settings store's file");

namespace {

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Compares a whole five-character head, not a general prefix: "Save1_money" gives "Save1" and
// matches "Save1", while the prefix "Save" would not match it. A key shorter than five characters
// is compared whole.
bool hasSlotPrefix(const std::string& key, const std::string& prefix) {
    return key.substr(0, 5) == prefix;
}

} // namespace

// Starts with a logging reporter, so a damaged record is noted even before a message box installs
// itself. _problemReporter starts empty, as reportProblem() logs by itself.
QebSaveData::QebSaveData()
    : _reporter([](const std::string& text) { engine::log("QebSaveData: %s", text.c_str()); }) {}

QebSaveData* QebSaveData::getInstance() {
    return SharedInstance<QebSaveData>::get(SharedKind::State, [] { return new QebSaveData(); });
}

// Both error flags and both installed reporters go with the instance; the next getInstance()
// starts with clear flags and the logging default, so reporters must be installed again.
void QebSaveData::destroyInstance() {
    SharedInstance<QebSaveData>::destroy();
}

bool QebSaveData::getBoolForKey(const std::string& key, bool defaultValue) {
    return store()->getBoolForKey(key, defaultValue);
}
int QebSaveData::getIntegerForKey(const std::string& key, int defaultValue) {
    return store()->getIntegerForKey(key, defaultValue);
}
float QebSaveData::getFloatForKey(const std::string& key, float defaultValue) {
    return store()->getFloatForKey(key, defaultValue);
}
double QebSaveData::getDoubleForKey(const std::string& key, double defaultValue) {
    return store()->getDoubleForKey(key, defaultValue);
}
std::string QebSaveData::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return store()->getStringForKey(key, defaultValue);
}
void QebSaveData::setBoolForKey(const std::string& key, bool value) {
    store()->setBoolForKey(key, value);
}
void QebSaveData::setIntegerForKey(const std::string& key, int value) {
    store()->setIntegerForKey(key, value);
}
void QebSaveData::setFloatForKey(const std::string& key, float value) {
    store()->setFloatForKey(key, value);
}
void QebSaveData::setDoubleForKey(const std::string& key, double value) {
    store()->setDoubleForKey(key, value);
}
void QebSaveData::setStringForKey(const std::string& key, const std::string& value) {
    store()->setStringForKey(key, value);
}

// stopsPlay picks only the log level; the reporter gets the same text either way. The finished
// text goes through "%s", so a percent sign in a path is not taken as a format.
void QebSaveData::reportProblem(const std::string& text, bool stopsPlay) {
    if (stopsPlay)
        engine::logError("panda-hero: save data: %s", text.c_str());
    else
        engine::logWarning("panda-hero: save data: %s", text.c_str());
    if (_problemReporter) _problemReporter(text);
}

bool QebSaveData::checkStoreAtStart() {
    auto* s = store();
    const auto& recovery = s->recovery();
    // A recovered store is still playable, so this only warns and goes on to the open check below.
    // When no aside path is known the store's own path is named instead; a text beyond the buffer
    // is cut off by snprintf.
    if (recovery.damaged && s->isPersistent()) {
        char text[512];
        std::snprintf(text, sizeof text, kRecoveredText, recovery.carried,
                      recovery.asidePath.empty() ? s->getPath().c_str() : recovery.asidePath.c_str());
        reportProblem(text, false);
    }
    switch (s->openProblem()) {
    case engine::UserDefault::OpenProblem::None:
        // A store that opened without a problem but is not persistent also gives false here,
        // without telling the player.
        return s->isPersistent();
    case engine::UserDefault::OpenProblem::FileUnusable:
        reportProblem(std::string(kStoreUnusableText) + " (" + s->getPath() + ")", true);
        return false;
    case engine::UserDefault::OpenProblem::NoPlace:
        reportProblem(std::string(kStoreNoPlaceText) + " (" + s->getPath() + ")", true);
        return false;
    }
    return false;
}

void QebSaveData::reportWriteFailure() {
    if (_writeFailed) {
        engine::logWarning("panda-hero: save data: another write failed");
        return;
    }
    // Set before reporting, so a write that fails while the reporter runs takes the log-only
    // branch above and does not report again.
    _writeFailed = true;
    reportProblem(kWriteFailedText, true);
}

// An empty reporter brings the logging default back rather than silencing the error.
void QebSaveData::setErrorReporter(ErrorReporter reporter) {
    if (reporter) {
        _reporter = std::move(reporter);
    } else {
        _reporter = [](const std::string& text) { engine::log("QebSaveData: %s", text.c_str()); };
    }
}

// --- The record's codec ---

std::string QebSaveData::base64Encode(const std::string& bytes) {
    if (bytes.empty()) return {};
    // Keeps the encoded length within the int that EVP_EncodeBlock takes and returns. Like empty
    // input, too long a text gives an empty string.
    if (bytes.size() > static_cast<size_t>(INT_MAX / 4 * 3 - 3)) return {};
    // Every started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a terminating
    // NUL, hence the extra 1: 4 bytes need 4 * 2 + 1 = 9, and the resize below cuts that to 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::string> QebSaveData::base64Decode(const std::string& text) {
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX / 2)) return std::nullopt;
    // Counts at most two '=' at the end. The loop below rejects '=' anywhere before them, so
    // "A===" fails at its second character. It also rejects the whitespace that EVP_DecodeBlock
    // would skip at the ends.
    size_t padding = 0;
    if (text[text.size() - 1] == '=') ++padding;
    if (text[text.size() - 2] == '=') ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        char c = text[i];
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/';
        if (!alphabet) return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
    // EVP_DecodeBlock counts the padding as decoded zero bytes, so they are cut here: "TQ==" comes
    // out as 3 bytes, has a padding of 2 and leaves 1.
    out.resize(out.size() - padding);
    return out;
}

// Gives an empty vector when the digest cannot be made. Callers test for a size of 4, so such a
// result is neither stored nor accepted as a match.
std::vector<uint8_t> QebSaveData::codeFor(const std::string& base64) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::vector<uint8_t> code;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx && EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1 &&
        EVP_DigestUpdate(ctx, base64.data(), base64.size()) == 1 &&
        EVP_DigestUpdate(ctx, GameSettings::kSaveCodeSalt.data(), GameSettings::kSaveCodeSalt.size()) == 1 &&
        EVP_DigestFinal_ex(ctx, digest, &len) == 1 && len >= 4) {
        code.assign(digest, digest + 4);
    } else {
        engine::log("QebSaveData: SHA-1 is not available");
    }
    EVP_MD_CTX_free(ctx);
    return code;
}

// The map's key order makes the text, and so the code, the same for equal maps. For example {a: 1,
// b: 2} becomes "a.1]b.2]".
std::string QebSaveData::serialise(const TextMap& map) {
    std::string text;
    for (const auto& [key, value] : map) {
        // Such an entry would read back as another key or break the entries after it; it is left
        // out rather than stored wrongly.
        if (key.empty() || key.find_first_of(".]") != std::string::npos ||
            value.find(']') != std::string::npos) {
            engine::logWarning("QebSaveData: the entry \"%s\" cannot be stored in the record; left out",
                        key.c_str());
            continue;
        }
        text += key;
        text += '.';
        text += value;
        text += ']';
    }
    return text;
}

QebSaveData::Record QebSaveData::encodeRecord(const TextMap& map) {
    std::string base64 = base64Encode(serialise(map));
    // The code is taken before the copy is inserted, because decodeRecord() removes the copy
    // before it checks.
    Record record{base64, codeFor(base64)};
    // Base64 lengths are multiples of 4, so a length equal to kSaveCopyTo (17) cannot occur and
    // the reader's test by length is unambiguous: 16 characters are stored as 16, 20 as 21.
    if (base64.size() >= GameSettings::kSaveCopyTo) {
        record.save.insert(GameSettings::kSaveCopyTo, 1, base64[GameSettings::kSaveCopyFrom]);
    }
    return record;
}

// Limits the length before copying the text, and checks the code before decoding, so a changed
// text is turned away before it is parsed. An empty save returns early, whatever the code holds.
std::optional<QebSaveData::TextMap> QebSaveData::decodeRecord(const std::string& save,
                                                              const std::vector<uint8_t>& code) {
    if (save.empty()) return TextMap{};
    if (save.size() > GameSettings::kMaxSaveRecordChars) return std::nullopt;
    std::string base64 = save;
    // Only a text long enough to have carried the copy has it.
    if (base64.size() > GameSettings::kSaveCopyTo) base64.erase(GameSettings::kSaveCopyTo, 1);
    if (code.size() != 4 || codeFor(base64) != code) return std::nullopt;
    auto text = base64Decode(base64);
    if (!text) return std::nullopt;
    return buildUserData(*text);
}

// For example "a.1]b.2.9]c]a.5]" gives a = 5 and b = 2: "c" has no value, and the second "a"
// replaces the first. split() drops empty parts, so ".1" counts as one part and is skipped too.
QebSaveData::TextMap QebSaveData::buildUserData(const std::string& text) {
    TextMap map;
    for (const auto& piece : Qeb_Utility::split(text, "]")) {
        auto parts = Qeb_Utility::split(piece, ".");
        if (parts.size() < 2) continue;
        map[parts[0]] = parts[1];
    }
    return map;
}

// --- The record in the store ---

void QebSaveData::writeUserDefault(const TextMap& map) {
    // A record that failed its check stays as it is while the failure is being reported.
    if (_saveDataError) return;
    Record record = encodeRecord(map);
    // Without a digest nothing is written, which leaves the earlier record in place; storing it
    // without a code would make it read as damaged.
    if (record.code.size() != 4) return;
    auto* s = store();
    // Both entries or neither: a crash in between must not leave a record that reads as damaged.
    engine::UserDefault::Transaction tx(*s);
    if (!s->setStringForKey(kRecordKey, record.save) || !s->setDataForKey(kCodeKey, record.code) ||
        !tx.commit()) {
        engine::log("QebSaveData: the record could not be written");
    }
}

// An empty result has two meanings, no record or a failed one; getIsSaveDataError() helps a caller
// tell them apart before it writes a map back.
QebSaveData::TextMap QebSaveData::readUserDefault() {
    auto* s = store();
    std::string save = s->getStringForKey(kRecordKey);
    if (save.empty()) return {};
    auto map = decodeRecord(save, s->getDataForKey(kCodeKey));
    if (!map) {
        raiseSaveDataError();
        return {};
    }
    return *map;
}

void QebSaveData::raiseSaveDataError() {
    engine::logWarning("QebSaveData: the save record failed its check");
    if (!_saveDataError) {
        // Raised before reporting, so a reporter that resets it at once is not undone.
        _saveDataError = true;
        if (_reporter) _reporter(kErrorText);
    }
    engine::NotificationCenter::getInstance()->postNotification(kErrorNotification);
}

void QebSaveData::removeSave(const std::string& prefix) {
    if (prefix.empty()) return;
    auto* s = store();
    // Covers the slot's own entries and the record together. writeUserDefault() opens a second
    // Transaction while this one is still open, so this relies on transactions nesting.
    engine::UserDefault::Transaction tx(*s);
    for (const auto& key : s->keysWithPrefix(prefix)) {
        if (hasSlotPrefix(key, prefix)) s->deleteValueForKey(key);
    }
    // The record too, when there is one; a damaged one is kept as it is.
    if (!s->getStringForKey(kRecordKey).empty()) {
        TextMap map = readUserDefault();
        // The typed entries are deleted even when the error stands; only the rewriting of the
        // record is skipped, since the map is then empty because of the failure.
        if (!_saveDataError) {
            std::erase_if(map, [&](const auto& entry) { return hasSlotPrefix(entry.first, prefix); });
            writeUserDefault(map);
        }
    }
    if (!tx.commit()) engine::logWarning("QebSaveData: deleting %s failed; the slot is unchanged", prefix.c_str());
}
