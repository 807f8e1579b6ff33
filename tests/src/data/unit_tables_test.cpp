#include <gtest/gtest.h>

#include "engine/proto/Codec.h"
#include "src/data/UnitTables.h"

namespace {

std::string Tag(int number) {  // varint tag of a varint field
    std::string out;
    for (unsigned v = static_cast<unsigned>(number) << 3;; v >>= 7) {
        if (v < 0x80) return out + static_cast<char>(v);
        out += static_cast<char>((v & 0x7f) | 0x80);
    }
}

// The attribute columns are copied by member name elsewhere, and their field numbers are fixed by
// the table files: check both on each row that carries them.
template <class T>
void ExpectAttributeColumnsFrom(int first) {
    T row;
    row.HPMax = 1;
    row.Vision = 2;
    EXPECT_EQ(engine::proto::Encode(row), Tag(first) + '\x01' + Tag(first + 21) + '\x02');
}

TEST(UnitTables, AttributeColumnsSitAtTheirFieldNumbers) {
    ExpectAttributeColumnsFrom<game::SkillBase>(11);  // HPMax 11 .. Vision 32
    ExpectAttributeColumnsFrom<game::PlayerAttrib>(6);
    ExpectAttributeColumnsFrom<game::MonsterAttrib>(5);
    ExpectAttributeColumnsFrom<game::EquipAttrib>(5);
}

TEST(UnitTables, NestedShapesHaveTheirTextForm) {
    EXPECT_EQ((game::EquipAttrib::Coster{1, 250}).ToString(), "1:250");
    EXPECT_EQ((game::UnitBase::SkillData{3000, -5}).ToString(), "3000:-5");
}

TEST(UnitTables, EquipAttribTailFields) {
    game::EquipAttrib row;
    row.Clip = 30;
    row.StrengthenPrice = std::make_shared<game::EquipAttrib::Coster>(game::EquipAttrib::Coster{2, 100});
    row.StrengthenCount = 3;
    // 27: Clip, 28: StrengthenPrice {1: 2, 2: 100}, 29: StrengthenCount
    EXPECT_EQ(engine::proto::Encode(row),
              std::string("\xd8\x01\x1e\xe2\x01\x04\x08\x02\x10\x64\xe8\x01\x03", 13));
}

TEST(UnitTables, EnumValues) {
    EXPECT_EQ(static_cast<int>(game::EPetType::Cat), 3000);
    EXPECT_EQ(static_cast<int>(game::EPetType::Goat), 3020);
    EXPECT_EQ(static_cast<int>(game::ESkillType::KuoRongDanJia), 2013);
    EXPECT_EQ(static_cast<int>(game::ESkillType::WuWei), 3017);
}

}  // namespace
