#pragma once
#include "src/modes/GameLevel.h"
#include "src/modes/LoginLevel.h"
#include "src/modes/MainLevel.h"
