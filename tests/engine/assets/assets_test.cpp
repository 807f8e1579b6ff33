/*
 * Writes a small content folder to disk, mounts it in Resources and loads templates, text and
 * scenes from it by name. Two components registered for reflection let the JSON set fields, link
 * objects and name a method to call. The tests then look at the live objects, the refusals in the
 * log and the frame on which asynchronous work completes. One test lays a second folder over the
 * first to see which names win.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A clickable thing bound by method name in its template, as windows bind their buttons.
struct Clickable : Behaviour {
    Ref<Behaviour> target;
    std::string method;
    void Click() {
        // Without a live target the click does nothing. The method is looked up by its registered
        // name, so OnClose has to be reflected below.
        if (auto* t = target.Get()) CallMethod(*t, method, {});
    }
};

// Records in Awake whether the template's fields had arrived by then: width starts at 0 and title
// unset, so the flag turns true only if both were filled first.
struct Panel : Behaviour {
    int clicks = 0;
    float width = 0;
    Ref<GameObject> title;
    bool awokeWithFields = false;
    void Awake() override { awokeWithFields = width > 0 && title; }
    void OnClose() { ++clicks; }
};

// Runs during static initialisation, before a test reads a template. The comma operator chains the
// two registrations and the closing 0 gives the constant its value. The quoted names are the ones
// the JSON below uses.
const auto kReg = (Reflect<Clickable>("Clickable")
                       .Base<Behaviour>()
                       .Field("target", &Clickable::target)
                       .Field("method", &Clickable::method),
                   Reflect<Panel>("Panel")
                       .Base<Behaviour>()
                       .Field("width", &Panel::width)
                       .Field("title", &Panel::title)
                       .Method("OnClose", &Panel::OnClose),
                   0);

class Assets : public tumbleroo::test::WorldFixture {
protected:
    Assets() {
        // Seed and test name keep the folders of different tests apart; leftovers of an earlier
        // run are cleared before writing.
        root = fs::temp_directory_path() /
               ("tumbleroo-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // A $ref is a path from the template's root, so Root/Title reaches the child and the empty
        // path reaches the root itself, where Panel sits and takes the click.
        Write("resources/UI/MessageWnd.prefab.json", R"({
          "name": "MessageWnd",
          "components": [{"type": "Panel", "fields": {"width": 300, "title": {"$ref": "Root/Title"}}}],
          "children": [{"name": "Root", "children": [
             {"name": "Title", "layer": 5},
             {"name": "ButtonClose", "active": false,
              "components": [{"type": "Clickable", "fields": {"target": {"$ref": ""}, "method": "OnClose"}}]}]}]
        })");
        Write("resources/UI/Broken.prefab.json", R"({"name": "Broken", "children": [{"name": "Root",
             "components": [{"type": "Panel", "fields": {"nosuch": 1}}]}]})");
        Write("resources/Data/Notes.txt", "hello");
        // Lies beside the resources folder, where a name with ../ would reach it if names were
        // simply joined to the path.
        Write("secret.txt", "outside the catalogue");
        Write("scenes/Login.scene.json", R"({"objects": [{"name": "LoginRoot"}]})");
        world.Get<Resources>().Mount(root);
    }
    ~Assets() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        // Makes missing parent folders first, since a file stream does not create them.
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

TEST_F(Assets, TemplatesInstantiateWithFieldsReferencesAndBindings) {
    auto tpl = world.Get<Resources>().Load<ObjectTemplate>("UI/MessageWnd");
    ASSERT_TRUE(tpl);
    GameObject* wnd = Instantiate(*tpl);
    ASSERT_NE(wnd, nullptr);
    auto* panel = wnd->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->awokeWithFields);  // fields and references are set before Awake
    EXPECT_EQ(panel->title.Get(), &wnd->transform().Find("Root/Title")->gameObject());
    EXPECT_EQ(panel->title->layer(), 5);
    auto* button = wnd->GetComponent<Clickable>("Root/ButtonClose");
    ASSERT_NE(button, nullptr);  // inactive children are still found by path
    EXPECT_FALSE(button->gameObject().activeInHierarchy());
    button->Click();
    EXPECT_EQ(panel->clicks, 1);

    // A copy of the live object points into the copy, not the original.
    GameObject* copy = Instantiate(*wnd);
    auto* copied = copy->GetComponent<Panel>();
    EXPECT_EQ(copied->width, 300);
    EXPECT_EQ(copied->title.Get(), &copy->transform().Find("Root/Title")->gameObject());
}

TEST_F(Assets, BrokenTemplatesAreRefusedNamingFileAndPath) {
    EXPECT_FALSE(world.Get<Resources>().Load<ObjectTemplate>("UI/Broken"));
    EXPECT_TRUE(world.LogContains("Broken.prefab.json"));
    EXPECT_TRUE(world.LogContains("Broken/Root: Panel has no field nosuch"));
}

TEST_F(Assets, NamesResolveOnlyInsideTheCatalogueAndByType) {
    auto& res = world.Get<Resources>();
    auto notes = res.Load<TextAsset>("Data/Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->text(), "hello");
    EXPECT_FALSE(res.Load<ObjectTemplate>("Data/Notes"));  // wrong type is a miss
    // These names step out of the catalogue, are empty or use a backslash; the last is a miss even
    // though a Notes file exists under Data.
    for (const char* hostile : {"../secret", "/etc/passwd", "Data/../../secret", "..", "", "Data\\Notes"})
        EXPECT_FALSE(res.Load<TextAsset>(hostile)) << hostile;
}

TEST_F(Assets, AsyncLoadsAndScenesCompleteOnALaterFrame) {
    auto task = world.Get<Resources>().LoadAsync<ObjectTemplate>("UI/MessageWnd");
    EXPECT_FALSE(task.IsDone());
    // The Ref goes false when its object is destroyed, which shows below that loading Login
    // cleared the old scene.
    Ref<GameObject> old = GameObject::Create("OldSceneObject");
    auto load = world.Get<SceneManager>().LoadSceneAsync("Login");
    EXPECT_FALSE(load->IsDone());
    Frame();
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result());
    EXPECT_TRUE(load->Succeeded());
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("LoginRoot"), nullptr);
    world.Get<SceneManager>().LoadSceneAsync("NoSuchScene");
    Frame();
    EXPECT_TRUE(world.LogContains("no scene NoSuchScene"));
    EXPECT_NE(GameObject::Find("LoginRoot"), nullptr);  // a failed load changes nothing
}

TEST_F(Assets, AContentFolderLaidOverTheMountedOneHidesItsNames) {
    const fs::path over = root / "over";
    Write("over/resources/Data/Notes.txt", "laid over");
    Write("over/scenes/Arena.scene.json", R"({"objects": [
        {"name": "Floor"},
        {"template": "UI/MessageWnd", "name": "Placed", "position": [1, 0, 2], "rotation": [0, 90, 0]},
        {"template": "UI/MessageWnd"}]})");
    auto& res = world.Get<Resources>();
    // Data/Notes is now in both folders and must come from the upper one; UI/MessageWnd is only in
    // the lower.
    res.Overlay(over);
    EXPECT_EQ(res.Load<TextAsset>("Data/Notes")->text(), "laid over");
    EXPECT_TRUE(res.Load<ObjectTemplate>("UI/MessageWnd")) << "the names it lacks stay";

    // A scene of the overlay places a template of the folder below by name.
    world.Get<SceneManager>().LoadSceneAsync("Arena");
    Frame();
    GameObject* placed = GameObject::Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_NEAR(placed->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(placed->GetComponent<Panel>()->awokeWithFields);
    // The first copy was renamed to Placed, so a hit on this name must be the second one.
    GameObject* second = GameObject::Find("MessageWnd");
    EXPECT_NE(second, nullptr) << "the template's own name";
    EXPECT_NE(GameObject::Find("Floor"), nullptr);

    std::string error;
    EXPECT_FALSE(
        SceneAsset::Parse(R"({"objects": [{"template": "UI/MessageWnd", "children": []}]})", "x", error));
    EXPECT_NE(error.find("a template root takes only name, position and rotation"), std::string::npos)
        << error;
    Write("over/scenes/Missing.scene.json", R"({"objects": [{"template": "UI/Nope"}]})");
    // Laid over again after the new scene file is written, so the test does not depend on an
    // overlay noticing later files.
    res.Overlay(over);
    world.Get<SceneManager>().LoadSceneAsync("Missing");
    Frame();
    EXPECT_TRUE(world.LogContains("no template UI/Nope"));
}

}  // namespace
