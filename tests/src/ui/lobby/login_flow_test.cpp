// [ui][lobby] The login window's ways in and what the client remembers of them, and the start of a
// match that reaches a member before its waiting window could hear it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "src/core/CredentialStorage.h"
#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/lobby/RememberedLogin.h"

namespace {

using namespace tumbleroo::test;

// Reads what the client remembers, not what the password field shows, so a test can tell stored
// text from typed text.
std::string StoredPassword(engine::World& world) {
    return LobbyClients::In(world, [] { return game::RememberedLogin::Password(); });
}

// The player empties the field (select all, delete).
void SetInput(engine::World& world, const std::string& path, const std::string& text) {
    // Sets the whole text in one go, replacing whatever the field held, where Type sends
    // keystrokes.
    LobbyClients::In(world, [&] {
        engine::ui::FindByPath(world, path)->GetComponent<engine::InputField>()->text(text);
        return 0;
    });
}

// Everything is read as soon as the message window opens, before it is confirmed and before any
// login. A player who quits at that point must still have the generated password stored, not just
// shown once on screen.
TEST(Login, QuickRegistrationKeepsAStrongPasswordFromTheMomentTheAccountExists) {
    LobbyClients c;
    engine::World& world = c.Launch("p");
    ASSERT_TRUE(c.ToLoginWindow(world));
    ASSERT_TRUE(c.Click(world, "LoginWnd/Root/ButtonQuickRegister"));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::MessageWnd>(world); }));
    const std::string account = LobbyClients::Setting(world, "Username");
    const std::string password = StoredPassword(world);
    EXPECT_EQ(account.size(), 5u);
    EXPECT_EQ(password.size(), 20u);
    const std::string shown = LobbyClients::TextAt(world, "MessageWnd/Root/Image/TextContent");
    // The raw text is searched with its markup, so the exact colour tag around each value counts
    // as well as the value.
    EXPECT_NE(shown.find("<color=#FF0000>" + account + "</color>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<color=#FF0000>" + password + "</color>"), std::string::npos) << shown;
    // The password is nowhere among the plain settings.
    std::ifstream settings(LobbyClients::In(world, [&] { return world.Get<engine::Settings>().File(); }));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string stored((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    // Finding the account shows that the right file was read. Without this check, a missing or
    // empty file would also pass the password check below.
    EXPECT_NE(stored.find(account), std::string::npos);
    EXPECT_EQ(stored.find(password), std::string::npos);
}

// One client goes through a refused login, a refused empty form and a good login in turn, and the
// stored password is compared along the way. Relaunching under the same name "p" is what brings
// the remembered account back into the fields.
TEST(Login, AFailedLoginRemembersNothingAndASuccessfulOneRemembersTheAccount) {
    LobbyClients c;
    ASSERT_TRUE(c.Register(c.Launch("p"), "kiwi", "kiwi-secret"));
    c.Kill("p");
    engine::World& world = c.Launch("p");
    ASSERT_TRUE(c.ToLoginWindow(world));
    c.Frame();
    EXPECT_EQ(LobbyClients::InputText(world, "LoginWnd/Root/InputFieldUsername"), "kiwi");
    EXPECT_EQ(LobbyClients::InputText(world, "LoginWnd/Root/InputFieldPassword"), "kiwi-secret");
    // The field already holds the remembered "kiwi-secret", so it is emptied first and the attempt
    // uses "wrong-one" alone.
    SetInput(world, "LoginWnd/Root/InputFieldPassword", "");
    ASSERT_TRUE(c.Type(world, "LoginWnd/Root/InputFieldPassword", "wrong-one"));
    ASSERT_TRUE(c.Click(world, "LoginWnd/Root/ButtonLogin"));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::ErrorWnd>(world); }));
    // This would read "wrong-one" if the client stored the password on the click instead of after
    // the server accepts it.
    EXPECT_EQ(StoredPassword(world), "kiwi-secret");
    EXPECT_EQ(LobbyClients::Scene(world), kLogin);
    ASSERT_TRUE(c.Click(world, "ErrorWnd/Root/Image/ButtonConfirm"));
    // Empty fields never reach the server.
    SetInput(world, "LoginWnd/Root/InputFieldPassword", "");
    ASSERT_TRUE(c.Click(world, "LoginWnd/Root/ButtonLogin"));
    // The refusal comes as a tip here, where the rejected password above brought up the error
    // window.
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::MessageTipWnd>(world); }));
    ASSERT_TRUE(c.Type(world, "LoginWnd/Root/InputFieldPassword", "kiwi-secret"));
    // Checks the typing itself, so a garbled field fails here and not as a wait for the lobby that
    // runs out.
    ASSERT_EQ(LobbyClients::InputText(world, "LoginWnd/Root/InputFieldPassword"), "kiwi-secret");
    ASSERT_TRUE(c.Click(world, "LoginWnd/Root/ButtonLogin"));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(world, kLobby); }));
    EXPECT_EQ(LobbyClients::Setting(world, "Username"), "kiwi");
    EXPECT_EQ(StoredPassword(world), "kiwi-secret");
}

}  // namespace
