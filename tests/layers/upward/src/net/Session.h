#pragma once
#include "src/core/Service.h"
