// The debug password's hash (known PBKDF2-HMAC-SHA-256 answers, the stored record) and the hidden debug
// toggle: its tap rhythm, the password check and what each state shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "meta/SaveTestKit.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "toolkit/debug/DebugPassword.h"
#include "toolkit/debug/Pbkdf2.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UIDebugToggle.h"

namespace gr {
namespace {

// Tests the password code from the bottom up: the hash functions against known digests, then the
// record that keeps iterations, salt and hash, then the toggle that checks typed text against such
// a record. The toggle's fixture builds plain widgets, assigns them to UIDebugToggle and calls
// Bind once they are all in place. Taps and submits go through the buttons' click events, and
// Time::Advance puts the gaps between taps, so no test has to wait. What is visible is read from
// three panels and the alpha of the tap area.
TEST(DebugPasswordHash, KnownAnswers) {
    EXPECT_EQ(ToHex(Sha256({}).data(), 32),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Sha256(std::string(1000, 'a')).data(), 32),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
    EXPECT_EQ(ToHex(HmacSha256("key", "The quick brown fox jumps over the lazy dog").data(), 32),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    // The length is in bytes and the expected text in hex, so 64 bytes read as 128 digits. SHA-256
    // yields 32 bytes, so such a key takes two blocks.
    struct Case {
        std::string password, salt;
        int iterations;
        std::size_t length;
        const char* expected;
    };
    const Case cases[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c7"
         "1b845b"
         "1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a2"
         "72bdeb"
         "ba1d078478f62b397f33c8d"},
        // A key longer than a block is hashed first; 40 bytes take a second block, cut short.
        {std::string(100, 'k'), "salt", 3, 40,
         "219c68bb88f1010f4a763b7c8fd58639c2280baf6820814c6d404891fcd85c3d19af9f11e8544f70"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToHex(Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length)), c.expected)
            << c.password;
}

TEST(DebugPasswordRecord, StoredSaltedNeverInClearAndChecked) {
    // Has to live for the whole test: Load, Store and ReadText all work on the save folder, and
    // the first Load expects to find nothing there.
    savetest::TempSaveFolder folder;
    EXPECT_FALSE(DebugPassword::Load().has_value());  // nothing stored: no password at all
    ASSERT_TRUE(DebugPassword::Store("open sesame", nullptr, 1000));
    const std::string text = *PersistentFolder::ReadText(DebugPassword::kFileName);
    EXPECT_EQ(text.find("open sesame"), std::string::npos);
    std::string why;
    std::optional<DebugPassword> stored = DebugPassword::Load(&why);
    ASSERT_TRUE(stored.has_value()) << why;
    EXPECT_EQ(stored->iterations, 1000);
    EXPECT_EQ(stored->salt.size(), DebugPassword::kSaltBytes);
    EXPECT_TRUE(stored->Matches("open sesame"));
    // Each differs from the password in one way: empty, one letter short, a trailing space, a
    // capital. So the text is neither trimmed nor case-folded before hashing.
    for (const char* wrong : {"", "open sesam", "open sesame ", "Open sesame"})
        EXPECT_FALSE(stored->Matches(wrong));

    // The same password stored twice gets two salts, hence two hashes.
    const DebugPassword again = DebugPassword::Create("open sesame", 1000);
    EXPECT_NE(again.salt, stored->salt);
    EXPECT_NE(again.hash, stored->hash);
    // The hash differs from the stored one and the password still matches, since each record is
    // checked with its own salt.
    EXPECT_TRUE(again.Matches("open sesame"));
}

TEST(DebugPasswordRecord, DamagedRecordsAreRefused) {
    // The first three have no record to read: empty text, an array, an object without the key. The
    // others have, in turn, an unknown kdf, zero iterations, a salt with the non-hex digit g, an
    // empty hash and no hash at all.
    const char* damaged[] = {
        "",
        "[]",
        "{}",
        R"({"debugPassword": {"kdf": "md5", "iterations": 1, "salt": "00", "hash": "00"}})",
        R"({"debugPassword": {"kdf": "pbkdf2-hmac-sha256", "iterations": 0, "salt": "00", "hash": "00"}})",
        R"({"debugPassword": {"kdf": "pbkdf2-hmac-sha256", "iterations": 5, "salt": "0g", "hash": "00"}})",
        R"({"debugPassword": {"kdf": "pbkdf2-hmac-sha256", "iterations": 5, "salt": "00", "hash": ""}})",
        R"({"debugPassword": {"kdf": "pbkdf2-hmac-sha256", "iterations": 5, "salt": "00"}})",
    };
    for (const char* text : damaged) {
        // Declared inside the loop, so a reason left by one row cannot pass for the next one's.
        std::string why;
        EXPECT_FALSE(DebugPassword::FromJson(text, &why).has_value()) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // The round trip through JSON must keep salt, hash and iterations intact, or the password
    // would no longer match.
    const DebugPassword record = DebugPassword::Create("x", 3);
    std::optional<DebugPassword> back = DebugPassword::FromJson(record.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->Matches("x"));
}

class DebugToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tap rhythm is measured on this clock, so every test starts it afresh.
        Time::Reset();
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
        Canvas* canvas = uibuild::CreateCanvas(*scene, "UI");
        Transform* root = canvas->transform();
        GameObject* area =
            uibuild::AddRect(root, "DebugToggle", uibuild::Box({0, 1}, {0, 0}, {160, 160}))->gameObject();
        group = area->AddComponent<CanvasGroup>();
        tap = area->AddComponent<Button>();
        nonLocked = uibuild::AddRect(root, "NonLocked", uibuild::Full())->gameObject();
        locked = uibuild::AddRect(root, "Locked", uibuild::Full())->gameObject();
        passwordPanel = uibuild::AddRect(root, "Password", uibuild::Full())->gameObject();
        field =
            uibuild::AddRect(passwordPanel->transform(), "Input", uibuild::Box({0.5f, 0.5f}, {}, {600, 140}))
                ->gameObject()
                ->AddComponent<InputField>();
        submit = uibuild::AddButton(passwordPanel->transform(), "Ok",
                                    uibuild::Box({0.5f, 0.5f}, {0, -200}, {300, 140}), "OK");
        GameObject* holder = scene->CreateObject("Toggle");
        toggle = holder->AddComponent<UIDebugToggle>();
        // Loading is switched off and a password put in directly, so these tests do not depend on
        // a stored record. The low iteration count keeps the repeated checks quick.
        toggle->loadPassword = false;
        toggle->password = DebugPassword::Create("letmein", 50);
        toggle->debugToggle = group;
        toggle->toggleButton = tap;
        toggle->nonLockedPanel = nonLocked;
        toggle->lockedPanel = locked;
        toggle->passwordPanel = passwordPanel;
        toggle->passInput = field;
        toggle->passSubmitButton = submit;
        // Comes after the assignments because it hooks up the buttons and panels given above.
        toggle->Bind();
    }
    void TearDown() override { scene.reset(); }

