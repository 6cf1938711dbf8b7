/*
 * Keeps the process-wide bridge and the work that does not depend on the host behind it: the table
 * of string handles and the matching of arguments to a signature. The bridge is made on first
 * request when none is installed. argsFit reads signatures through parameterKinds, so one that
 * cannot be read fits no arguments.
 */
#include "engine/host/HostBridge.h"

#include "engine/host/DesktopHost.h"

namespace engine {
namespace {
std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}
} // namespace

HostBridge* HostBridge::current() {
    auto& bridge = installed();
    if (!bridge) bridge = std::make_unique<DesktopHost>();
    return bridge.get();
}

// The caller owns the returned bridge: once it is destroyed, pointers taken from current() before
// the swap dangle.
std::unique_ptr<HostBridge> HostBridge::setCurrent(std::unique_ptr<HostBridge> bridge) {
    auto old = std::move(installed());
    installed() = std::move(bridge);
    return old;
}

bool HostBridge::hasCurrent() {
    return installed() != nullptr;
}

HostBridge::String HostBridge::newString(const std::string& text) {
    // Ids count up from 1 and are not reused, so 0 stays the empty handle and a released id finds
    // nothing.
    String s{_nextString++};
    _strings.emplace(s.id, text);
    return s;
}

void HostBridge::releaseString(String s) {
    _strings.erase(s.id);
}

std::optional<std::string> HostBridge::stringText(String s) const {
    auto it = _strings.find(s.id);
    if (it == _strings.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> HostBridge::parameterKinds(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    auto close = signature.find(')');
    if (close == std::string::npos) return std::nullopt;
    static const std::string kString = "Ljava/lang/String;";
    std::string kinds;
    // "(ILjava/lang/String;)V" steps i from 1 to 2 to 20 and yields "IS"; "()V" yields an empty
    // text, which differs from nothing.
    for (size_t i = 1; i < close;) {
        if (signature[i] == 'I') {
            kinds += 'I';
            ++i;
        } else if (signature.compare(i, kString.size(), kString) == 0) {
            kinds += 'S';
            i += kString.size();
        } else {
            return std::nullopt;
        }
    }
    return kinds;
}

bool HostBridge::argsFit(const std::string& signature, const std::vector<Arg>& args) {
    auto kinds = parameterKinds(signature);
    if (!kinds || kinds->size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        bool isInt = std::holds_alternative<int>(args[i]);
        if ((*kinds)[i] == 'I' ? !isInt : isInt) return false;
    }
    return true;
}

} // namespace engine
