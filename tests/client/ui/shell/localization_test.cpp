// The texts by key: the fallback "#" + key, the plain lookup, where documents come from before
// and after start-up, refused documents, stored and default languages, the labels, and the
// built-in documents themselves.

#include "client/ui/shell/game_localization.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/core/game_core.h"
#include "client/sound/bundled_sound_groups.h"
#include "client/sound/sound_player.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/ui/shell/language_document.h"
#include "client/ui/shell/localized_label.h"
#include "core/defs/definitions.h"
#include "engine/app/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "platform/fs/read_file.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

using Language = GameLocalization::LanguageType;
using engine::SystemLanguage;

// Shared ground for the tests that need a running world. Documents are put into the app's
// resources as literal JSON, the world's localization is reached through Texts(), and its
// complaints are read back from the engine log. The order of AddDocument and Texts() within a test
// decides what is loaded: a document present at the first Texts() is picked up then, a later one
// waits for a Localize or a language change.
class LocalizationTest : public engine::test::EngineTest {
 protected:
  GameLocalization& Texts() { return GameLocalization::Of(world); }
  void AddDocument(Language language, std::string text) {
    // The resource path is the folder plus the language's own name, so en is found under
    // "Localization/en"; a text stored under another path would count as a missing document.
    app.Resources().AddText("Localization/" + std::string(GameLocalization::LanguageName(language)), std::move(text));
  }
  int Warnings(const std::string& text) {
    int n = 0;
    for (const auto& line : engine.log->Lines()) {
      // The comparison yields 0 or 1, so this counts matching warning lines, not occurrences: a
      // line holding the text twice still adds one.
      n += line.Channel == EngineLogChannel::Warning && line.Text.find(text) != std::string::npos;
    }
    return n;
  }
};

