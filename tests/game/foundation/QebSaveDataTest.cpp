/*
 * Checks a map of text entries that is kept in the user store as one sealed record. Writing
 * serialises the map, encodes it as Base64, repeats one character if the text is long enough and
 * stores a code beside it; reading accepts the text if the code fits. A failed read raises an
 * error state that blocks further record writes until it is reset, so the order of reads, writes
 * and resets matters within a case. Typed keys lie in the same store next to the record and go on
 * working during that state.
 */
#include "game/foundation/QebSaveData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/GameSettings.h"

namespace {

using TextMap = QebSaveData::TextMap;
// When the Base64 text has at least kTo characters, the one at kFrom is inserted again at index
// kTo, which makes the stored text one character longer.
constexpr size_t kFrom = GameSettings::kSaveCopyFrom;
constexpr size_t kTo = GameSettings::kSaveCopyTo;

// Counts the reports and the "SAVEDATAERROR" posts of one test.
class QebSaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        save = QebSaveData::getInstance();
        // Reports and posts are counted apart because they follow different rules: a standing
        // error is reported once but posted at each failed read.
        save->setErrorReporter([this](const std::string& text) { reports.push_back(text); });
        engine::NotificationCenter::getInstance()->addObserver(this, QebSaveData::kErrorNotification,
                                                               [this](engine::Ref*) { ++posts; });
    }
    // The reporter and the observer both capture this fixture, so the observer is removed and the
    // singleton destroyed before the fixture goes; otherwise a later test could call into a dead
    // object.
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        QebSaveData::destroyInstance();
        engine::UserDefault::getInstance()->removeKeysWithPrefix("");
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // Large enough to be far past the copy position, with multi-byte text and ";" in the values
    // but no "." or "]", which would not survive the record format. Entry 3, for example, is
    // "Save1_entry3" with "熊猫人;111".
    static TextMap bigMap() {
        TextMap m;
        for (int i = 0; i < 200; ++i)
            m["Save1_entry" + std::to_string(i)] = "熊猫人;" + std::to_string(i * 37);
        return m;
    }
    // Gives a different character that is still in the Base64 alphabet, so a refusal comes from
    // the change itself and not from an illegal character.
    static char otherBase64Char(char c) { return c == 'A' ? 'B' : 'A'; }

    QebSaveData* save = nullptr;
    std::vector<std::string> reports;
    int posts = 0;
};

