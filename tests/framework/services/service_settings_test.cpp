// Service settings: resolving an entry's service class, the collection's lookups, settings by
// their service, reference services, paths of fields, and the outside-name maps.

#include "framework/services/service_settings.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "framework/services/dummy_field.h"
#include "framework/services/outside_class_names.h"

namespace cairn {
namespace {

using types::Type;

// ---- services and settings of a small application ----

class StubService : public IService<> {
 public:
  // The stubs keep no handlers, always report Null and inject nothing. The tests on them are thus
  // about resolving classes and finding settings, and no state of a service can influence a
  // result.
  bool IsNecessary() const override { return false; }
  void AddOnChangeState(const Handler<ServiceState>&) override {}
  void RemoveOnChangeState(const Handler<ServiceState>&) override {}
  ServiceState State() const override { return ServiceState::Null; }
  void Inject(ServicesManager&) override {}
  async::Task<bool> Initialize() override { return async::FromResult(true); }
  bool IsEnoughSettings(const ServiceSettings*, std::vector<std::exception_ptr>*) override { return true; }
};
// Inherits the implicit default constructor, which lets CreateReferenceService make one from the
// class alone.
class AnalyticsStub : public StubService {
 public:
  CAIRN_TYPE(AnalyticsStub, "Tests.Settings.AnalyticsStub", types::Interfaces<IService<>>);
};
class TimeStub : public StubService {
 public:
  CAIRN_TYPE(TimeStub, "Tests.Settings.TimeStub", types::Interfaces<IService<>>);
};
// Its registered base is TimeStub. That makes it the probe for exact matching: an entry for this
// class must not be found when TimeStub is asked for.
class SpecialTimeStub final : public TimeStub {
 public:
  CAIRN_TYPE(SpecialTimeStub, "Tests.Settings.SpecialTimeStub", types::Base<TimeStub>);
};
class UnmadeService final : public StubService {
 public:
  CAIRN_TYPE(UnmadeService, "Tests.Settings.UnmadeService", types::Interfaces<IService<>>);
  // Declaring this constructor removes the implicit default one. The class can still be registered
  // and looked up, but making it by class ends in MissingConstructorError.
  explicit UnmadeService(int) {}
};

// The service these settings belong to is given by the argument of the interface, not by a field.
// GetServiceSettingsBaseOnType goes from AnalyticsSettings to AnalyticsStub and from there to the
// entry.
struct AnalyticsSettings : IServiceSettings<AnalyticsStub> {
  CAIRN_TYPE(AnalyticsSettings, "Tests.Settings.AnalyticsSettings", types::Interfaces<IServiceSettings<AnalyticsStub>>);
  explicit AnalyticsSettings(int key = 0) : Key(key) {}
  // Tells the objects apart for a reader only. The expectations compare shared pointers, so two
  // settings with equal keys would still count as different.
  int Key;
};
struct TimeSettings : IServiceSettings<TimeStub> {
  CAIRN_TYPE(TimeSettings, "Tests.Settings.TimeSettings", types::Interfaces<IServiceSettings<TimeStub>>);
};
struct LooseSettings : IServiceSettings<> {  // names no service
  CAIRN_TYPE(LooseSettings, "Tests.Settings.LooseSettings", types::Interfaces<IServiceSettings<>>);
};
// Registered and default constructible, yet no IService. A refusal to make it as a service
// therefore comes from the missing interface and not from a missing constructor.
struct NotASettingsService {
  CAIRN_TYPE(NotASettingsService, "Tests.Settings.NotAService");
};

struct Leaf {
  CAIRN_TYPE(Leaf, "Tests.Settings.Leaf");
  // The text given here is what FindField looks for, and it also appears in DummyField's name and
  // error line. Changing it means changing the expectations below.
  CAIRN_DESCRIBE(type) { type.Field("delay", &Leaf::delay); }
  int delay = 5;
};
// One pointer is filled and the other stays null, so a path can be walked both to its end and into
// a gap halfway.
struct Root {
  CAIRN_TYPE(Root, "Tests.Settings.Root");
  CAIRN_DESCRIBE(type) { type.Field("leaf", &Root::leaf).Field("missing", &Root::missing); }
  std::shared_ptr<Leaf> leaf = std::make_shared<Leaf>();
  std::shared_ptr<Leaf> missing;
};

// An entry's stored name can only resolve to a class added here, under the assembly name passed to
// Install. A new test class has to be added to this list before it can be named in an entry.
void DeclareSettingsTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<AnalyticsStub>()
      .Add<TimeStub>()
      .Add<SpecialTimeStub>()
      .Add<UnmadeService>()
      .Add<AnalyticsSettings>()
      .Add<TimeSettings>()
      .Add<LooseSettings>()
      .Add<NotASettingsService>()
      .Add<Leaf>()
      .Add<Root>();
}

// The form is class name, comma, assembly name. The second part must equal the name used in
// SetUpTestSuite, or the entry would resolve to nothing.
constexpr const char* kAnalytics = "Tests.Settings.AnalyticsStub, Cairn.Tests.Settings";
constexpr const char* kTime = "Tests.Settings.TimeStub, Cairn.Tests.Settings";

// Copies the texts of one channel in the order they were logged. Tests can then compare a whole
// vector, which checks the wording, the order and that nothing else was logged on that channel.
std::vector<std::string> LinesOf(const CapturingEngineLog& log, EngineLogChannel channel) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines()) {
    if (line.Channel == channel) out.push_back(line.Text);
  }
  return out;
}

class ServiceSettingsTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite. It installs into the
  // process-wide registry, because TypeOf and the entries' name lookups are used here without a
  // registry of their own.
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Settings", &DeclareSettingsTypes);
  }

  std::vector<std::string> Plain() const { return LinesOf(*log, EngineLogChannel::Plain); }

  // A new fixture object is made for each test, so each starts with an empty log. It is shared
  // because entries and collections take the pointer as well.
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
};

TEST_F(ServiceSettingsTest, AnEntryResolvesItsClassAndLogsEachResolution) {
  struct Case {
    const char* name;
    ServiceSettings entry;
    Type expected;
    // True where no result is kept: a null outcome, or a reference whose class disagrees with the
    // stored name. Each read then logs a line of its own.
    bool resolvesEveryRead;
  };
  // Serves as the reference of two cases, once with an empty stored name and once with TimeStub's.
  // Both must yield the class of the object itself, whatever the name says.
  const auto timeStub = std::make_shared<SpecialTimeStub>();
  std::vector<Case> cases;
  cases.push_back({"by name, then cached", ServiceSettings(true, kAnalytics), types::TypeOf<AnalyticsStub>(), false});
  cases.push_back({"no name, no reference", ServiceSettings(true, ""), nullptr, true});
  cases.push_back({"unknown name", ServiceSettings(true, "Tests.Settings.Gone, Cairn.Tests.Settings"), nullptr, true});
  // The stray bracket makes the name unparsable. An entry has to answer that with a null class,
  // just like an unknown name, and not let an exception out.
  cases.push_back({"malformed name", ServiceSettings(true, "Tests.Settings.[Gone"), nullptr, true});
  cases.push_back({"reference without name", ServiceSettings(true, "", {}, timeStub), types::TypeOf<SpecialTimeStub>(), false});
  // The reference's own class differs from the stored one, so every read resolves again.
  cases.push_back({"reference under another name", ServiceSettings(true, kTime, {}, timeStub),
                   types::TypeOf<SpecialTimeStub>(), true});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one log, so without this the line counts of earlier cases would be added to
    // the current one.
    log->Clear();
    c.entry.SetLog(log);
    EXPECT_EQ(c.entry.ServiceType(), c.expected);
    // The repeat is what tells a cached class from one resolved again: the value is the same
    // either way and only the log shows the difference.
    EXPECT_EQ(c.entry.ServiceType(), c.expected);
    // Counts as the third read, since it resolves the class too. An uncached entry thus logs 3
    // lines, while a cached one stays at the 1 line of the first read.
    EXPECT_EQ(c.entry.HasInAssemblies(), c.expected != nullptr);
    const std::vector<std::string> lines = Plain();
    // Has to be the fatal form: front() on an empty vector would be undefined behaviour.
    ASSERT_EQ(lines.size(), c.resolvesEveryRead ? 3u : 1u);  // three reads
    EXPECT_EQ(lines.front(), "[AnalyticsService] typeName " + c.entry.ServiceTypeName());
  }
}

