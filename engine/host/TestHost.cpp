/*
 * Stands in for the desktop host in tests, checking each method lookup and call against
 * DesktopHost's method table without running any real service. A call is first written down by
 * record, then judged by knows and argsFit, and is stored whether or not it was delivered. The
 * canned answers come from the version, activity and missing-method settings, so a test sets these
 * before the code it drives makes its calls.
 */
#include "engine/host/TestHost.h"

#include "engine/host/DesktopHost.h"

namespace engine {

void TestHost::setMissing(const std::string& name, bool missing) {
    if (missing) {
        _missing.insert(name);
    } else {
        _missing.erase(name);
    }
}

std::vector<TestHost::Call> TestHost::deliveredCalls(const std::string& name) const {
    std::vector<Call> out;
    for (const auto& c : _calls) {
        if (c.delivered && c.name == name) out.push_back(c);
    }
    return out;
}

// Forgets the history only: the version text, the missing names and the empty-activity setting
// stay as they were.
void TestHost::clear() {
    _calls.clear();
    _lookups.clear();
}

// A name marked missing fails before the table is searched, whatever its kind or signature. The
// class path is not part of the match.
bool TestHost::knows(MethodKind kind, const std::string& name, const std::string& signature) const {
    if (_missing.count(name)) return false;
    for (const auto& m : DesktopHost::methods()) {
        if (m.kind == kind && name == m.name && signature == m.signature) return true;
    }
    return false;
}

TestHost::Call TestHost::record(MethodKind kind, const std::string& classPath, const std::string& name,
                                const std::string& signature, const std::vector<Arg>& args) const {
    Call call{kind, classPath, name, signature, {}, false};
    for (const auto& a : args) {
        if (const int* i = std::get_if<int>(&a)) {
            call.args.emplace_back(*i);
        } else {
            // The text is taken now, so the record doesn't depend on the host string later; a
            // string with no text left gets the placeholder.
            call.args.emplace_back(stringText(std::get<String>(a)).value_or("<released string>"));
        }
    }
    return call;
}

bool TestHost::hasMethod(MethodKind kind, const std::string& classPath, const std::string& name,
                         const std::string& signature) {
    // Noted before the answer is known, so failed lookups are listed too.
    _lookups.push_back(name);
    return knows(kind, name, signature);
}

std::optional<HostBridge::Value> TestHost::callStaticMethod(const std::string& classPath,
                                                            const std::string& name,
                                                            const std::string& signature,
                                                            const std::vector<Arg>& args) {
    Call call = record(MethodKind::Static, classPath, name, signature, args);
    call.delivered = knows(MethodKind::Static, name, signature) && argsFit(signature, args);
    _calls.push_back(call);
    // An empty optional means no method was reached, unlike the empty Value that other delivered
    // calls return below.
    if (!call.delivered) return std::nullopt;
    if (name == "GetActivityObj") return Value{_activityEmpty ? Object{} : kActivity};
    if (name == "GetVerStr") return Value{_version};
    return Value{};
}

bool TestHost::callMethod(Object object, const std::string& classPath, const std::string& name,
                          const std::string& signature, const std::vector<Arg>& args) {
    Call call = record(MethodKind::Instance, classPath, name, signature, args);
    // Only the object GetActivityObj hands out is accepted, so a call on the empty object is
    // recorded as undelivered.
    call.delivered =
        object == kActivity && knows(MethodKind::Instance, name, signature) && argsFit(signature, args);
    _calls.push_back(call);
    return call.delivered;
}

} // namespace engine