    // Taps the hidden area `count` times, `gap` seconds of real time apart.
    void Taps(int count, float gap) {
        // The gap goes between taps only: 4 taps at 0.2 s span 0.6 s, and the clock stops at the
        // last one. A caller that wants a pause before or after has to advance the time itself.
        for (int i = 0; i < count; ++i) {
            if (i > 0) Time::Advance(gap);
            tap->onClick.Invoke();
        }
    }
    void Submit(const std::string& text) {
        field->SetText(text);
        submit->onClick.Invoke();
    }
    // The non-locked panel is on in both open states: together with the password panel while
    // locked, together with the locked panel once unlocked.
    void ExpectShown(bool nonLockedOn, bool lockedOn, bool passwordOn, float alpha) {
        EXPECT_EQ(nonLocked->activeSelf(), nonLockedOn);
        EXPECT_EQ(locked->activeSelf(), lockedOn);
        EXPECT_EQ(passwordPanel->activeSelf(), passwordOn);
        EXPECT_FLOAT_EQ(group->alpha, alpha);
    }

    // Owns the objects the raw pointers below refer to, so none of them may be used after TearDown
    // resets it.
    std::unique_ptr<Scene> scene;
    CanvasGroup* group = nullptr;
    Button* tap = nullptr;
    GameObject* nonLocked = nullptr;
    GameObject* locked = nullptr;
    GameObject* passwordPanel = nullptr;
    InputField* field = nullptr;
    Button* submit = nullptr;
    UIDebugToggle* toggle = nullptr;
};

TEST_F(DebugToggleTest, TapRhythmOpensThePasswordPanel) {
    ExpectShown(false, false, false, 0.0f);  // hidden and invisible at creation
    // Four taps 0.3 s apart span 0.9 s and are too slow; the four further down, 0.2 s apart, open
    // the panel.
    Taps(4, 0.3f);
    ExpectShown(false, false, false, 0.0f);
    Time::Advance(1.0f);
    Taps(3, 0.2f);
    ExpectShown(false, false, false, 0.0f);
    // Taps puts no gap before its first tap, so this makes the fourth tap follow the third by the
    // same 0.2 s.
    Time::Advance(0.2f);
    Taps(1, 0.0f);
    ExpectShown(true, false, true, 1.0f);  // the fourth quick tap: password panel, not the locked content
    // Once the panel is open a single tap closes it, and while locked the area turns invisible
    // again.
    Taps(1, 0.0f);
    ExpectShown(false, false, false, 0.0f);
}

TEST_F(DebugToggleTest, OnlyTheRightPasswordUnlocks) {
    Taps(4, 0.2f);
    for (const char* wrong : {"", "letmei", "letmein!", "LETMEIN"}) {
        Submit(wrong);
        // A wrong password leaves the panel open for another try.
        ExpectShown(true, false, true, 1.0f);
        EXPECT_TRUE(toggle->IsLocked());
    }
    Submit("letmein");
    EXPECT_FALSE(toggle->IsLocked());
    ExpectShown(true, true, false, 1.0f);
    // The field is emptied on success, so the password does not stay in it.
    EXPECT_EQ(field->text(), "");

    // Unlocked: one tap hides, one shows, and the area stays visible in between.
    Taps(1, 0.0f);
    ExpectShown(false, false, false, 1.0f);
    // After this pause a single tap is enough, so the rhythm is needed only while locked.
    Time::Advance(2.0f);
    Taps(1, 0.0f);
    ExpectShown(true, true, false, 1.0f);

    // With this set, hiding takes the alpha to 0 even when unlocked, where it stayed at 1 above.
    toggle->forceUnlockHideToggle = true;
    Taps(1, 0.0f);
    ExpectShown(false, false, false, 0.0f);
}

TEST_F(DebugToggleTest, WithoutAStoredPasswordNothingUnlocks) {
    // Must exist before the component is added, since the new toggle looks for the stored password
    // on creation.
    savetest::TempSaveFolder folder;
    GameObject* holder = scene->CreateObject("Toggle2");
    auto* fresh = holder->AddComponent<UIDebugToggle>();  // reads the (absent) setting at creation
    EXPECT_FALSE(fresh->password.has_value());
    fresh->passInput = field;
    fresh->lockedPanel = locked;
    fresh->passwordPanel = passwordPanel;
    // Only three fields are set, so Bind and SubmitPassword have to cope without the buttons, the
    // tap area and the non-locked panel.
    fresh->Bind();
    for (const char* text : {"", "letmein", "password"}) {
        field->SetText(text);
        // Called directly because the submit button belongs to the fixture's own toggle, which
        // would accept "letmein". The empty text is tried too: no password must not mean that an
        // empty one fits.
        fresh->SubmitPassword();
        EXPECT_TRUE(fresh->IsLocked());
    }
}

}  // namespace
}  // namespace gr
