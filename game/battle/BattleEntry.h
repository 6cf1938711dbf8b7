#pragma once
// The way into a battle from the command line (`panda-hero --slot N --enter-stage ID`), for
// development while the front-end screens are not there and afterwards for looking at one fight:
// slot N's profile is started (a new one when the slot is empty) and the field is entered
// exactly as stage selection enters it.

class BattleEntry {
public:
    // Starts slot 1 or 2 and enters field stageId through MapInfoMgr::enterFB; the loading scene
    // takes over on the next frame. False, with a log line and nothing changed, for a slot other
    // than 1 or 2 or a field without levels.
    static bool enterFromCommandLine(int slot, int stageId);
    // The fighters' and effects' skeletal animations, registered as the start screen registers them
    // (once: nothing happens when the hero's skeleton is already there).
    static void preloadArmatures();
};
