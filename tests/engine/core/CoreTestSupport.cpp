/*
 * Builds PNG images byte by byte and writes test data to disk, so a test can make its own image
 * files. makePng appends to one string the signature, the header, a single image data chunk and
 * the end chunk, with chunk() framing each of the three chunks by length and checksum. Numbers go
 * out big-endian through be32, except the stored block's length, which deflate wants
 * little-endian.
 */
#include "CoreTestSupport.h"

#include <filesystem>
#include <fstream>

namespace coretest {
namespace {
uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : data) {
        crc ^= ch;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void be32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length.
    std::string body = std::string(type, 4) + data;
    out += body;
    be32(out, crc32(body));
}
} // namespace

std::string makePng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    be32(ihdr, width);
    be32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, deflate, no filter set, no interlace
    chunk(png, "IHDR", ihdr);

    // Raw scanlines (filter byte 0 + opaque red pixels), in one stored deflate block.
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (uint32_t x = 0; x < width; ++x)
            raw += std::string("\xff\x00\x00\xff", 4);
    }
    std::string z("\x78\x01", 2);
    z.push_back('\x01');
    // The length field has 16 bits, so height * (4 * width + 1) must not exceed 65535; 127 x 127
    // gives 64643.
    auto len = static_cast<uint16_t>(raw.size());
    z.push_back(static_cast<char>(len & 0xff));
    z.push_back(static_cast<char>(len >> 8));
    z.push_back(static_cast<char>(~len & 0xff));
    z.push_back(static_cast<char>((~len >> 8) & 0xff));
    z += raw;
    // Adler-32 over the uncompressed bytes, which ends the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521u;
        b = (b + a) % 65521u;
    }
    be32(z, (b << 16) | a);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

std::string writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

} // namespace coretest
