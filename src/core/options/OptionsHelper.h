#pragma once

namespace game {

// The player's settings: graphics quality, camera shake, joystick mode, shadows and the two volumes.
// They live in the current world (fresh for every client and every test), are kept in the world's
// stored settings and applied to the engine, the audio mixer and the running level. Init loads them
// once at launch, before anything reads a setting.
class OptionsHelper {
public:
    OptionsHelper() = delete;

    // 0 low, 1 medium, 2 high. Writing another value stores it and sets the engine's quality level.
    static int Quality();
    static void Quality(int value);
    // 0 camera shake on, 1 off.
    static int Shake();
    static void Shake(int value);
    // 0 the joysticks appear where a touch begins, 1 they stay at their rest position.
    static int Joystick();
    static void Joystick(int value);
    // 1 on, 0 off. Writing another value also has the running level show or hide its shadow object.
    static int Shadow();
    static void Shadow(int value);
    // 0 to 1. Every write is stored and reaches the mixer, even an unchanged one: the mixer may have
    // been reset behind our back (a new audio component), and a write is the way to bring it back.
    static float Music();
    static void Music(float value);
    static float SoundEffect();
    static void SoundEffect(float value);

    // Loads and applies everything; the first launch picks the quality by the device's memory.
    static void Init();

    // The mixer level of a volume: silent at or below 0, else 40 dB per unit below full volume.
    static float VolumeToDecibels(float volume);
};

}  // namespace game
