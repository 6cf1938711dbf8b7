#pragma once
// The bridge to the host application the game runs in. The host's methods are reached the way
// the phone host exposes them: static and instance methods named by class path ("a/b/Activity"),
// method name and type signature ("(ILjava/lang/String;)V"). Host objects and host strings are
// opaque handles; a string made with newString belongs to the caller until releaseString.
//
// The current bridge is a DesktopHost unless a test or the app installs another one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class HostBridge {
public:
    // A host object; id 0 is no object.
    struct Object {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        bool operator==(const Object&) const = default;
    };
    // A host string made by newString.
    struct String {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        bool operator==(const String&) const = default;
    };
    using Arg = std::variant<int, String>;
    // What a static method gives back: nothing (void), a text, or an object (possibly empty).
    using Value = std::variant<std::monostate, std::string, Object>;
    enum class MethodKind { Static, Instance };

    virtual ~HostBridge() = default;

    // The bridge the game calls through. Never null.
    static HostBridge* current();
    // Installs a bridge (null restores the desktop host). Returns the previous one.
    static std::unique_ptr<HostBridge> setCurrent(std::unique_ptr<HostBridge> bridge);
    // False until a bridge was installed or current() made the default one.
    static bool hasCurrent();

    [[nodiscard]] virtual bool hasMethod(MethodKind kind, const std::string& classPath,
                                         const std::string& name, const std::string& signature) = 0;
    // Nothing when the method does not exist (or the arguments do not fit its signature).
    virtual std::optional<Value> callStaticMethod(const std::string& classPath, const std::string& name,
                                                  const std::string& signature,
                                                  const std::vector<Arg>& args = {}) = 0;
    // Calls an instance method on a host object; false when the method does not exist, the object
    // is empty or unknown, or the arguments do not fit the signature.
    virtual bool callMethod(Object object, const std::string& classPath, const std::string& name,
                            const std::string& signature, const std::vector<Arg>& args = {}) = 0;

    // Host strings: made from UTF-8 text, read back by the host, released by their maker.
    [[nodiscard]] String newString(const std::string& text);
    void releaseString(String s);
    [[nodiscard]] std::optional<std::string> stringText(String s) const;
    [[nodiscard]] size_t liveStringCount() const { return _strings.size(); }

    // The argument kinds a signature asks for ('I' int, 'S' string), or nothing when the
    // signature has a parameter kind the bridge cannot pass.
    [[nodiscard]] static std::optional<std::string> parameterKinds(const std::string& signature);
    // True when args match the parameters of signature.
    [[nodiscard]] static bool argsFit(const std::string& signature, const std::vector<Arg>& args);

private:
    std::map<uint64_t, std::string> _strings;
    uint64_t _nextString = 1;
};

} // namespace engine
