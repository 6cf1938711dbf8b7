#pragma once
// A host for tests: answers the same methods as the desktop host, records every call with its
// arguments (host strings are recorded as their text), and can pretend a method is missing.

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

class TestHost : public HostBridge {
public:
    struct Call {
        MethodKind kind;
        std::string classPath;
        std::string name;
        std::string signature;
        std::vector<std::variant<int, std::string>> args;
        // False when the call reached no method (missing, wrong object or arguments).
        bool delivered;
    };
    static constexpr Object kActivity{7};

    // What "GetVerStr" gives (default "1.0.0"); "0" is a host without the game's services.
    void setVersionText(std::string text) { _version = std::move(text); }
    // A missing method fails every lookup and call.
    void setMissing(const std::string& name, bool missing = true);
    // "GetActivityObj" answers with an empty object.
    void setActivityEmpty(bool empty) { _activityEmpty = empty; }

    [[nodiscard]] const std::vector<Call>& calls() const { return _calls; }
    // The delivered calls of one method, in order.
    [[nodiscard]] std::vector<Call> deliveredCalls(const std::string& name) const;
    // The method names looked up with hasMethod, in order.
    [[nodiscard]] const std::vector<std::string>& lookups() const { return _lookups; }
    void clear();

    bool hasMethod(MethodKind kind, const std::string& classPath, const std::string& name,
                   const std::string& signature) override;
    std::optional<Value> callStaticMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature,
                                          const std::vector<Arg>& args = {}) override;
    bool callMethod(Object object, const std::string& classPath, const std::string& name,
                    const std::string& signature, const std::vector<Arg>& args = {}) override;

private:
    bool knows(MethodKind kind, const std::string& name, const std::string& signature) const;
    Call record(MethodKind kind, const std::string& classPath, const std::string& name,
                const std::string& signature, const std::vector<Arg>& args) const;

    std::string _version = "1.0.0";
    std::set<std::string> _missing;
    bool _activityEmpty = false;
    std::vector<Call> _calls;
    std::vector<std::string> _lookups;
};

} // namespace engine
