/*
 * Recovers key, type and value rows straight from the bytes of a SQLite file and its -wal, without
 * asking SQLite to open them. The Scanner's constructor settles the page size, then gathers
 * committed WAL pages and the freelist; run() then walks the pages in number order. Each index
 * b-tree page is cut into cells, a cell's payload is joined with its overflow pages, and the
 * result is decoded as a three-column record. Whatever does not decode is skipped, so damage in
 * one place does not stop the rest.
 */
#include "engine/storage/StorePageScan.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace engine {
namespace {

// Big-endian. A read past the end gives 0, which the loops following page chains take as the end
// of the chain.
uint32_t be32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint32_t be16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return (uint32_t(uint8_t(b[at])) << 8) | uint32_t(uint8_t(b[at + 1]));
}

// A SQLite varint at at, within end; nothing when it runs past.
std::optional<uint64_t> varint(const std::string& b, size_t& at, size_t end) {
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end || at >= b.size()) return std::nullopt;
        const uint8_t c = uint8_t(b[at++]);
        // The ninth byte gives all eight bits, the earlier ones seven each: 0x81 0x00 is 1, then 1
        // * 128 + 0 = 128.
        if (i == 8) return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) return v;
    }
    return v;
}

std::string readFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string out;
    char buf[65536];
    // The last, short chunk sets the stream's fail state but still has a count, so it is appended
    // before the next read gives 0. Whole chunks can overshoot maxBytes, hence the trim after the
    // loop.
    while (out.size() < maxBytes && in.read(buf, sizeof buf).gcount() > 0)
        out.append(buf, static_cast<size_t>(in.gcount()));
    if (out.size() > maxBytes) out.resize(maxBytes);
    return out;
}

class Scanner {
public:
    Scanner(std::string file, std::string wal) : _file(std::move(file)) {
        _pageSize = be16(_file, 16);
        // 65536 does not fit the two-byte field and is stored as 1.
        if (_pageSize == 1) _pageSize = 65536;
        if (_pageSize < 512 || _pageSize > 65536 || (_pageSize & (_pageSize - 1))) {
            // A damaged header: take the -wal's page size, else the common one.
            const uint32_t walSize = be32(wal, 8);
            _pageSize = walSize >= 512 && walSize <= 65536 && !(walSize & (walSize - 1)) ? walSize : 4096;
        }
        const uint32_t reserved = _file.size() > 20 ? uint8_t(_file[20]) : 0;
        // A reserved count that would leave 480 bytes or fewer is ignored, which keeps the
        // subtractions from _usable further down from wrapping.
        _usable = _pageSize > reserved + 480 ? _pageSize - reserved : _pageSize;
        // The WAL goes first: pageData() prefers its pages, so the freelist is read in its latest
        // committed state.
        readWal(wal);
        readFreelist();
    }

    std::vector<StorePageScan::Entry> run() {
        std::vector<StorePageScan::Entry> out;
        std::set<std::string> seen;
        const uint32_t pages = static_cast<uint32_t>(_file.size() / _pageSize);
        uint32_t last = pages;
        for (const auto& [number, data] : _walPages)
            last = std::max(last, number);
        for (uint32_t number = 1; number <= last; ++number) {
            // A freed page can still hold old rows, and reading it would bring deleted entries
            // back.
            if (_free.count(number)) continue;
            const std::string page = pageData(number);
            if (page.size() != _pageSize) continue;
            // Page 1 begins with the 100-byte database header, its b-tree header coming after
            // that.
            scanPage(page, number == 1 ? 100 : 0, out, seen);
        }
        return out;
    }

private:
    // The WAL's copy wins over the file's. A page outside the file comes back empty, so callers
    // compare the size before using it.
    std::string pageData(uint32_t number) const {
        auto it = _walPages.find(number);
        if (it != _walPages.end()) return it->second;
        const size_t at = size_t(number - 1) * _pageSize;
        if (at + _pageSize > _file.size()) return {};
        return _file.substr(at, _pageSize);
    }