TEST_F(LocalizationTest, MissingEmptyAndPresentTextsAndThePlainLookup) {
  // In this raw string the JSON carries an escaped backslash followed by n, so the parsed text
  // holds the two characters backslash and n, not a line break.
  AddDocument(Language::en, R"({"ok_key": "OK", "abc": "", "two_lines": "One.\\nTwo."})");
  GameLocalization& texts = Texts();
  ASSERT_TRUE(texts.IsInitialized());
  EXPECT_EQ(texts.Localize("ok_key"), "OK");
  EXPECT_EQ(texts.Localize(""), "#");
  // A key whose text is empty is shown like an unknown key, with the "#" fallback.
  EXPECT_EQ(texts.Localize("abc"), "#abc");
  EXPECT_EQ(texts.TryLocalize("nothing_key"), "#nothing_key");
  EXPECT_EQ(texts.Localize("two_lines"), "One.\\nTwo.") << "no line-break processing here";
  // The starting value proves that the two-argument lookup really writes: for "abc" it reports
  // success and replaces "untouched" with the empty text, where Localize gives "#abc".
  std::string text = "untouched";
  EXPECT_TRUE(texts.TryLocalize("abc", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(texts.TryLocalize("nothing_key", text));
  // HasLocalization asks whether there is something to show, so it says no to "abc" although the
  // plain lookup just found that key.
  EXPECT_FALSE(texts.HasLocalization("abc"));
  EXPECT_FALSE(texts.HasLocalization(""));
  EXPECT_TRUE(texts.HasLocalization("ok_key"));
}

TEST_F(LocalizationTest, BeforeAnyTableTheFirstLocalizeLoadsAndWarnsUntilALoadSucceedsWhileThePlainLookupDoesNeither) {
  GameLocalization& texts = Texts();  // no document yet: nothing loaded
  EXPECT_FALSE(texts.IsInitialized());
  std::string text;
  EXPECT_FALSE(texts.TryLocalize("ok_key", text));
  // Counted before the first Localize, so a warning from the failed plain lookup would show here.
  EXPECT_EQ(Warnings("Localization is not initializaed!"), 0);
  EXPECT_EQ(texts.Localize("ok_key"), "#ok_key");
  EXPECT_EQ(texts.Localize("ok_key"), "#ok_key");
  EXPECT_EQ(Warnings("Localization is not initializaed! ok_key"), 2) << "a failed load is tried again";
  // Adding the document alone changes nothing in the live object; the next Localize is what loads
  // it.
  AddDocument(Language::en, R"({"ok_key": "OK"})");
  EXPECT_FALSE(texts.TryLocalize("ok_key", text)) << "the plain lookup loads nothing";
  EXPECT_EQ(texts.Localize("ok_key"), "OK");
  EXPECT_EQ(texts.Localize("ok_key"), "OK");
  // Two warnings come from the failed tries and one from the call that loaded the table; the
  // fourth Localize finds a table and stays quiet.
  EXPECT_EQ(Warnings("Localization is not initializaed!"), 3);
}

TEST_F(LocalizationTest, SwitchingToAMissingOrRefusedDocumentKeepsTheTableAndLanguageAndRaisesNothing) {
  AddDocument(Language::en, R"({"ok_key": "OK"})");
  // The Russian text is spelled with Cyrillic letters that look like the Latin "OK" but differ in
  // bytes, so the comparisons below do tell the two tables apart.
  AddDocument(Language::ru, R"({"ok_key": "ОК"})");
  GameLocalization& texts = Texts();
  int changed = 0;
  // Added after Texts() has loaded English, so the counter sees only what happens from the first
  // ChangeLanguage on.
  texts.OnLocalizationChanged().Add([&] { ++changed; });
  texts.ChangeLanguage(Language::ru);
  EXPECT_EQ(texts.Localize("ok_key"), "ОК");
  EXPECT_EQ(texts.TableSource(), "Localization/ru");
  EXPECT_EQ(changed, 1);

  texts.ChangeLanguage(Language::ja);  // no document
  // The language must stay with the table: reporting ja here while Russian texts are shown would
  // leave the two out of step.
  EXPECT_EQ(texts.CurrentLanguage(), Language::ru);
  EXPECT_EQ(changed, 1);

  struct Case {
    const char* name;
    const char* document;
    const char* why;
  };
  // The nested-object case also holds a good "ok_key" with the Latin "OK". The lookup below still
  // gives the Russian text, so one bad member refuses the whole document and nothing of it is
  // merged in.
  for (const Case& c : {Case{"not JSON", "{\"ok_key\": ", "not JSON"},
                        Case{"an array", R"(["ok_key", "OK"])", "array, not an object"},
                        Case{"a number text", R"({"ok_key": 5})", "member \"ok_key\" is a number"},
                        Case{"a nested object", R"({"ok_key": "OK", "menu": {"a": "b"}})", "member \"menu\" is a object"},
                        Case{"a null", R"({"ok_key": null})", "is a null"}}) {
    SCOPED_TRACE(c.name);
    const std::string document = c.document;
    // This overload of the load takes the document's text directly, with a description of its
    // source that serves the error message.
    EXPECT_FALSE(texts.Initialize(Language::pl, &document, "the downloaded pl"));
    EXPECT_EQ(texts.CurrentLanguage(), Language::ru);
    EXPECT_EQ(texts.Localize("ok_key"), "ОК");
    EXPECT_EQ(changed, 1);
    // Taking the errors also empties the list; otherwise the second case would find two and fail
    // the count of one.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the language document of pl at the downloaded pl is refused"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("the texts of ru stay"), std::string::npos) << errors[0];
  }
}

TEST_F(LocalizationTest, AStoredLanguageIsLoadedAtFirstUseAndANumberOutsideTheSixteenReadsAsTheDeviceDefault) {
  for (const char* name : {"en", "ru", "ja"}) {
    // Each document's only text is its own language name, so a single Localize tells which
    // document was loaded.
    app.Resources().AddText(std::string("Localization/") + name, std::string(R"({"hello_key": ")") + name + "\"}");
  }
  struct Case {
    const char* name;
    float stored;  // NaN: no stored value
    const char* expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The fraction is cut off before the number is looked up, so 7.9 becomes 7, which is ja. The
  // valid numbers run from 0 to 15, hence 16 is the first one too large, and huge or infinite
  // values must be turned down as well.
  for (const Case& c : {Case{"none stored", nan, "en"}, Case{"ru", 3.0f, "ru"}, Case{"ja, a fraction", 7.9f, "ja"},
                        Case{"sixteen", 16.0f, "en"}, Case{"negative", -1.0f, "en"}, Case{"huge", 1e9f, "en"},
                        Case{"infinite", std::numeric_limits<float>::infinity(), "en"}}) {
    SCOPED_TRACE(c.name);
    // Drops the world's instance so that the next Texts() builds a fresh one and reads the stored
    // number again; without it every case after the first would see the language already loaded.
    world.Statics().Reset<GameLocalization>();
    // NaN is unequal even to itself, so the marker can only be recognised with isnan. The key is
    // deleted, not left alone, because preferences outlive the reset.
    if (std::isnan(c.stored)) {
      app.Prefs().DeleteKey("LanguageNumber");
    } else {
      app.Prefs().SetFloat("LanguageNumber", c.stored);
    }
    EXPECT_EQ(Texts().Localize("hello_key"), c.expected);
  }
  // The settings store's reader, when it gives one, is the stored language.
  world.Statics().Reset<GameLocalization>();
  app.Prefs().SetFloat("LanguageNumber", 3.0f);
  GameLocalization& texts = Texts();
  // The preference says 3, ru, while the reader says 7, ja: the reader wins.
  texts.SetStoredLanguageReader([] { return 7.0f; });
  EXPECT_EQ(texts.StoredLanguage(), Language::ja);
  // A reader's number out of range leads to the device default, en here, and not back to the
  // preference's ru.
  texts.SetStoredLanguageReader([] { return 42.0f; });
  EXPECT_EQ(texts.StoredLanguage(), Language::en);
}

TEST(LanguagesTest, DefaultLanguagesNamesNumbersAndMachineTranslations) {
  struct Case {
    SystemLanguage system;
    Language expected;
  };
  // Chinese without a named script counts as simplified, while traditional Chinese falls to
  // English even though zh_TW is among the languages. The cast 200 stands for a system value with
  // no enumerator, which must also end at English.
  for (const Case& c : {Case{SystemLanguage::Chinese, Language::zh_CN}, Case{SystemLanguage::ChineseSimplified, Language::zh_CN},
                        Case{SystemLanguage::ChineseTraditional, Language::en}, Case{SystemLanguage::Hindi, Language::en},
                        Case{SystemLanguage::French, Language::fr}, Case{SystemLanguage::Indonesian, Language::id},
                        Case{SystemLanguage::Italian, Language::it}, Case{SystemLanguage::Japanese, Language::ja},
                        Case{SystemLanguage::Korean, Language::ko}, Case{SystemLanguage::Polish, Language::pl},
                        Case{SystemLanguage::Portuguese, Language::pt}, Case{SystemLanguage::Russian, Language::ru},
                        Case{SystemLanguage::Spanish, Language::es}, Case{SystemLanguage::Thai, Language::th},
                        Case{SystemLanguage::Turkish, Language::tr}, Case{SystemLanguage::Vietnamese, Language::vi},
                        Case{SystemLanguage::German, Language::en}, Case{SystemLanguage::Ukrainian, Language::en},
                        Case{SystemLanguage::Arabic, Language::en}, Case{SystemLanguage::Unknown, Language::en},
                        Case{static_cast<SystemLanguage>(200), Language::en}}) {
    EXPECT_EQ(GameLocalization::GetDefaultLanguage(c.system), c.expected) << engine::SystemLanguageName(c.system);
  }
  EXPECT_EQ(GameLocalization::AllLanguageTypes().size(), 16u);
  EXPECT_EQ(GameLocalization::LanguageName(Language::zh_TW), "zh_TW");
  // 15 is the last number, so 15.5 still names a language after the cut.
  EXPECT_EQ(GameLocalization::LanguageFromNumber(15.5f), Language::tr);
  // Truncation makes this 0, which is en; the first negative number without a language is
  // therefore -1.
  EXPECT_EQ(GameLocalization::LanguageFromNumber(-0.5f), Language::en) << "truncated toward zero";
  // No language comes back at all here: choosing the default is left to the caller, as the
  // stored-language test shows.
  EXPECT_FALSE(GameLocalization::LanguageFromNumber(-1.0f).has_value());
  for (Language l : GameLocalization::AllLanguageTypes()) {
    EXPECT_EQ(GameLocalization::IsMachineLocalization(l), l != Language::en && l != Language::ru);
  }
}

TEST(LanguagesTest, TheDeviceOfTheWorldGivesTheDefault) {
  // Thai keeps the outcomes apart. English is both language 0 and a common fallback, so only a
  // default other than English proves that the out-of-range 99 below leads to the device's
  // language.
  engine::test::EngineHarness harness([](engine::ApplicationSettings& s) { s.Device.Language = SystemLanguage::Thai; });
  harness.world.App().Resources().AddText("Localization/th", R"({"ok_key": "ตกลง"})");
  harness.world.App().Prefs().SetFloat("LanguageNumber", 99.0f);
  EXPECT_EQ(GameLocalization::Of(harness.world).Localize("ok_key"), "ตกลง");
}

class LabelTest : public LocalizationTest {
 protected:
  // Both documents are in place before a test body runs, so the first label finds its table
  // whichever language is asked for.
  LabelTest() {
    AddDocument(Language::en, R"({"intro_key": "HELLO WORLD", "two_key": "One.\\nTwo."})");
    AddDocument(Language::ru, R"({"intro_key": "ПРИВЕТ МИР", "two_key": "Раз.\\nДва."})");
  }
};

TEST_F(LabelTest, ALabelShowsItsKeysTextFollowsTheLanguageAndCatchesUpWhenShownAgain) {
  auto& object = world.CreateObject("Label");
  // The label takes its key from the text already on the component, so the key is set before the
  // label gets its first step.
  object.AddComponent<engine::RichText>().SetText("two_key");
  auto& label = object.AddComponent<LocalizedLabel>();
  Step();
  EXPECT_EQ(object.GetComponent<engine::RichText>()->GetText(), "One.\nTwo.");
  // The key is remembered apart from the shown text, which has by now replaced it; a later
  // language change depends on this.
  EXPECT_EQ(label.GetKey(), "two_key");

  auto& plain = world.CreateObject("Plain");
  plain.AddComponent<engine::Text>().SetText("two_key");
  plain.AddComponent<LocalizedLabel>();
  auto& caps = world.CreateObject("Caps");
  caps.AddComponent<engine::RichText>().SetText("intro_key");
  // Normalizing keeps the first letter and lowers the rest, so "HELLO WORLD" becomes "Hello
  // world". The Russian check further down shows that it works on letters outside ASCII too.
  caps.AddComponent<LocalizedLabel>()._normalizeCaps = true;
  Step();
  EXPECT_EQ(plain.GetComponent<engine::Text>()->GetText(), "One.\\nTwo.") << "a plain label alone keeps backslash-n";
  EXPECT_EQ(caps.GetComponent<engine::RichText>()->GetText(), "Hello world");

  // Hidden before the change, so the label misses it and has to catch up later.
  plain.SetActive(false);
  Texts().ChangeLanguage(Language::ru);
  // No step lies between the change and this check: active labels are rewritten within
  // ChangeLanguage itself.
  EXPECT_EQ(object.GetComponent<engine::RichText>()->GetText(), "Раз.\nДва.");
  EXPECT_EQ(caps.GetComponent<engine::RichText>()->GetText(), "Привет мир");
  EXPECT_EQ(plain.GetComponent<engine::Text>()->GetText(), "One.\\nTwo.") << "hidden: no work";
  // Activation alone refreshes the text, again without a step.
  plain.SetActive(true);
  EXPECT_EQ(plain.GetComponent<engine::Text>()->GetText(), "Раз.\\nДва.");
}

// Every built-in document reads, English has every key the code asks for, and the others hold
// no key English lacks (a misspelt key would never be shown).
TEST(BuiltInDocumentsTest, SixteenDocumentsReadAndEnglishIsComplete) {
  const std::filesystem::path folder = testsupport::BundledDataDir() / "Localization";
  LanguageTexts english;
  for (Language l : GameLocalization::AllLanguageTypes()) {
    const std::string name(GameLocalization::LanguageName(l));
    SCOPED_TRACE(name);
    // An unreadable file is replaced by the word "missing", which is not JSON, so the read reports
    // an error and the assertion below stops the test instead of passing over an empty table.
    const LanguageDocumentRead read = ReadLanguageDocument(ReadRegularFile(folder / (name + ".json"), kMaxLanguageDocumentBytes).Content.value_or("missing"));
    ASSERT_EQ(read.Error, "");
    // The later languages are compared with this copy, so en has to come first in
    // AllLanguageTypes; a language ahead of it would be checked against an empty table.
    if (l == Language::en) english = read.Texts;
    for (const auto& [key, text] : read.Texts) {
      EXPECT_TRUE(english.contains(key)) << key;
      EXPECT_FALSE(text.empty()) << key;
    }
  }
  for (const std::string& key : test::KeysTheShellUses()) EXPECT_TRUE(english.contains(key)) << key;
}

// What a translation must carry over from English: the "{0}"-style places the code fills and the
// rich-text tags, each as often as English has it, in any order (word order differs by language).
std::multiset<std::string> PlacesAndTags(const std::string& text) {
  // Matches a numbered place with or without a format, such as "{0}" or "{0:N1}", and anything in
  // angle brackets. A place with a name instead of digits is not matched.
  static const std::regex kPlaceOrTag(R"(\{[0-9]+(:[^}]*)?\}|<[^<>]+>)");
  // A multiset ignores order but keeps counts: "<b>{0}</b> {0}" gives "<b>", "</b>" and "{0}"
  // twice, so a translation that drops one "{0}" compares unequal. The format is part of the
  // entry, so it has to match as well.
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceOrTag); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// Every language is whole: a player who picks one sees no "#key", and no text drops or invents a
// number the code puts in or a tag that styles it.
TEST(BuiltInDocumentsTest, EveryDocumentHoldsEnglishsKeysEachWithItsPlacesAndTags) {
  const std::filesystem::path folder = testsupport::BundledDataDir() / "Localization";
  const auto read = [&](Language l) {
    return ReadLanguageDocument(ReadRegularFile(folder / (std::string(GameLocalization::LanguageName(l)) + ".json"), kMaxLanguageDocumentBytes).Content.value_or("missing"));
  };
  // English is read ahead of the loop, so this test does not depend on the order of the languages.
  const LanguageDocumentRead english = read(Language::en);
  ASSERT_EQ(english.Error, "");
  for (Language l : GameLocalization::AllLanguageTypes()) {
    if (l == Language::en) continue;
    const std::string name(GameLocalization::LanguageName(l));
    SCOPED_TRACE(name);
    const LanguageDocumentRead document = read(l);
    ASSERT_EQ(document.Error, "");
    std::vector<std::string> missing;
    for (const auto& [key, text] : english.Texts) {
      const auto found = document.Texts.find(key);
      if (found == document.Texts.end()) {
        // Missing keys are gathered and not failed one by one, so the other keys of the document
        // are still compared.
        missing.push_back(key);
        continue;
      }
      EXPECT_FALSE(found->second.empty()) << key;
      EXPECT_EQ(PlacesAndTags(found->second), PlacesAndTags(text)) << key << ": " << found->second;
    }
    // One line for a document far behind, naming the first keys it lacks.
    std::string named;
    for (size_t i = 0; i < missing.size() && i < 5; ++i) named += " " + missing[i];
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys of English have no text in " << name << ":" << named;
    // The reverse direction: a key that only the translation has is an error too.
    for (const auto& [key, text] : document.Texts) EXPECT_TRUE(english.Texts.contains(key)) << key;
  }
}

// The road of documents through start-up: the app's own until the core is up, then once more
// through the resource manager, every active label following.
TEST(LocalizationBootTest, BuiltInUntilTheCoreIsUpThenReloadedOnceThroughTheResourceManager) {
  engine::test::EngineHarness harness;
  engine::World& world = harness.world;
  AppSettings settings;
  settings.BundledDataFolder = testsupport::BundledDataDir();
  settings.DefinitionsPath = testsupport::BundledDefinitionsPath();
  AddBundledResources(world.App().Resources(), settings);
  RegisterGameCoreResources(world);
  // The silent sound groups the game's runner registers: the sound controller loads them.
  RegisterBundledSoundGroups(world.App().Resources(), *testsupport::BundledGameDefinitions());
  client::InstallAudioMixer(world);  // and the location sounds' player its mixer
  client::InstallTutorialWindows(world);  // and the tutorial its path line
  // Stored before the core starts, because the first load reads it; 3 is ru.
  world.App().Prefs().SetFloat("LanguageNumber", 3.0f);
  GameCore::InitializeGameCore(world);
  GameCore& core = *GameCore::Instance(world);

  GameLocalization& texts = GameLocalization::Of(world);
  int changed = 0;
  // The built-in table is already loaded by now, so the counter covers only the reload through the
  // resource manager.
  texts.OnLocalizationChanged().Add([&] { ++changed; });
  EXPECT_EQ(texts.TableSource(), "Localization/ru");
  auto& object = world.CreateObject("Label");
  object.AddComponent<engine::Text>().SetText("cancel_key");
  object.AddComponent<LocalizedLabel>();
  // Lets the label read its key and show its text first; overwritten any earlier, it could take
  // "stale" for its key.
  harness.driver.Step();
  // The language stays ru across the reload, so the right text alone would prove nothing. With
  // "stale" in its place, the last check passes only if the reload rewrote the label.
  object.GetComponent<engine::Text>()->SetText("stale");

  ASSERT_TRUE(harness.driver.RunUntilServed([&] { return core.IsSessionStarted(); }, std::chrono::seconds(60)));
  // The event is raised for a new table even though the language is the same, and exactly once.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(texts.TableSource(), "the resource manager's ru");
  EXPECT_EQ(texts.Localize("cancel_key"), "Отмена");
  EXPECT_EQ(object.GetComponent<engine::Text>()->GetText(), "Отмена");
  test::RefuseOpenRequests(harness);
  world.DestroyAllObjects();
}

}  // namespace
}  // namespace cairn::ui
