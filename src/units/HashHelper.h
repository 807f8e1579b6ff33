#pragma once
// The short-name hashes of the hero states the heroes test their animator layers against.
#include "engine/anim/Animator.h"

namespace game::HashHelper {

inline const int Idle = engine::Animator::StringToHash("Idle");
inline const int Rolling = engine::Animator::StringToHash("Rolling");
inline const int Draw = engine::Animator::StringToHash("Draw");
inline const int Reload = engine::Animator::StringToHash("Reload");
inline const int Insert = engine::Animator::StringToHash("Insert");

}  // namespace game::HashHelper