TEST_F(QebSaveDataTest, ARecordReadsBackAsTheMapItWasWrittenFrom) {
    const std::vector<TextMap> maps = {
        {},                      // the empty text
        {{"a", "1"}},            // Base64 shorter than the copy position
        {{"abcdef", "12345"}},   // 12 bytes: 16 Base64 characters, still short
        {{"abcdefg", "123456"}}, // 14 bytes: 20 characters, carries the copy
        {{"money", "-5"}, {"stage", "10100|3;10200|5"}, {"名字", "熊猫人"}},
        bigMap(),
    };
    for (const auto& map : maps) {
        save->writeUserDefault(map);
        EXPECT_EQ(save->readUserDefault(), map);
        std::string stored = store()->getStringForKey(QebSaveData::kRecordKey);
        std::string base64 = QebSaveData::base64Encode(QebSaveData::serialise(map));
        // A text of exactly kTo characters gets the copy too, as its new last character; hence >=
        // here.
        if (base64.size() >= kTo) {
            ASSERT_EQ(stored.size(), base64.size() + 1);
            EXPECT_EQ(stored[kTo], base64[kFrom]);
        } else {
            EXPECT_EQ(stored, base64);
        }
        EXPECT_EQ(store()->getDataForKey(QebSaveData::kCodeKey).size(), 4u);
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(QebSaveData::base64Encode("a.1]"), "YS4xXQ==");
}

TEST_F(QebSaveDataTest, ChangingAnyCharacterButTheCopyBreaksTheSeal) {
    for (const auto& map : {TextMap{{"a", "1"}}, bigMap()}) {
        auto record = QebSaveData::encodeRecord(map);
        ASSERT_TRUE(QebSaveData::decodeRecord(record.save, record.code));
        for (size_t i = 0; i < record.save.size(); ++i) {
            std::string tampered = record.save;
            tampered[i] = otherBase64Char(tampered[i]);
            // The inserted copy is the one position whose change goes unnoticed. The short map's
            // record does not reach index kTo, so there each character has to break the seal.
            bool isCopy = record.save.size() > kTo && i == kTo;
            EXPECT_EQ(QebSaveData::decodeRecord(tampered, record.code).has_value(), isCopy) << "at " << i;
        }
        // A lost or extra character, a changed or missing code.
        EXPECT_FALSE(QebSaveData::decodeRecord(record.save.substr(1), record.code));
        EXPECT_FALSE(QebSaveData::decodeRecord(record.save + "A", record.code));
        auto code = record.code;
        // A single flipped bit in the last byte is enough to reject the record.
        code[3] ^= 1;
        EXPECT_FALSE(QebSaveData::decodeRecord(record.save, code));
        EXPECT_FALSE(QebSaveData::decodeRecord(record.save, {}));
    }
    // A sealed text that is not Base64 still reads as damaged.
    std::string notBase64 = "!!!!";
    // The code is computed for the bad text itself, so the seal fits and the Base64 step is what
    // has to refuse it.
    EXPECT_FALSE(QebSaveData::decodeRecord(notBase64, QebSaveData::codeFor(notBase64)));

    // Through the store: the read is empty, reported and posted.
    save->writeUserDefault(bigMap());
    std::string stored = store()->getStringForKey(QebSaveData::kRecordKey);
    // The original at kFrom is changed, not its copy at kTo, since a changed copy would still read
    // back.
    stored[kFrom] = otherBase64Char(stored[kFrom]);
    store()->setStringForKey(QebSaveData::kRecordKey, stored);
    EXPECT_TRUE(save->readUserDefault().empty());
    EXPECT_TRUE(save->getIsSaveDataError());
    EXPECT_EQ(reports, std::vector<std::string>{"ERROR: Couldn't read save data!"});
    EXPECT_EQ(posts, 1);
}

TEST_F(QebSaveDataTest, RepeatedFailuresReportOnceUntilResetAndPostEveryTime) {
    save->writeUserDefault({{"a", "1"}});
    // The code is replaced while the text stays, so both reads below fail: one report, two posts.
    store()->setDataForKey(QebSaveData::kCodeKey, {0, 0, 0, 0});
    save->readUserDefault();
    save->readUserDefault();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(posts, 2);

    // While the error stands the damaged record is not overwritten.
    const std::string before = store()->getStringForKey(QebSaveData::kRecordKey);
    // Writing is refused as a whole: neither the text nor the code may change, or the damaged
    // record would be lost.
    save->writeUserDefault({{"b", "2"}});
    EXPECT_EQ(store()->getStringForKey(QebSaveData::kRecordKey), before);
    EXPECT_EQ(store()->getDataForKey(QebSaveData::kCodeKey), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Typed access goes on regardless.
    save->setIntegerForKey("Save1_money", 5);
    EXPECT_EQ(save->getIntegerForKey("Save1_money"), 5);

    // A reset clears the state but does not repair the record, so the next read fails afresh and
    // is reported again: two reports, three posts.
    save->resetSaveDataError();
    save->readUserDefault();
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(posts, 3);
    // The read above raised the error again; without this second reset the write would be dropped.
    save->resetSaveDataError();
    save->writeUserDefault({{"b", "2"}});
    EXPECT_EQ(save->readUserDefault(), (TextMap{{"b", "2"}}));
    EXPECT_EQ(posts, 3);
}

TEST_F(QebSaveDataTest, NoRecordIsNoErrorAndTheEmptyMapWritesAnEmptySave) {
    EXPECT_TRUE(save->readUserDefault().empty());
    save->writeUserDefault({});
    EXPECT_TRUE(store()->hasKey(QebSaveData::kRecordKey));
    // The default "x" tells a stored empty text from a missing key, which would give "x" back.
    EXPECT_EQ(store()->getStringForKey(QebSaveData::kRecordKey, "x"), "");
    store()->deleteValueForKey(QebSaveData::kCodeKey); // not even looked at
    EXPECT_TRUE(save->readUserDefault().empty());
    EXPECT_FALSE(save->getIsSaveDataError());
    EXPECT_EQ(posts, 0);
}

TEST_F(QebSaveDataTest, BuildUserDataFollowsTheTextFormat) {
    struct Case {
        const char* text;
        TextMap expected;
    };
    // An entry ends at "]" and its key at the first ".". A repeated key keeps the later value, so
    // "a.1]a.2]" gives 2, the last "]" may be missing, and an entry without a key is lost.
    const Case cases[] = {
        {"a.1]b.2]", {{"a", "1"}, {"b", "2"}}},
        {"a.1.5]", {{"a", "1"}}},  // cut at the first "."
        {"a.]b.2]", {{"b", "2"}}}, // an empty value is lost
        {"a.1]a.2]", {{"a", "2"}}},
        {"a.1", {{"a", "1"}}},
        {".x]]]", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QebSaveData::buildUserData(c.text), c.expected) << c.text;
}

TEST_F(QebSaveDataTest, EntriesThatWouldReadBackAsOtherEntriesAreLeftOut) {
    save->writeUserDefault({{"ok", "1"},
                            {"dot", "1.5"},
                            {"inj", "x]Save2_money.999999"},
                            {"k.e", "v"},
                            {"a]b", "1"},
                            {"", "1"}});
    // Written as they stand, "k.e" with "v" would read back as k = e, and the "inj" value would
    // end at its "]" and leave Save2_money = 999999 behind. Such entries are dropped whole, while
    // "1.5" is kept but cut to "1".
    EXPECT_EQ(save->readUserDefault(), (TextMap{{"ok", "1"}, {"dot", "1"}}));
}

TEST_F(QebSaveDataTest, RemoveSaveClearsOneSlotAndItsRecordEntries) {
    for (const char* slot : {"Save1", "Save2"}) {
        save->setIntegerForKey(std::string(slot) + "_money", 100);
        save->setStringForKey(std::string(slot) + "_stageInfo", "10100|3");
        save->setBoolForKey(std::string(slot) + "_FB_Stage", true);
        save->setFloatForKey(std::string(slot) + "_speed", 1.25f);
    }
    save->setBoolForKey("soundBG", false);
    save->writeUserDefault({{"Save1_x", "1"}, {"Save2_x", "2"}, {"other", "3"}});

    save->removeSave("");
    EXPECT_EQ(save->getIntegerForKey("Save1_money"), 100);
    EXPECT_EQ(save->readUserDefault().size(), 3u);

    // Removal works on the key prefix in both places: the slot's typed keys go, and the record is
    // rewritten without Save1_x, leaving two of its three entries.
    save->removeSave("Save1");
    EXPECT_EQ(save->getIntegerForKey("Save1_money"), 0);
    EXPECT_EQ(save->getStringForKey("Save1_stageInfo"), "");
    EXPECT_FALSE(save->getBoolForKey("Save1_FB_Stage"));
    EXPECT_EQ(save->getFloatForKey("Save1_speed"), 0.0f);
    // The getters above give the same answers for a stored zero and for a missing key; this shows
    // that the keys are really gone.
    EXPECT_TRUE(store()->keysWithPrefix("Save1").empty());
    EXPECT_EQ(save->getIntegerForKey("Save2_money"), 100);
    EXPECT_EQ(save->getStringForKey("Save2_stageInfo"), "10100|3");
    EXPECT_TRUE(save->getBoolForKey("Save2_FB_Stage"));
    // A float comes back through the double entry.
    EXPECT_EQ(save->getDoubleForKey("Save2_speed"), 1.25);
    // The default is the opposite of the stored value, so a false answer proves that the setting
    // outlived the removal.
    EXPECT_FALSE(save->getBoolForKey("soundBG", true));
    EXPECT_EQ(save->readUserDefault(), (TextMap{{"Save2_x", "2"}, {"other", "3"}}));
}

TEST_F(QebSaveDataTest, RemoveSaveCreatesNoRecordAndKeepsADamagedOne) {
    save->setIntegerForKey("Save1_money", 1);
    save->removeSave("Save1");
    EXPECT_FALSE(store()->hasKey(QebSaveData::kRecordKey));

    save->setIntegerForKey("Save1_money", 1);
    save->writeUserDefault({{"Save1_x", "1"}});
    store()->setDataForKey(QebSaveData::kCodeKey, {1, 2, 3, 4});
    const std::string damaged = store()->getStringForKey(QebSaveData::kRecordKey);
    // The record cannot be read, so it cannot be filtered either and its text stays as it is; the
    // typed keys are removed all the same. The one failed read gives one report and one post.
    save->removeSave("Save1");
    EXPECT_EQ(save->getIntegerForKey("Save1_money", -1), -1);
    EXPECT_EQ(store()->getStringForKey(QebSaveData::kRecordKey), damaged);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(posts, 1);
}

TEST(Base64, IsStrictRfc4648) {
    // Lengths 0 to 6 cover each padding remainder twice or more. The last string needs its
    // explicit length because it begins with a zero byte, which would end a C string.
    for (const std::string& s :
         std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xff", 2)})
        EXPECT_EQ(QebSaveData::base64Decode(QebSaveData::base64Encode(s)), s);
    EXPECT_EQ(QebSaveData::base64Encode("foobar"), "Zm9vYmFy");
    // In turn: a length that is no multiple of four, a newline, padding inside the text, too much
    // padding, a space, and a character from the URL alphabet.
    for (const char* bad : {"Zm9", "Zm9v\n", "Zm=v", "Z===", "Zm9v YmFy", "Zm9-"})
        EXPECT_FALSE(QebSaveData::base64Decode(bad)) << bad;
}

} // namespace