TEST_F(ServiceSettingsTest, LookupsTakeTheFirstExactMatchInAssetOrder) {
  // Both have the same class, so only their place in the entry's list decides which one is
  // returned.
  const auto first = std::make_shared<AnalyticsSettings>(1);
  const auto second = std::make_shared<AnalyticsSettings>(2);
  const auto time = std::make_shared<TimeSettings>();
  // The time settings stand before the analytics ones although the entry is for AnalyticsStub. A
  // request by the common interface then gives a different object than a request by class, which
  // shows that the list is searched in order.
  const ServiceSettingsCollection collection(
      {ServiceSettings(false, kAnalytics, {time, first, second}),  // disabled, still found
       ServiceSettings(true, kAnalytics), ServiceSettings(true, "Tests.Settings.SpecialTimeStub, Cairn.Tests.Settings")},
      log);
  // Taken by reference on purpose, as lookups return the address of an element in the collection's
  // own list. Comparing with a copy would fail, and a returned pointer must not outlive the
  // collection.
  const auto& entries = collection.ServiceSettingsList();
  EXPECT_EQ(collection.GetServiceSettings(kAnalytics), &entries[0]);
  // Only the case of the letters differs from the stored name, so the comparison is case
  // sensitive.
  EXPECT_EQ(collection.GetServiceSettings("tests.settings.analyticsstub, Cairn.Tests.Settings"), nullptr);
  // Entries 0 and 1 both name AnalyticsStub. The first wins even though it is disabled and the
  // second is not, so callers that care must check the enabled flag themselves.
  EXPECT_EQ(collection.GetServiceSettings<AnalyticsStub>(), &entries[0]);
  EXPECT_EQ(collection.GetServiceSettings(types::TypeOf<SpecialTimeStub>()), &entries[2]);
  // No match through a base class or an interface.
  EXPECT_EQ(collection.GetServiceSettings<TimeStub>(), nullptr);
  EXPECT_EQ(collection.GetServiceSettings<IService<>>(), nullptr);
  // A null class is answered with no entry. It must not match an entry whose own class failed to
  // resolve to null.
  EXPECT_EQ(collection.GetServiceSettings(nullptr), nullptr);

  EXPECT_EQ(entries[0].GetSetting<AnalyticsSettings>(), first);
  // Settings inside an entry do match through an interface, unlike the services above. With the
  // list time, first, second, IServiceSettings<AnalyticsStub> skips time and gives first, while
  // IServiceSettings<> already fits time.
  EXPECT_EQ(entries[0].GetSetting<IServiceSettings<AnalyticsStub>>(), first);
  EXPECT_EQ(entries[0].GetSetting<IServiceSettings<>>(), time);
  EXPECT_EQ(entries[1].GetSetting<AnalyticsSettings>(), nullptr);
}

TEST_F(ServiceSettingsTest, SettingsFindTheEntryOfTheServiceTheyAreFor) {
  const auto analytics = std::make_shared<AnalyticsSettings>(7);
  // The entry for TimeStub comes first and has no settings, so finding the analytics object proves
  // that the search goes by service class and not by position.
  const ServiceSettingsCollection collection({ServiceSettings(true, kTime), ServiceSettings(true, kAnalytics, {analytics})},
                                             log);
  EXPECT_EQ(collection.GetServiceSettingsBaseOnType<AnalyticsSettings>(), analytics);
  EXPECT_EQ(collection.GetServiceSettingsBaseOnType<TimeSettings>(), nullptr);  // listed, without settings
  EXPECT_TRUE(LinesOf(*log, EngineLogChannel::Error).empty());

  // TimeStub has no entry at all here, whereas above it had one with an empty list. Both give null
  // without an error, so a caller can't tell the two apart from the result.
  const ServiceSettingsCollection withoutTime({ServiceSettings(true, kAnalytics)}, log);
  EXPECT_EQ(withoutTime.GetServiceSettingsBaseOnType<TimeSettings>(), nullptr);
  EXPECT_TRUE(LinesOf(*log, EngineLogChannel::Error).empty()) << "an unlisted service is no error";

  // IServiceSettings<> carries no service class, so there is no entry to search for. This is the
  // one null result that is also logged as an error, as no content of the asset could ever satisfy
  // the request.
  EXPECT_EQ(collection.GetServiceSettingsBaseOnType<LooseSettings>(), nullptr);
  EXPECT_EQ(LinesOf(*log, EngineLogChannel::Error),
            std::vector<std::string>{"[ServiceSettingsCollection] Tests.Settings.LooseSettings does not implement "
                                     "IServiceSettings<T> — cannot resolve settings."});
}

