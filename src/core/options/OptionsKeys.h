#pragma once

namespace game::OptionsKeys {

// The stored-settings keys of the options, as every earlier build of the game wrote them.
inline constexpr const char* kFirstStartGame = "FirstStartGame";
inline constexpr const char* kQuality = "Quality";
inline constexpr const char* kShake = "Shake";
inline constexpr const char* kJoystick = "Joystick";
inline constexpr const char* kShadow = "Shadow";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSoundEffect = "SoundEffect";

}  // namespace game::OptionsKeys
