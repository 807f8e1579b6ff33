#pragma once
#include "src/modes/BaseLevel.h"
