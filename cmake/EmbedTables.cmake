# Writes one C++ file holding every table under DATA_DIR as constant bytes, reachable through
# game::data::embeddedTable("name") (the file name without ".json"). The texts go in as byte
# arrays, so no compiler ever has to agree with us about the source encoding of the Chinese texts.
file(GLOB _tables ${DATA_DIR}/*.json)
list(SORT _tables)
set(_body "// Generated from game/data at build time. Do not edit.\n#include \"game/data/EmbeddedTables.h\"\n\n#include <map>\n#include <string>\n\nnamespace game::data {\nnamespace {\n")
set(_entries "")
set(_i 0)
foreach(_t IN LISTS _tables)
    get_filename_component(_name ${_t} NAME_WE)
    file(READ ${_t} _hex HEX)
    string(LENGTH "${_hex}" _hexlen)
    math(EXPR _len "${_hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
    # Break the line every so often to keep the generated file readable by tools.
    string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){24})" "\\1\n" _bytes "${_bytes}")
    string(APPEND _body "const char kTable${_i}[] = {\n${_bytes}'\\0'};\n")
    string(APPEND _entries "        {\"${_name}\", std::string_view(kTable${_i}, ${_len})},\n")
    math(EXPR _i "${_i} + 1")
endforeach()
string(APPEND _body "} // namespace\n\nconst std::map<std::string, std::string_view>& allEmbeddedTables() {\n    static const std::map<std::string, std::string_view> tables = {\n${_entries}    };\n    return tables;\n}\n\nstd::string_view embeddedTable(const std::string& name) {\n    const auto& tables = allEmbeddedTables();\n    auto it = tables.find(name);\n    return it == tables.end() ? std::string_view() : it->second;\n}\n\n} // namespace game::data\n")
file(WRITE ${OUT}.tmp "${_body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
