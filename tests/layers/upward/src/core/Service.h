#pragma once
#include "src/net/Session.h"
