/*
 * Answers host calls inside the process, from a fixed table of names and signatures. hasMethod()
 * is the gate for both call forms; after it the arguments are checked against the signature, and a
 * chain of name tests picks the action. Analytics events pass through toValidUtf8() and
 * analyticsLine() into appendAnalytics(), which opens and closes the file for each event. Exit and
 * more-games requests go to handlers kept in the object. A method added to the table also needs a
 * branch in the matching call function.
 */
#include "engine/host/DesktopHost.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

const std::vector<DesktopHost::MethodInfo>& DesktopHost::methods() {
    static const std::vector<MethodInfo> table = {
        {MethodKind::Static, "GetActivityObj", "()Ljava/lang/Object;"},
        {MethodKind::Static, "GetVerStr", "()Ljava/lang/String;"},
        {MethodKind::Instance, "SendMessageToJava", "(ILjava/lang/String;)V"},
        {MethodKind::Instance, "SendMessageToJavaByLog", "(I)V"},
        {MethodKind::Instance, "SendMessageToJavaByExitGame", "()V"},
        {MethodKind::Instance, "SendMessageToJavaByViewMoreGames", "()V"},
    };
    return table;
}

DesktopHost::DesktopHost() : DesktopHost(Options{}) {}

DesktopHost::DesktopHost(Options options) : _options(std::move(options)) {}

std::string DesktopHost::analyticsPath() const {
    return (std::filesystem::path(FileUtils::getInstance()->getDataDirectory()) / _options.analyticsFileName)
        .string();
}

bool DesktopHost::hasMethod(MethodKind kind, const std::string& classPath, const std::string& name,
                            const std::string& signature) {
    if (!_options.activityClass.empty() && classPath != _options.activityClass) return false;
    for (const auto& m : methods()) {
        if (m.kind == kind && name == m.name && signature == m.signature) return true;
    }
    return false;
}

std::optional<HostBridge::Value> DesktopHost::callStaticMethod(const std::string& classPath,
                                                               const std::string& name,
                                                               const std::string& signature,
                                                               const std::vector<Arg>& args) {
    // The kind is part of the lookup, so an instance method asked for here gives nullopt.
    if (!hasMethod(MethodKind::Static, classPath, name, signature) || !argsFit(signature, args)) {
        return std::nullopt;
    }
    if (name == "GetActivityObj") return Value{kActivity};
    if (name == "GetVerStr") return Value{_options.versionText};
    return Value{};
}

bool DesktopHost::callMethod(Object object, const std::string& classPath, const std::string& name,
                             const std::string& signature, const std::vector<Arg>& args) {
    if (!hasMethod(MethodKind::Instance, classPath, name, signature)) return false;
    if (object != kActivity) {
        log("DesktopHost: %s called on an unknown object", name.c_str());
        return false;
    }
    // The std::get calls below depend on this test: they take an int first and, for
    // SendMessageToJava, a String second.
    if (!argsFit(signature, args)) {
        log("DesktopHost: %s called with arguments that do not fit %s", name.c_str(), signature.c_str());
        return false;
    }
    if (name == "SendMessageToJava") {
        // The argument is a handle whose text may be gone by now; the event is then not written.
        auto text = stringText(std::get<String>(args[1]));
        if (!text) {
            log("DesktopHost: SendMessageToJava got a released string");
            return false;
        }
        return appendAnalytics(std::get<int>(args[0]), *text);
    }
    if (name == "SendMessageToJavaByLog") {
        log("DesktopHost: log code %d", std::get<int>(args[0]));
        return true;
    }
    if (name == "SendMessageToJavaByExitGame") {
        if (_onExit) {
            _onExit();
        } else {
            log("DesktopHost: exit requested");
        }
        return true;
    }
    if (name == "SendMessageToJavaByViewMoreGames") {
        log("DesktopHost: more games requested");
        if (_onViewMoreGames) _onViewMoreGames();
        return true;
    }
    // Reached only by an instance method that is in the table but has no branch above.
    return false;
}

std::string DesktopHost::toValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        size_t len = 0;
        uint32_t cp = 0;
        if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1f;
        } else if ((c >> 4) == 0xe) {
            len = 3;
            cp = c & 0x0f;
        } else if ((c >> 3) == 0x1e) {
            len = 4;
            cp = c & 0x07;
        }
        // len is still 0 for a stray continuation byte or a lead byte from F8 up. A sequence cut
        // off by the end of the text is refused as well.
        bool ok = len != 0 && i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d >> 6) != 0x2) {
                ok = false;
            } else {
                cp = (cp << 6) | (d & 0x3f);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) {
            // C0 AF decodes to 0x2F with len 2, which is below 0x80, so it is refused although its
            // bit pattern fits.
            ok = false;
        }
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            out += "\xef\xbf\xbd";
            // One byte on, not len: E2 82 41 gives two U+FFFD and then keeps the A.
            ++i;
        }
    }
    return out;
}

std::string DesktopHost::analyticsLine(long long time, int code, const std::string& text) {
    // The writer does not check the encoding by default, so the text is made valid first. It does
    // escape control characters, so a newline in the text cannot split the record.
    std::string clean = toValidUtf8(text);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Int64(time);
    writer.Key("code");
    writer.Int(code);
    writer.Key("text");
    writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

bool DesktopHost::appendAnalytics(int code, const std::string& text) {
    std::string line = analyticsLine(static_cast<long long>(Clock::now()), code, text) + "\n";
    std::string path = analyticsPath();
    std::error_code ec;
    // For a file that does not exist yet ec is set and size is the largest value of its type, so
    // ec has to be tested first.
    const auto size = std::filesystem::file_size(path, ec);
    // With the limit at 1048576, a file of 1048500 bytes and a line of 100 make 1048600, so the
    // file is moved away first. An empty file stays, even when the line alone is over the limit.
    if (!ec && size > 0 && size + line.size() > _options.maxAnalyticsBytes) {
        std::filesystem::rename(path, path + ".1", ec);
        // A failed rename only warns; the event is still appended to the file in place.
        if (ec) logWarning("DesktopHost: cannot rotate %s: %s", path.c_str(), ec.message().c_str());
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        logWarning("DesktopHost: cannot open %s; event %d dropped", path.c_str(), code);
        return false;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may only be written out there.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) logWarning("DesktopHost: writing %s failed; event %d may be incomplete", path.c_str(), code);
    return ok;
}

} // namespace engine
