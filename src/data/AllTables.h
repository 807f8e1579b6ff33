#pragma once
// Every table manager of the game, for code that walks all 26 tables (the data checks, tools).
#include "src/data/ItemTables.h"
#include "src/data/LevelTables.h"
#include "src/data/MixTables.h"
#include "src/data/UnitTables.h"