TEST_F(ServiceSettingsTest, AReferenceServiceIsMadeAnewByClass) {
  const ServiceSettings entry(true, kAnalytics);
  // Works on a const entry: the made object is handed to the caller and the entry stays as it was.
  const std::shared_ptr<IService<>> made = entry.CreateReferenceService(types::TypeOf<AnalyticsStub>());
  ASSERT_NE(made, nullptr);
  // The pointer is typed as the interface, so the registry is asked for the class of the object
  // behind it.
  EXPECT_EQ(types::ApplicationTypes().RuntimeTypeOf(*made), types::TypeOf<AnalyticsStub>());
  // The first object is still held by made, so a different address can only mean a second object
  // and not reused memory.
  EXPECT_NE(entry.CreateReferenceService(types::TypeOf<AnalyticsStub>()), made);
  EXPECT_EQ(entry.ReferenceService(), nullptr) << "not kept";
  EXPECT_THROW(static_cast<void>(entry.CreateReferenceService(types::TypeOf<NotASettingsService>())), std::invalid_argument);
  EXPECT_THROW(static_cast<void>(entry.CreateReferenceService(nullptr)), std::invalid_argument);
  // The class passes the check for IService and fails one step later, at construction. Hence the
  // exception differs from the two refusals above, which concern the argument itself.
  EXPECT_THROW(static_cast<void>(entry.CreateReferenceService(types::TypeOf<UnmadeService>())),
               types::MissingConstructorError);
  EXPECT_EQ(ServiceSettings::referenceServiceName(), "_referenceService");
}

TEST_F(ServiceSettingsTest, DummyFieldsReadTheirFirstFieldAndWriteTheirLast) {
  const Type root = types::TypeOf<Root>();
  const Type leaf = types::TypeOf<Leaf>();
  // Each field must belong to the class of the value before it: leaf is found on Root and gives a
  // Leaf, where delay is found. Name joins the parts with a dot, and FieldType is that of the last
  // part.
  const DummyField path({root->FindField("leaf"), leaf->FindField("delay")}, log);
  EXPECT_EQ(path.Name(), "leaf.delay");
  EXPECT_EQ(path.FieldType(), types::TypeOf<int>());
  // An empty path is refused at construction, so a DummyField has a first and a last field to work
  // with.
  EXPECT_THROW(DummyField({}, log), std::invalid_argument);

  Root target;
  // Refers to the local object instead of copying it, which is why the writes below can be checked
  // on target itself.
  const types::Object object = types::ObjectRef(target);
  // The first field's value: the object in between, not the end of the path.
  EXPECT_EQ(std::any_cast<std::shared_ptr<Leaf>>(path.GetValue(object)), target.leaf);
  // Reading from an object of the wrong class yields an empty any and one error line, not an
  // exception. The count of 1 that follows also shows that the successful read before it logged
  // nothing.
  EXPECT_FALSE(path.GetValue(types::ObjectRef(*target.leaf)).has_value()) << "a leaf has no field leaf";
  EXPECT_EQ(LinesOf(*log, EngineLogChannel::Error).size(), 1u);

  // Writing follows the path further than reading does: it takes the Leaf out of target and sets
  // delay there.
  path.SetValue(object, 9);
  EXPECT_EQ(target.leaf->delay, 9);
  // A field of another class than the current object's is passed over; a missing object in
  // between ends the walk without writing.
  DummyField({leaf->FindField("delay")}, log).SetValue(object, 11);
  // Still the 9 written before. The path has the single field delay of Leaf, the object is a Root,
  // and so 11 is written nowhere.
  EXPECT_EQ(target.leaf->delay, 9);
  // The walk finds null at missing and stops. It must not make a Leaf to get further, which the
  // check for a null pointer confirms.
  DummyField({root->FindField("missing"), leaf->FindField("delay")}, log).SetValue(object, 12);
  EXPECT_EQ(target.missing, nullptr);
  EXPECT_EQ(target.leaf->delay, 9);

  // Drops the error of the failed read, so that the next comparison sees only what the mismatched
  // write logs.
  log->Clear();
  // A value of the wrong type is both logged and thrown. The line lists the path as pairs of type
  // and name, then the last field, and ends with the refused value, here soon.
  EXPECT_THROW(path.SetValue(object, std::string("soon")), std::invalid_argument);
  EXPECT_EQ(LinesOf(*log, EngineLogChannel::Error),
            std::vector<std::string>{"Tests.Settings.Leaf leaf, System.Int32 delay System.Int32 delay soon"});
  EXPECT_THROW(path.SetValue(types::Object(), 1), std::invalid_argument);
  EXPECT_FALSE(path.TryGetTargetInstance());
}

