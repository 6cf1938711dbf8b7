#pragma once
// The game's one channel to the host application: the host activity object, the host's version
// text, analytics events, exit and the more-games page. Every call goes through the host bridge to
// methods of GameSettings::kHostActivityClass. A host that answers the version text "0" has none of
// these services, and a missing method makes its call a no-op; nothing is queued.

#include <memory>
#include <string>

#include "engine/host/HostBridge.h"

// The analytics event codes and what their texts hold (";"-joined lists).
enum ToAndroidEvent {
    TO_ANDROID_ENTER_FB = 1,     // a stage entered: the stage key
    TO_ANDROID_FB_LOSE = 2,      // a battle lost: the stage key
    TO_ANDROID_FB_WIN = 3,       // a battle won: the stage key
    TO_ANDROID_ITEM = 4,         // id;0;source gained, id;1;0 used, id;salePrice;source equipment added
    TO_ANDROID_GAIN_MONEY = 5,   // amount;source
    TO_ANDROID_EXPEND_MONEY = 6, // source;amount
};

class AndroidEventMgr {
public:
    static AndroidEventMgr* getInstance();
    static void destroyInstance();
    // The desktop host answering for this game (its class path, version text and analytics file).
    static std::unique_ptr<engine::HostBridge> makeDesktopHost();

    // Installs the desktop host unless a host is installed already, then InitActivityObj().
    bool init();
    // Asks the host for its activity object and keeps it.
    void InitActivityObj();
    // The host's version text; empty (with "no ver") when the host has no such method.
    std::string GetVerStr();

    void SendMessageToJava(int code, const std::string& text);
    void SendMessageToJavaByLog(int code);
    void ExitGame();
    void viewMoreGames();

    [[nodiscard]] engine::HostBridge::Object getActivityObj() const { return _activity; }

private:
    AndroidEventMgr() = default;
    // The common path of every outgoing call: the version check, a fresh activity object, the
    // method lookup and the call.
    void send(const char* method, const char* signature, bool isMessage, const int* code,
              const std::string* text);

    engine::HostBridge::Object _activity;
};
