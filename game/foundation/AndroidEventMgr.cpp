/*
 * Passes the game's messages to the host activity through the current host bridge. init must run
 * first, as it makes sure a bridge is installed. The four public senders differ only in method
 * name, signature and arguments; send does the work for them, asking for the version and a fresh
 * activity object on every call.
 */
#include "game/foundation/AndroidEventMgr.h"

#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/SharedInstance.h"

namespace {

// Looked up on each use and not stored, so a bridge installed later is picked up.
engine::HostBridge* host() {
    return engine::HostBridge::current();
}

} // namespace

AndroidEventMgr* AndroidEventMgr::getInstance() {
    return SharedInstance<AndroidEventMgr>::get(SharedKind::State, [] { return new AndroidEventMgr(); });
}

void AndroidEventMgr::destroyInstance() {
    SharedInstance<AndroidEventMgr>::destroy();
}

std::unique_ptr<engine::HostBridge> AndroidEventMgr::makeDesktopHost() {
    return std::make_unique<engine::DesktopHost>(engine::DesktopHost::Options{
        GameSettings::kHostActivityClass, GameSettings::kVersionText, GameSettings::kAnalyticsFileName});
}

bool AndroidEventMgr::init() {
    // Must come before InitActivityObj, which already calls through the bridge. A host set earlier
    // is kept.
    if (!engine::HostBridge::hasCurrent()) engine::HostBridge::setCurrent(makeDesktopHost());
    InitActivityObj();
    return true;
}

void AndroidEventMgr::InitActivityObj() {
    auto value =
        host()->callStaticMethod(GameSettings::kHostActivityClass, "GetActivityObj", "()Ljava/lang/Object;");
    // Null both when the call gave no value and when the value is of another type.
    const auto* object = value ? std::get_if<engine::HostBridge::Object>(&*value) : nullptr;
    if (object && *object) {
        _activity = *object;
        engine::log("mActivity finish");
    } else {
        // Drops the old handle, so that send stops at its activity check instead of calling on an
        // object the host no longer reports.
        _activity = {};
        engine::log("no mActivity");
    }
}

std::string AndroidEventMgr::GetVerStr() {
    auto value =
        host()->callStaticMethod(GameSettings::kHostActivityClass, "GetVerStr", "()Ljava/lang/String;");
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    if (!text) {
        engine::log("no ver");
        return {};
    }
    return *text;
}

void AndroidEventMgr::send(const char* method, const char* signature, bool isMessage, const int* code,
                           const std::string* text) {
    // Only the exact text "0" stops here. An empty version, from a host without GetVerStr, goes on
    // to the method lookup.
    if (GetVerStr() == "0") {
        engine::log(isMessage ? "SendMessageToJava: no host service" : "not exist");
        return;
    }
    InitActivityObj();
    auto* bridge = host();
    if (!bridge->hasMethod(engine::HostBridge::MethodKind::Instance, GameSettings::kHostActivityClass, method,
                           signature)) {
        return;
    }
    // Without an activity object there is nothing to call the method on ("no mActivity" is logged).
    if (!_activity) return;
    // The order has to match the signature: the code (I) first, then the text.
    std::vector<engine::HostBridge::Arg> args;
    engine::HostBridge::String hostText;
    if (code) args.emplace_back(*code);
    if (text) {
        hostText = bridge->newString(*text);
        args.emplace_back(hostText);
    }
    bridge->callMethod(_activity, GameSettings::kHostActivityClass, method, signature, args);
    // Released only after the call, since args still carries the handle until then.
    if (hostText) bridge->releaseString(hostText);
}

void AndroidEventMgr::SendMessageToJava(int code, const std::string& text) {
    engine::log("sned Msg  :%s", text.c_str());
    send("SendMessageToJava", "(ILjava/lang/String;)V", true, &code, &text);
}

void AndroidEventMgr::SendMessageToJavaByLog(int code) {
    send("SendMessageToJavaByLog", "(I)V", false, &code, nullptr);
}

void AndroidEventMgr::ExitGame() {
    // Neither code nor text is given, so args stays empty, as "()V" requires.
    send("SendMessageToJavaByExitGame", "()V", false, nullptr, nullptr);
}

void AndroidEventMgr::viewMoreGames() {
    send("SendMessageToJavaByViewMoreGames", "()V", false, nullptr, nullptr);
}