    void readWal(const std::string& wal) {
        if (wal.size() < 32 || be32(wal, 8) != _pageSize) return;
        const uint32_t salt1 = be32(wal, 16), salt2 = be32(wal, 20);
        // Frames wait here until a commit frame; those of an unfinished transaction at the end are
        // dropped.
        std::map<uint32_t, std::string> pending;
        for (size_t at = 32; at + 24 + _pageSize <= wal.size(); at += 24 + _pageSize) {
            // Other salts mark frames left over from before the log was last restarted.
            if (be32(wal, at + 8) != salt1 || be32(wal, at + 12) != salt2) break;
            const uint32_t number = be32(wal, at);
            if (number == 0) break;
            pending[number] = wal.substr(at + 24, _pageSize);
            if (be32(wal, at + 4) != 0) { // a commit frame: what came before it is committed
                for (auto& [n, d] : pending)
                    _walPages[n] = std::move(d);
                pending.clear();
            }
        }
    }

    void readFreelist() {
        uint32_t trunk = be32(pageData(1), 32);
        // A trunk already in _free means the chain loops, and ends the walk.
        for (int guard = 0; trunk != 0 && guard < 100000 && !_free.count(trunk); ++guard) {
            _free.insert(trunk);
            const std::string page = pageData(trunk);
            if (page.size() != _pageSize) break;
            // The count is capped to what a page holds, 1022 for 4096 usable bytes, in case it is
            // damaged.
            const uint32_t leaves = std::min<uint32_t>(be32(page, 4), (_usable - 8) / 4);
            for (uint32_t i = 0; i < leaves; ++i)
                _free.insert(be32(page, 8 + 4 * i));
            trunk = be32(page, 0);
        }
    }

