// The built-in seeds: a unit kind's action data with every event payload and both shapes, and an
// empty file.
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Codec.h"
#include "engine/proto/Json.h"
#include "src/combat/data/UnitActionInfo.h"

// ReplayMain.cpp calls this through the FUZZ_SEEDS definition, so the name has to agree with that
// setting. The first string of each pair becomes a file name under --write-seeds, so it must be
// unique and valid as one.
std::vector<std::pair<std::string, std::string>> ActionFuzzSeeds() {
    // The payloads are varied to reach the branches of the target. The event of type 9 has no
    // EventDetailData, which takes the path that skips Clone(), and the nested TriggerAttackDefs
    // entry makes Walk recurse once. The two attack shapes differ, so ToString and CentreOffset
    // run on both. The one action is A0000, while the target asks the group for D0000.
    constexpr const char* kSource = R"({"ID": 2001, "ActionGroups": [{"GroupNum": -1, "DefaultActionLevel": 0,
      "ActionList": [{"ID": "A0000", "ActionLevel": 30, "Events": [
        {"EventType": 0, "EventDetailData": {"type": "EventPlayEffect", "EffectName": "Fx_Hit", "Offset": {"Y": -150}}},
        {"EventType": 1, "EventDetailData": {"type": "EventPlaySound", "SoundList": [{"SoundName": "Audio_Hit"}]}},
        {"EventType": 2, "EventDetailData": {"type": "EventStatusOn", "Status": 3}},
        {"EventType": 3, "EventDetailData": {"type": "EventStatusOff", "Status": 1}},
        {"EventType": 4, "EventDetailData": {"type": "EventSetActive", "Active": true, "Path": "Weapon"}},
        {"EventType": 5, "EventDetailData": {"type": "EventAddForce", "Force": {"Z": 500}, "Time": 200}},
        {"EventType": 6, "EventDetailData": {"type": "EventRemoveMyselft", "Delay": 100}},
        {"EventType": 7, "EventDetailData": {"type": "EventSetColor", "ColorRed": 0.5, "ColorTime": 300}},
        {"EventType": 9},
        {"EventType": 12, "EventDetailData": {"type": "EventActionLevel", "Level": 20}},
        {"EventType": 13, "EventDetailData": {"type": "EventChat", "ChatDataList": [{"Message": "嗨", "Probability": 5}]}},
        {"EventType": 14, "EventDetailData": {"type": "EventShake", "ShakePosition": {"X": 10}, "Time": 100}},
        {"EventType": 15, "EventDetailData": {"type": "EventBlur"}},
        {"EventType": 16, "EventDetailData": {"type": "EventClipType", "ClipType": 1}}],
      "AttackDefs": [{"AttackType": {"type": "FrameCuboid", "Width": 100, "Height": 50, "Length": 300},
        "AnchorType": 0, "Path": [{"Ratio": 0}, {"Ratio": 100, "Z": 500, "RotateY": 30}], "FixedDamage": 5,
        "TriggerAttackDefs": [{"FramType": 1, "AttackType": {"type": "FramSphere", "Radius": 200}}]}]}]}]})";
    game::Data::UnitActionInfo info;
    std::string error;
    (void)engine::proto::FromJson(kSource, info, error);
    // The JSON is just a readable way to write the record; the target calls Decode, so the seed
    // has to be the encoded form.
    return {{"unit", engine::proto::Encode(info)}, {"empty", ""}};
}
