// Arbitrary bytes as a stored save record ("save" text and "code" bytes) and as a serialised map.
// Nothing may crash, and whatever buildUserData makes of a text must survive a write and a read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/GameSettings.h"
#include "game/foundation/QebSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    ++data;
    --size;
    size_t codeLength = control & 0x07;
    if (codeLength > size) codeLength = size;
    std::vector<uint8_t> code(data, data + codeLength);
    std::string save(reinterpret_cast<const char*>(data + codeLength), size - codeLength);

    // As found in the store, with the code as given or sealed correctly (to reach the decoding).
    (void)QebSaveData::decodeRecord(save, code);
    if (control & 0x80) {
        std::string base64 = save;
        if (base64.size() > GameSettings::kSaveCopyTo) base64.erase(GameSettings::kSaveCopyTo, 1);
        (void)QebSaveData::decodeRecord(save, QebSaveData::codeFor(base64));
    }

    // As a serialised map: what it parses to must come back whole through the record.
    auto map = QebSaveData::buildUserData(save);
    auto record = QebSaveData::encodeRecord(map);
    auto back = QebSaveData::decodeRecord(record.save, record.code);
    if (!back || *back != map) __builtin_trap();
    return 0;
}
