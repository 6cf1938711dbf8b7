#pragma once
// The host on the desktop: answers the game's host calls itself.
//   static   "GetActivityObj"  "()Ljava/lang/Object;"  the one activity object
//   static   "GetVerStr"       "()Ljava/lang/String;"  the program's version text
//   instance "SendMessageToJava"                "(ILjava/lang/String;)V"  one JSON line
//            {"time":<seconds>,"code":<code>,"text":"<text>"} appended to <data dir>/analytics.log
//   instance "SendMessageToJavaByLog"           "(I)V"  a log line
//   instance "SendMessageToJavaByExitGame"      "()V"   the exit handler (the app ends the loop)
//   instance "SendMessageToJavaByViewMoreGames" "()V"   a log line and the more-games handler
// Texts from the game are only written as data; nothing here runs a command.

#include <functional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

class DesktopHost : public HostBridge {
public:
    struct Options {
        // The host class the methods live on; empty answers on any class path.
        std::string activityClass;
        // What "GetVerStr" gives.
        std::string versionText;
        // The analytics file, in the data directory.
        std::string analyticsFileName = "analytics.log";
        // The file is kept below this size: when a line would pass it, the file becomes
        // "<name>.1" (replacing the one before) and a new one starts.
        size_t maxAnalyticsBytes = 1u << 20;
    };
    struct MethodInfo {
        MethodKind kind;
        const char* name;
        const char* signature;
    };
    // The methods this host answers.
    static const std::vector<MethodInfo>& methods();
    static constexpr Object kActivity{1};

    DesktopHost();
    explicit DesktopHost(Options options);

    // Called for "SendMessageToJavaByExitGame"; without one the request is only logged.
    void setExitHandler(std::function<void()> handler) { _onExit = std::move(handler); }
    // Called after the log line for "SendMessageToJavaByViewMoreGames".
    void setViewMoreGamesHandler(std::function<void()> handler) { _onViewMoreGames = std::move(handler); }
    [[nodiscard]] std::string analyticsPath() const;
    [[nodiscard]] const Options& options() const { return _options; }

    bool hasMethod(MethodKind kind, const std::string& classPath, const std::string& name,
                   const std::string& signature) override;
    std::optional<Value> callStaticMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature,
                                          const std::vector<Arg>& args = {}) override;
    bool callMethod(Object object, const std::string& classPath, const std::string& name,
                    const std::string& signature, const std::vector<Arg>& args = {}) override;

    // Replaces every byte sequence that is not UTF-8 with U+FFFD.
    [[nodiscard]] static std::string toValidUtf8(const std::string& text);
    // The analytics line (without its newline).
    [[nodiscard]] static std::string analyticsLine(long long time, int code, const std::string& text);

private:
    bool appendAnalytics(int code, const std::string& text);

    Options _options;
    std::function<void()> _onExit;
    std::function<void()> _onViewMoreGames;
};

} // namespace engine
