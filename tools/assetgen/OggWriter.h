#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Encodes mono samples (-1..1) as an Ogg Vorbis file in memory. The stream serial number is
// fixed by the caller, so the same samples always give the same bytes.
class OggWriter {
public:
    static std::string encode(const std::vector<float>& samples, int rate, float quality, int serial);
};

} // namespace assetgen
