/*
 * Follows UI data from JSON to live objects. The first test writes asset files into a temporary
 * directory, mounts it in the world's Resources and loads them by type and path. The second parses
 * an object template, instantiates it and then copies the resulting object, checking where the
 * rectangles end up.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextStyleSheet.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace {

class UiAssets : public tumbleroo::test::WorldFixture {};

TEST_F(UiAssets, SpritesClipsMixersAndStylesComeFromTheCatalogue) {
    tumbleroo::test::TempDir dir;
    // Files lie below resources/ and end in their kind, while a load names neither: "UI/Icon" as a
    // Sprite reads resources/UI/Icon.sprite.json.
    dir.Write("resources/UI/Icon.sprite.json", R"({"width": 64, "height": 32})");
    // The width is a string, so this load must give null and log the file's name, without
    // disturbing the other assets.
    dir.Write("resources/UI/Bad.sprite.json", R"({"width": "wide"})");
    dir.Write("resources/Sound/Fx_UI_Press.clip.json", R"({"length": 0.4})");
    dir.Write("resources/Sound/Main.mixer.json", R"({"exposed": {"Music": 0, "SoundEffect": -10}})");
    dir.Write("resources/UI/Styles.styles.json",
              R"({"styles": [{"name": "title", "opening": "<b>", "closing": "</b>"}]})");
    auto& res = world.Get<engine::Resources>();
    res.Mount(dir.Path());
    auto icon = res.Load<engine::Sprite>("UI/Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), engine::Vector2(64, 32));
    // The name is the whole path used for loading, not just its last part.
    EXPECT_EQ(icon->name(), "UI/Icon");
    EXPECT_FALSE(res.Load<engine::Sprite>("UI/Bad"));
    EXPECT_TRUE(world.LogContains("Bad.sprite.json"));
    auto clip = res.Load<engine::AudioClip>("Sound/Fx_UI_Press");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.4f);
    std::shared_ptr<engine::AudioClip> named;
    // A Variant holding a path converts to the asset itself. The comparison below shows that it is
    // the clip already loaded, not a second copy.
    EXPECT_TRUE(engine::VariantTraits<std::shared_ptr<engine::AudioClip>>::From(
        engine::Variant("Sound/Fx_UI_Press"), named));
    EXPECT_EQ(named, clip);
    EXPECT_TRUE(res.Load<engine::AudioMixer>("Sound/Main"));
    EXPECT_TRUE(res.Load<engine::TextStyleSheet>("UI/Styles"));
}

}  // namespace

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST_F(UiAssets, ATemplatesPositionPlacesARectangleUnlessItGivesAnAnchoredPosition) {
    std::string error;
    // ByAnchor gives both values so that the test can tell which one wins: the field of the
    // component, not the template's position.
    auto tpl = engine::ObjectTemplate::Parse(
        R"({"name": "Wnd", "components": [{"type": "RectTransform"}], "children": [
        {"name": "ByPosition", "position": [100, 50, 0], "components": [{"type": "RectTransform"}]},
        {"name": "ByAnchor", "position": [100, 50, 0], "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-20, 30]}}]}]})",
        "test", error);
    ASSERT_TRUE(tpl) << error;
    engine::GameObject* wnd = engine::Instantiate(*tpl);
    auto* byPosition = wnd->GetComponent<engine::RectTransform>("ByPosition");
    auto* byAnchor = wnd->GetComponent<engine::RectTransform>("ByAnchor");
    EXPECT_EQ(byPosition->anchoredPosition(), engine::Vector2(100, 50));
    EXPECT_EQ(byAnchor->anchoredPosition(), engine::Vector2(-20, 30));
    // Setting the anchored position also moves the transform, so the template's (100, 50) must not
    // survive there either.
    EXPECT_EQ(byAnchor->transform().localPosition(), engine::Vector3(-20, 30, 0));
    // A copy keeps where the original stood.
    engine::GameObject* copy = engine::Instantiate(*wnd);
    // This copy is made from the live object, not from the template, so the position has to be
    // carried over from the rectangle itself.
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>("ByPosition")->anchoredPosition(),
              engine::Vector2(100, 50));
}

}  // namespace
