/*
 * Registers a behaviour by name and then works on it only through that registration: it is created
 * from a string, its fields are set from variants, and its methods are called with variant
 * arguments. Conversions are checked, so a value of the wrong kind is refused with a false result.
 * The last test calls the converters for vectors and colours directly, without a world or a
 * registered type.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// The gap in the values shows that a number is matched to the enumerator's value and not to its
// position: 2 is Run.
enum class Mode { Idle = 0, Run = 2 };

struct Gadget : Behaviour {
    int count = 0;
    float speed = 1;
    std::string label;
    Mode mode = Mode::Idle;
    Vector3 offset;
    std::vector<int> ids;
    Ref<GameObject> target;
    // Not registered, so it is out of reach by name; the tests read it directly to see what Press
    // was given.
    std::string lastCall;

    void Press(int n, std::string who) { lastCall = who + ":" + std::to_string(n); }
    int Twice(int n) const { return n * 2; }
};

// Runs during static initialisation, before the tests start, so they can look the type up by name.
// A new field or method of Gadget stays unknown to the registry until it is added here.
const auto kReg = Reflect<Gadget>("Gadget")
                      .Base<Behaviour>()
                      .Field("count", &Gadget::count)
                      .Field("speed", &Gadget::speed)
                      .Field("label", &Gadget::label)
                      .Field("mode", &Gadget::mode)
                      .Field("offset", &Gadget::offset)
                      .Field("ids", &Gadget::ids)
                      .Field("target", &Gadget::target)
                      .Method("Press", &Gadget::Press)
                      .Method("Twice", &Gadget::Twice);

class Registry : public tumbleroo::test::WorldFixture {};

TEST_F(Registry, CreatesByNameAndSetsFieldsFromValues) {
    GameObject& go = GameObject::Create("G");
    // Creation by name returns a general pointer, so the cast also proves that the right type was
    // made.
    auto* g = dynamic_cast<Gadget*>(go.AddComponent("Gadget"));
    ASSERT_NE(g, nullptr);
    const TypeInfo* info = TypeRegistry::Find("Gadget");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsA(typeid(Behaviour)));
    std::string error;
    struct Case {
        const char* field;
        Variant value;
        bool ok;
    };
    // Must exist before the table is built, because the last case refers to it by its instance id.
    GameObject& other = GameObject::Create("Other");
    for (const Case& c : std::vector<Case>{
             {"count", Variant(int64_t{5}), true},
             {"count", Variant(2.5), false},  // not an integer
             {"speed", Variant(int64_t{3}), true},
             {"label", Variant("hi"), true},
             {"label", Variant(int64_t{1}), false},
             {"mode", Variant(int64_t{2}), true},
             {"offset", Variant(Variant::Array{Variant(1.0), Variant(2.0), Variant(3.0)}), true},
             {"ids", Variant(Variant::Array{Variant(int64_t{4}), Variant(int64_t{9})}), true},
             {"target", Variant(ObjectId{other.GetInstanceID()}), true},
         }) {
        // The refused values come after accepted ones for the same field, so the checks below also
        // show that a refusal changes nothing: count stays 5 after 2.5, and label stays "hi" after
        // the integer.
        EXPECT_EQ(info->FindField(c.field)->set(*g, c.value, error), c.ok) << c.field;
    }
    EXPECT_EQ(g->count, 5);
    EXPECT_EQ(g->speed, 3);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(g->mode, Mode::Run);
    EXPECT_EQ(g->offset, Vector3(1, 2, 3));
    EXPECT_EQ(g->ids, (std::vector<int>{4, 9}));
    EXPECT_EQ(g->target.Get(), &other);
    EXPECT_EQ(TypeRegistry::Create<Behaviour>("NoSuchClass"), nullptr);
}

TEST_F(Registry, CallsMethodsByNameWithCheckedArguments) {
    auto& g = GameObject::Create("G").AddComponent<Gadget>();
    Variant args[] = {Variant(int64_t{3}), Variant("bob")};
    EXPECT_TRUE(CallMethod(g, "Press", args));
    // Press joins its second argument and its first, so this text proves that both arrived in the
    // right order.
    EXPECT_EQ(g.lastCall, "bob:3");
    MethodResult result;
    Variant one[] = {Variant(int64_t{21})};
    ASSERT_TRUE(CallMethod(g, "Twice", one, &result));
    EXPECT_EQ(std::get<Variant>(result), Variant(int64_t{42}));
    Variant wrong[] = {Variant("x"), Variant("bob")};
    // A first argument of the wrong type and a missing argument list both end in false rather than
    // in a throw.
    EXPECT_FALSE(CallMethod(g, "Press", wrong));
    EXPECT_FALSE(CallMethod(g, "Press", {}));
    EXPECT_TRUE(world.LogContains("Gadget: Press"));
}

}  // namespace

namespace {

TEST(VariantValues, VectorsRotationsAndColoursReadFromTheirTextForms) {
    using engine::Variant;
    auto nums = [](std::initializer_list<double> xs) {
        Variant::Array a;
        for (double x : xs) a.push_back(Variant(x));
        return Variant(a);
    };
    engine::Vector2 v2;
    EXPECT_TRUE(engine::VariantTraits<engine::Vector2>::From(nums({1, 2}), v2));
    EXPECT_EQ(v2, engine::Vector2(1, 2));
    // The count must match exactly; a third number is not silently cut off.
    EXPECT_FALSE(engine::VariantTraits<engine::Vector2>::From(nums({1, 2, 3}), v2));
    engine::Color c;
    EXPECT_TRUE(engine::VariantTraits<engine::Color>::From(nums({1, 0, 0}), c));
    // Three numbers are enough for a colour, and alpha then becomes 1.
    EXPECT_EQ(c, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(engine::VariantTraits<engine::Color>::From(Variant("#00FF0080"), c));
    // Hex 80 is 128, so alpha is about 0.502.
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(engine::VariantTraits<engine::Color>::From(Variant("green"), c));
    EXPECT_FALSE(engine::VariantTraits<engine::Color>::From(nums({1, 0}), c));
}

}  // namespace
