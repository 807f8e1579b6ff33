#pragma once
// The enumerations the behaviour-tree assets write into the tasks' fields, as integers.
#include <cstdint>

namespace game::Data {

enum class EAITraget : int32_t {
    EATT_SELF = 0,
    EATT_ENEMY = 1,
    EATT_FRIEND = 2,
    EATT_PARENT = 3,
    EATT_Max = 4,
};

enum class ECompareType : int32_t {
    ECT_EQUAL = 0,
    ECT_NOT_EUQAL = 1,
    ECT_GREATER = 2,
    ECT_LESS = 3,
    ECT_GREATER_EQUAL = 4,
    ECT_LESS_EQUAL = 5,
};

// Whether `value` stands to `reference` as `type` says; false for a type outside the list.
template <class T>
bool Compare(T value, T reference, ECompareType type) {
    switch (type) {
        case ECompareType::ECT_EQUAL:
            return value == reference;
        case ECompareType::ECT_NOT_EUQAL:
            return value != reference;
        case ECompareType::ECT_GREATER:
            return value > reference;
        case ECompareType::ECT_LESS:
            return value < reference;
        case ECompareType::ECT_GREATER_EQUAL:
            return value >= reference;
        case ECompareType::ECT_LESS_EQUAL:
            return value <= reference;
    }
    return false;
}

}  // namespace game::Data