// ---- outside names ----

struct NamedAlpha {
  CAIRN_TYPE(NamedAlpha, "Tests.Outside.Alpha");
  CAIRN_DESCRIBE(type) { type.Attribute(OutsideTypeNameAttribute("Alpha")); }
  virtual ~NamedAlpha() = default;
};
struct AlphaChild : NamedAlpha {  // inherits the name
  CAIRN_TYPE(AlphaChild, "Tests.Outside.AlphaChild", types::Base<NamedAlpha>);
};
// Has the attribute but no usable name. The scan must report it and go on, and it counts as failed
// in the summary line.
struct NamedEmpty {
  CAIRN_TYPE(NamedEmpty, "Tests.Outside.Empty");
  CAIRN_DESCRIBE(type) { type.Attribute(OutsideTypeNameAttribute("")); }
};
// Declared with CAIRN_STRUCT where the others use CAIRN_TYPE, so the scan has to take up both
// kinds.
struct NamedGamma {
  CAIRN_STRUCT(NamedGamma, "Tests.Outside.Gamma");
  CAIRN_DESCRIBE(type) { type.Attribute(OutsideTypeNameAttribute("Gamma")); }
};
// Without the attribute it is absent from the maps built by scanning, yet a config entry can still
// give it a name.
struct Unnamed {
  CAIRN_TYPE(Unnamed, "Tests.Outside.Unnamed");
};

void DeclareOutsideTypes(types::AssemblyBuilder& assembly) {
  // The order matters: NamedAlpha is scanned before AlphaChild, which makes the child the one that
  // overwrites the name Alpha. Swapping them would change the expected class and the warning.
  assembly.Add<NamedAlpha>().Add<AlphaChild>().Add<NamedEmpty>().Add<NamedGamma>().Add<Unnamed>();
}

class OutsideNamesTest : public ::testing::Test {
 protected:
  // Uses a registry of its own instead of the process-wide one, so classes installed by other
  // suites can't add names or warnings to the results.
  void SetUp() override { registry.Install(types::AssemblySlot::Tests, "Cairn.Tests.Outside", &DeclareOutsideTypes); }

  // Wraps the config in a source function, the form Build expects. The lambda holds the shared
  // pointer by value, so the config lives as long as the source does.
  OutsideClassNameMaps Build(std::shared_ptr<OutsideClassNameLibraryConfig> config) {
    return OutsideClassNameMaps::Build([config] { return config; }, registry, log);
  }
  static std::shared_ptr<OutsideClassNameLibraryConfig> Config(std::vector<OutsideClassNameLibraryConfig::Config> entries) {
    auto config = std::make_shared<OutsideClassNameLibraryConfig>();
    // Sets the list even when it has no elements. An empty list and an unset one are different
    // inputs to Build, and the second needs a reset.
    config->Configs = std::move(entries);
    return config;
  }
  std::vector<std::string> Lines(EngineLogChannel channel) const { return LinesOf(log, channel); }

  types::TypeRegistry registry;
  CapturingEngineLog log;
};

