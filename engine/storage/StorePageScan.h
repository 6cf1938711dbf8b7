#pragma once
// Reads the entries of a damaged store file straight from its pages, for what SQLite itself can no
// longer reach (a leaf below a damaged interior page). Every page of the file that is a well-formed
// b-tree page of the entries table (with the newest committed copy of a page from the -wal, when
// there is one) gives up the rows it holds; pages on the freelist are left out, so rows deleted
// before the damage stay deleted. Nothing is written; malformed pages and cells are skipped.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class StorePageScan {
public:
    // One row of the entries table (key, type, value).
    struct Entry {
        std::string key;
        int type = 0;    // UserDefault::Type
        int storage = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        long long integer = 0;
        double real = 0;
        std::string bytes; // text or blob
    };

    // The rows found in the file at path (and path + "-wal"); a later page's copy of a key is
    // ignored. At most maxBytes of the file are read.
    [[nodiscard]] static std::vector<Entry> scan(const std::string& path, size_t maxBytes = 256u << 20);
};

} // namespace engine
