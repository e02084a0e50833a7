// The battle's speech: a general speaking in the dialogue window with his
// large face (his unit called out first when asked), and the narration
// window. Both are messages of the battle section. A dialogue and the
// narration are never open together; opening or closing twice is harmless.
#pragma once

#include <cstdint>

class BattleSpeaker {
public:
    void Open(uint32_t person, uint32_t markUnit);
    void Close();
    // The message under the speaker plate of the person in slot 0.
    void Say(uint32_t message);
    void SayAs(uint32_t person, uint32_t message);
    bool IsOpen() const { return open_; }
    void Reset() { open_ = false; }

private:
    bool open_ = false;
};

extern BattleSpeaker theBattleSpeaker;

void BattleSpeak(uint32_t person, uint32_t message, uint32_t markUnit);
void BattleSpeakerReset();
bool BattleNarrationIsOpen();
void BattleNarrationOpen();
void BattleNarrationClose();
// Into the open narration or dialogue.
void BattleSay(uint32_t message);
void BattleNarrate(uint32_t message);