TEST_F(OutsideNamesTest, WithoutABakedConfigTheAttributesNameTheClasses) {
  // The empty braces stand for no source at all, which is what sends Build to the attributes. A
  // source that returns a config, even an empty one, does not.
  const OutsideClassNameMaps maps = OutsideClassNameMaps::Build({}, registry, log);
  const Type alpha = registry.Of<NamedAlpha>();
  const Type child = registry.Of<AlphaChild>();
  EXPECT_EQ(maps.GetType("Alpha"), child) << "the subclass inherits the name and comes later";
  // The two maps are not mirror images: both classes lead to Alpha, while Alpha leads to just one
  // of them.
  EXPECT_EQ(maps.GetOutsideName(alpha), "Alpha");
  EXPECT_EQ(maps.GetOutsideName(child), "Alpha");
  EXPECT_EQ(maps.GetType("Gamma"), registry.Of<NamedGamma>());
  EXPECT_EQ(Lines(EngineLogChannel::Warning),
            (std::vector<std::string>{"[OutsideClassNameLibrary] No baked OutsideClassNameLibraryConfig in Resources — "
                                      "falling back to runtime domain reflection.",
                                      "[OutsideClassNameLibrary] Duplicate OutsideName 'Alpha' — was 'Tests.Outside.Alpha', "
                                      "now 'Tests.Outside.AlphaChild'. Overwriting."}));
  EXPECT_EQ(Lines(EngineLogChannel::Error),
            std::vector<std::string>{"[OutsideClassNameLibrary] Type 'Tests.Outside.Empty' has an [OutsideTypeName] with "
                                     "null/empty Name — skipped."});
  // Names counts distinct names, the summary counts loaded entries. Here the names are Alpha,
  // Gamma and the framework's own one, so 3 + 1 gives 4 loaded entries, with the empty name as the
  // 1 failure.
  const int loaded = maps.Names().Count() + 1;  // Alpha twice
  EXPECT_EQ(Lines(EngineLogChannel::Plain),
            std::vector<std::string>{"[OutsideClassNameLibrary] Loaded " + std::to_string(loaded) +
                                     " entries via domain reflection (1 failed — see errors above)."});

  std::string name;
  Type type = nullptr;
  EXPECT_FALSE(maps.TryGetOutsideName(registry.Of<Unnamed>(), name));
  EXPECT_FALSE(maps.TryGetType("Beta", type));
  EXPECT_THROW(static_cast<void>(maps.GetOutsideName(registry.Of<Unnamed>())), KeyNotFoundError);
  // Caught by hand because the text of the exception is checked too. The two getters differ in
  // what they throw: a missing name is an invalid_argument, a missing class a KeyNotFoundError.
  try {
    static_cast<void>(maps.GetType("Beta"));
    ADD_FAILURE() << "found";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "Type Beta not found");
  }
}

TEST_F(OutsideNamesTest, ABakedConfigIsTheOnlySource) {
  // With a config present the attributes are not consulted, so even the framework's own name is
  // absent and both counts are 0.
  const OutsideClassNameMaps empty = Build(Config({}));
  EXPECT_EQ(empty.Names().Count(), 0);
  EXPECT_EQ(empty.ReverseNames().Count(), 0);
  EXPECT_TRUE(Lines(EngineLogChannel::Warning).empty());
  EXPECT_EQ(Lines(EngineLogChannel::Plain),
            std::vector<std::string>{"[OutsideClassNameLibrary] Loaded 0/0 entries from baked config."});

  log.Clear();
  auto missing = std::make_shared<OutsideClassNameLibraryConfig>();
  // An unset list ends the build with a warning and without the summary line, whereas the empty
  // list above gave a summary of 0/0 and no warning.
  missing->Configs.reset();
  EXPECT_EQ(Build(missing).Names().Count(), 0);
  EXPECT_EQ(Lines(EngineLogChannel::Warning),
            std::vector<std::string>{"[OutsideClassNameLibrary] Config asset has a null Configs array — nothing to load."});
  EXPECT_TRUE(Lines(EngineLogChannel::Plain).empty());
}