    // The whole payload of a cell whose local part starts at at; nothing when it does not fit.
    std::optional<std::string> payload(const std::string& page, size_t at, uint64_t size) const {
        // SQLite's split between page and overflow. With 4096 usable bytes maxLocal is 1002 and
        // minLocal 489: a payload of 5000 gives k = 489 + 4511 % 4092 = 908, kept here, with 4092
        // filling one overflow page; one of 2000 gives k = 2000, too big, so 489 stay.
        const uint64_t maxLocal = (uint64_t(_usable) - 12) * 64 / 255 - 23;
        const uint64_t minLocal = (uint64_t(_usable) - 12) * 32 / 255 - 23;
        if (size > (64u << 20)) return std::nullopt;
        uint64_t local = size;
        if (size > maxLocal) {
            const uint64_t k = minLocal + (size - minLocal) % (_usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (at + local > page.size()) return std::nullopt;
        std::string out = page.substr(at, local);
        if (local == size) return out;
        uint32_t next = be32(page, at + local);
        for (int guard = 0; out.size() < size && guard < 100000; ++guard) {
            if (next == 0) return std::nullopt;
            const std::string over = pageData(next);
            if (over.size() != _pageSize) return std::nullopt;
            // An overflow page starts with the next page's number, leaving _usable - 4 bytes for
            // content.
            const size_t take = std::min<uint64_t>(size - out.size(), _usable - 4);
            out.append(over, 4, take);
            next = be32(over, 0);
        }
        if (out.size() != size) return std::nullopt;
        return out;
    }

    // A record of the entries table: key text, type integer, value.
    static std::optional<StorePageScan::Entry> record(const std::string& r) {
        size_t at = 0;
        auto headerSize = varint(r, at, r.size());
        // The smallest header is four bytes: its own size and three one-byte types.
        if (!headerSize || *headerSize > r.size() || *headerSize < 4) return std::nullopt;
        std::vector<uint64_t> types;
        while (at < *headerSize) {
            auto t = varint(r, at, *headerSize);
            if (!t) return std::nullopt;
            types.push_back(*t);
        }
        // Records of other indexes with a different column count drop out here.
        if (types.size() != 3) return std::nullopt;
        size_t body = *headerSize;
        StorePageScan::Entry e;
        for (size_t c = 0; c < 3; ++c) {
            const uint64_t t = types[c];
            static const int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
            long long integer = 0;
            double real = 0;
            std::string bytes;
            int storage = SQLITE_NULL;
            if (t >= 1 && t <= 6) {
                const int n = kIntBytes[t];
                if (body + n > r.size()) return std::nullopt;
                // Starting from all ones extends the sign: the single byte 0xFE becomes -2.
                uint64_t v = (uint8_t(r[body]) & 0x80) ? ~uint64_t(0) : 0;
                for (int i = 0; i < n; ++i)
                    v = (v << 8) | uint8_t(r[body + i]);
                std::memcpy(&integer, &v, sizeof integer);
                body += n;
                storage = SQLITE_INTEGER;
            } else if (t == 7) {
                if (body + 8 > r.size()) return std::nullopt;
                uint64_t v = 0;
                for (int i = 0; i < 8; ++i)
                    v = (v << 8) | uint8_t(r[body + i]);
                std::memcpy(&real, &v, sizeof real);
                body += 8;
                storage = SQLITE_FLOAT;
            } else if (t == 8 || t == 9) {
                // Types 8 and 9 are the constants 0 and 1 and take no bytes from the body.
                integer = t == 9;
                storage = SQLITE_INTEGER;
            } else if (t >= 12) {
                // Even types are blobs, odd ones text: 17 is text of (17 - 12) / 2 = 2 bytes.
                const uint64_t n = (t - 12) / 2;
                if (body + n > r.size()) return std::nullopt;
                bytes = r.substr(body, n);
                body += n;
                storage = t % 2 ? SQLITE_TEXT : SQLITE_BLOB;
            } else if (t != 0) {
                return std::nullopt;
            }
            if (c == 0) {
                if (storage != SQLITE_TEXT) return std::nullopt;
                e.key = std::move(bytes);
            } else if (c == 1) {
                if (storage != SQLITE_INTEGER || integer < 0 || integer > 4) return std::nullopt;
                e.type = static_cast<int>(integer);
            } else {
                e.storage = storage;
                e.integer = integer;
                e.real = real;
                e.bytes = std::move(bytes);
            }
        }
        return e;
    }

    void scanPage(const std::string& page, size_t header, std::vector<StorePageScan::Entry>& out,
                  std::set<std::string>& seen) const {
        const uint8_t kind = uint8_t(page[header]);
        if (kind != 0x0A && kind != 0x02) return; // index b-tree pages: the rows of a WITHOUT ROWID table
        // Interior pages have four more header bytes, for the rightmost child. Their cells hold
        // rows too, so both kinds are read.
        const size_t pointers = header + (kind == 0x02 ? 12 : 8);
        const uint32_t cells = be16(page, header + 3);
        if (pointers + 2 * size_t(cells) > _usable) return;
        for (uint32_t i = 0; i < cells; ++i) {
            size_t at = be16(page, pointers + 2 * i);
            // A cell cannot start inside the header or pointer array; such an offset is damage,
            // and only that cell is lost.
            if (at < pointers + 2 * cells || at >= _usable) continue;
            if (kind == 0x02) at += 4; // the left child's page number
            auto size = varint(page, at, _usable);
            if (!size) continue;
            auto bytes = payload(page, at, *size);
            if (!bytes) continue;
            auto e = record(*bytes);
            // The first record found for a key is kept, so the copy on the lowest-numbered page
            // wins.
            if (!e || !seen.insert(e->key).second) continue;
            out.push_back(std::move(*e));
        }
    }

    std::string _file;
    uint32_t _pageSize = 4096;
    uint32_t _usable = 4096;
    std::map<uint32_t, std::string> _walPages;
    std::set<uint32_t> _free;
};

} // namespace

std::vector<StorePageScan::Entry> StorePageScan::scan(const std::string& path, size_t maxBytes) {
    std::string file = readFile(path, maxBytes);
    // 512 is the smallest SQLite page; a file that cannot be opened reads as empty and ends here
    // too.
    if (file.size() < 512) return {};
    // A missing -wal also reads as empty, and readWal() then adds nothing.
    return Scanner(std::move(file), readFile(path + "-wal", maxBytes)).run();
}

} // namespace engine
