#pragma once
// The program's fixed values in one place: what the save record is scrambled and sealed with,
// the version text the desktop host reports, file names and limits. Changing a value of the save
// record makes every existing save record unreadable (it reads as damaged), so those stay fixed.

#include <array>
#include <cstddef>
#include <cstdint>

struct GameSettings {
    // --- The whole-store save record ("save" / "code") ---
    // The character at kSaveCopyFrom of the Base64 text is copied and the copy inserted at
    // kSaveCopyTo. A Base64 text shorter than kSaveCopyTo is stored without the copy; the reader
    // tells the two apart by length (a stored text longer than kSaveCopyTo carries the copy).
    static constexpr size_t kSaveCopyFrom = 6;
    static constexpr size_t kSaveCopyTo = 17;
    static_assert(kSaveCopyTo > kSaveCopyFrom, "the copy goes after the character it copies");
    // Mixed into the SHA-1 of the Base64 text; the first 4 bytes of the digest are the "code".
    static constexpr std::array<uint8_t, 4> kSaveCodeSalt = {0x5a, 0x17, 0xc3, 0x9e};
    // A stored record longer than this is not decoded (it reads as damaged).
    static constexpr size_t kMaxSaveRecordChars = 4u * 1024u * 1024u;

    // --- The host ---
    // The host activity class every host call goes to.
    static constexpr const char* kHostActivityClass = "com/pandahero/game/PandaHeroActivity";
    // The version text the desktop host reports ("0" would mean a host without the services).
    static constexpr const char* kVersionText = "1.0.0";

    // --- Files, in the user's data directory ---
    static constexpr const char* kStoreFileName = "panda-hero.db";
    static constexpr const char* kAnalyticsFileName = "analytics.log";

    // --- Save slots ---
    static constexpr int kSaveSlotCount = 2;
};