TEST_F(OutsideNamesTest, ConfigEntriesAreLoadedOrSkippedOneByOne) {
  // Entries are numbered from 0 in the messages. Entries 0 to 3 load, with warnings for 1 and 3.
  // Entries 4, 5 and 6 fail for an empty name, an unknown class and an unparsable one, which gives
  // 4/7 and 3 errors.
  const OutsideClassNameMaps maps = Build(Config({
      {"Tests.Outside.Alpha, Cairn.Tests.Outside", "First"},
      {"Tests.Outside.Unnamed, Cairn.Tests.Outside", "First"},      // the name moves to Unnamed
      {"Tests.Outside.Gamma, Cairn.Tests.Outside", "Old"},
      {"Tests.Outside.Gamma, Cairn.Tests.Outside", "New"},          // Gamma is renamed
      {"Tests.Outside.Alpha, Cairn.Tests.Outside", ""},
      {"Tests.Outside.Gone, Cairn.Tests.Outside", "Gone"},
      {"Tests.Outside.[Broken, Cairn.Tests.Outside", "Broken"},
  }));
  const Type alpha = registry.Of<NamedAlpha>();
  const Type unnamed = registry.Of<Unnamed>();
  const Type gamma = registry.Of<NamedGamma>();
  EXPECT_EQ(maps.GetType("First"), unnamed);
  // Entry 1 replaces the class in the forward map only. The reverse map is keyed by class, so
  // Alpha's own entry is untouched and two classes now share the name First.
  EXPECT_EQ(maps.GetOutsideName(alpha), "First") << "the earlier class keeps its reverse entry";
  EXPECT_EQ(maps.GetOutsideName(gamma), "New");
  EXPECT_EQ(maps.GetType("Old"), gamma) << "a renamed class keeps its old name in the forward map";
  EXPECT_EQ(maps.GetType("New"), gamma);
  Type type = nullptr;
  EXPECT_FALSE(maps.TryGetType("Alpha", type)) << "attributes are not read";

  EXPECT_EQ(Lines(EngineLogChannel::Warning),
            (std::vector<std::string>{
                "[OutsideClassNameLibrary] Entry [1]: duplicate OutsideName 'First' — was 'Tests.Outside.Alpha', now "
                "'Tests.Outside.Unnamed'. Overwriting.",
                "[OutsideClassNameLibrary] Entry [3]: type 'Tests.Outside.Gamma' already mapped to OutsideName 'Old', now "
                "'New'. Overwriting."}));
  const std::vector<std::string> errors = Lines(EngineLogChannel::Error);
  // Fatal, since the elements are read by index below.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0],
            "[OutsideClassNameLibrary] Entry [4]: null/empty OutsideName (AQN='Tests.Outside.Alpha, Cairn.Tests.Outside') "
            "— skipped.");
  // Finding the text at position 0 is a test for the start of the line. The wording of the
  // resolver's message in the middle is left open.
  EXPECT_EQ(errors[1].rfind("[OutsideClassNameLibrary] Entry [5] 'Gone': ", 0), 0u) << errors[1];
  EXPECT_NE(errors[1].find("AQN='Tests.Outside.Gone, Cairn.Tests.Outside'"), std::string::npos);
  EXPECT_EQ(errors[2].rfind("[OutsideClassNameLibrary] Entry [6] 'Broken': ", 0), 0u) << errors[2];
  EXPECT_NE(errors[2].find("' — std::invalid_argument: "), std::string::npos) << errors[2];
  // The expected ending has exactly 10 characters, which is where the offset comes from.
  EXPECT_EQ(errors[2].substr(errors[2].size() - 10), ". Skipped.");
  EXPECT_EQ(Lines(EngineLogChannel::Plain),
            std::vector<std::string>{
                "[OutsideClassNameLibrary] Loaded 4/7 entries from baked config (3 failed — see errors above)."});
}

TEST_F(OutsideNamesTest, AFailedBuildLeavesUsableMaps) {
  // The source's return type is written out because a lambda that only throws would be deduced to
  // return void. Build catches the exception, logs a fixed line and then its class and text, and
  // returns empty maps. It does not fall back to the attributes.
  const OutsideClassNameMaps maps = OutsideClassNameMaps::Build(
      []() -> std::shared_ptr<const OutsideClassNameLibraryConfig> { throw std::runtime_error("resources are gone"); },
      registry, log);
  EXPECT_EQ(maps.Names().Count(), 0);
  EXPECT_EQ(Lines(EngineLogChannel::Error),
            (std::vector<std::string>{
                "[OutsideClassNameLibrary] Static initialization failed — the map may be incomplete.",
                "std::runtime_error: resources are gone"}));
}

}  // namespace
}  // namespace cairn
