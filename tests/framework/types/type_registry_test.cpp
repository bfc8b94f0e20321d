// The type registry: names and assemblies, class hierarchies and casts, generic instances,
// attributes, factories, marked fields and methods, and what a registration refuses.

#include "framework/types/type_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/service_settings.h"

namespace cairn {
namespace {

using types::Type;

// ---- a small application of classes ----

struct Marker {  // once per target, inherited
  // Marker declares no CairnAttributeUsage and so gets the default usage. The tests for Circle's
  // level and for MarkedTwice both depend on that default.
  CAIRN_TYPE(Marker, "Tests.Types.Marker");
  explicit Marker(int level) : Level(level) {}
  int Level;
};
// Level 9 is used by no other marker here, so reading 9 from Box proves that a search for Marker
// also finds its subclasses.
struct SpecialMarker : Marker {
  CAIRN_TYPE(SpecialMarker, "Tests.Types.SpecialMarker", types::Base<Marker>);
  SpecialMarker() : Marker(9) {}
};
struct Note {  // several per target, inherited
  CAIRN_TYPE(Note, "Tests.Types.Note");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::All, true, true};
  std::string Text;
};
struct Local {  // not inherited
  CAIRN_TYPE(Local, "Tests.Types.Local");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::All, false, false};
};
struct FieldOnly {
  CAIRN_TYPE(FieldOnly, "Tests.Types.FieldOnly");
  // The Field target lets this attribute stand on Square's side field and makes the registry
  // refuse it on FieldAttributeOnClass.
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Field, false, true};
};

class IShape {
 public:
  CAIRN_INTERFACE(IShape, "Tests.Types.IShape");
  virtual ~IShape() = default;
  virtual int Corners() const = 0;
};
class INamed {
 public:
  CAIRN_INTERFACE(INamed, "Tests.Types.INamed");
  virtual ~INamed() = default;
  virtual std::string Label() const = 0;
};
class IPolygon : public IShape {
 public:
  CAIRN_INTERFACE(IPolygon, "Tests.Types.IPolygon", types::Interfaces<IShape>);
};

// Sides stays pure, so Figure is abstract and cannot be made by a factory. Its attributes and its
// name field are described once here, and the tests look them up through Square and Circle.
class Figure : public INamed {
 public:
  CAIRN_TYPE(Figure, "Tests.Types.Figure", types::Interfaces<INamed>);
  CAIRN_DESCRIBE(type) {
    type.Attribute(Marker(1)).Attribute(Note{"figure"}).Attribute(Local{}).Field("name", &Figure::name);
  }
  virtual int Sides() const = 0;
  std::string Label() const override { return name; }
  std::string name = "figure";
};

// Square joins two separate polymorphic bases, Figure (with INamed) and IPolygon (with IShape). A
// pointer to the IPolygon part need not equal the pointer to the whole object, which is what gives
// the cast tests something to get wrong.
class Square final : public Figure, public IPolygon {
 public:
  CAIRN_TYPE(Square, "Tests.Types.Square", types::Base<Figure>, types::Interfaces<IPolygon>);
  // The description sits inside the class, so it may name the private owner_. Lookups use the
  // registered string "owner", not the C++ member name.
  CAIRN_DESCRIBE(type) {
    type.Attribute(Note{"square"})
        .Field("side", &Square::side, FieldOnly{})
        .Field(types::Access::Private, "owner", &Square::owner_)
        .Method("Attach", &Square::Attach, Marker(5));
  }
  int Sides() const override { return 4; }
  int Corners() const override { return 4; }
  // A null figure is accepted and clears the member; the invocation test relies on this when it
  // passes an empty object.
  void Attach(std::shared_ptr<Figure> figure) { attached = std::move(figure); }
  void SetOwner(std::shared_ptr<Square> owner) { owner_ = std::move(owner); }

  int side = 2;
  std::shared_ptr<Figure> attached;

 private:
  // Null until SetOwner is called, which the field test reads back as an empty object.
  std::shared_ptr<Square> owner_;
};

class Circle final : public Figure {
 public:
  CAIRN_TYPE(Circle, "Tests.Types.Circle", types::Base<Figure>);
  CAIRN_DESCRIBE(type) { type.Attribute(Marker(2)); }
  // This is the only constructor, so Circle is concrete yet has no parameterless one. Giving
  // radius a default value would break the factory test.
  explicit Circle(int radius) : radius_(radius) {}
  int Sides() const override { return radius_ > 0 ? 1 : 0; }

 private:
  int radius_;
};

template <class T>
class IHolder {
 public:
  CAIRN_GENERIC_INTERFACE(IHolder, "Tests.Types.IHolder", types::Arguments<T>);
  // The description belongs to each instance of the template: for IHolder<Square>, Hold takes a
  // Square.
  CAIRN_DESCRIBE(type) { type.Method("Hold", &IHolder::Hold); }
  virtual ~IHolder() = default;
  virtual void Hold(std::shared_ptr<T> item) = 0;
};

// Listing IHolder<Square> as an interface is what brings that generic instance into the registry
// during installation, before a test asks for it.
class Box final : public IHolder<Square> {
 public:
  CAIRN_TYPE(Box, "Tests.Types.Box", types::Interfaces<IHolder<Square>>);
  CAIRN_DESCRIBE(type) { type.Attribute(SpecialMarker()); }
  void Hold(std::shared_ptr<Square> item) override { held = std::move(item); }
  std::shared_ptr<Square> held;
};

struct Outer {
  // Only Inner is registered. Its link to Outer exists for the registry solely in the
  // "Outer+Inner" part of the declared name.
  struct Inner {
    CAIRN_STRUCT(Inner, "Tests.Types.Outer+Inner");
  };
};

// Has no type declaration on purpose: it stands for a class the registry does not know, in
// lookups, casts, generic arguments and attributes.
struct Undeclared {};

// Each class comes after the bases, interfaces and attributes it uses, and those must be in the
// list too, since a missing one makes the whole installation fail. Marker has to stay first and
// Outer::Inner last, because the listing test checks both ends.
void DeclareTestTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<Marker>()
      .Add<SpecialMarker>()
      .Add<Note>()
      .Add<Local>()
      .Add<FieldOnly>()
      .Add<IShape>()
      .Add<INamed>()
      .Add<IPolygon>()
      .Add<Figure>()
      .Add<Square>()
      .Add<Circle>()
      .AddGeneric<IHolder<types::Open>>()
      .Add<Box>()
      .Add<Outer::Inner>();
}
void DeclareNothing(types::AssemblyBuilder&) {}

// GoogleTest builds a new fixture for each test, so each starts with its own registry, and
// assemblies or generic instances added by one test are not seen by another.
class TypeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { registry.Install(types::AssemblySlot::Tests, "Cairn.Tests.Types", &DeclareTestTypes); }

  template <class T>
  Type Of() const {
    return registry.Of<T>();
  }

  types::TypeRegistry registry;
};

TEST_F(TypeRegistryTest, ClassesHaveTheirNamesAndAssembliesStandInTheirFixedOrder) {
  const Type square = Of<Square>();
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->Name(), "Square");
  EXPECT_EQ(square->Namespace(), "Tests.Types");
  EXPECT_EQ(square->FullName(), "Tests.Types.Square");
  EXPECT_EQ(square->AssemblyQualifiedName(), "Tests.Types.Square, Cairn.Tests.Types");
  EXPECT_EQ(square->Assembly().Name(), "Cairn.Tests.Types");
  const Type inner = Of<Outer::Inner>();
  EXPECT_EQ(inner->Name(), "Inner");
  // The nesting part belongs to neither answer: "Tests.Types.Outer+Inner" gives the name "Inner"
  // and the namespace "Tests.Types", without "Outer".
  EXPECT_EQ(inner->Namespace(), "Tests.Types");
  EXPECT_TRUE(inner->IsValueType());
  EXPECT_EQ(Of<Undeclared>(), nullptr);
  // The fixture installed only the test classes, so this and the next check show that a new
  // registry already holds the System and Cairn.Framework assemblies.
  EXPECT_EQ(Of<int>()->FullName(), "System.Int32");
  EXPECT_EQ(Of<ServiceSettings>()->AssemblyQualifiedName(), "Services.Core.ServiceSettings, Cairn.Framework");

  // Installed out of order, listed by slot and then by name; installing again changes nothing.
  const std::uint64_t generation = registry.Generation();
  // Cairn.Tests.A shares its slot with the earlier Cairn.Tests.Types and must still be listed
  // before it, because names decide within a slot. Each new assembly raises the generation by one,
  // even with an empty list.
  registry.Install(types::AssemblySlot::Tests, "Cairn.Tests.A", &DeclareNothing);
  registry.Install(types::AssemblySlot::Client, "Cairn.Client", &DeclareNothing);
  EXPECT_EQ(registry.Generation(), generation + 2);
  // A repeated call with the same slot, name and function returns the assembly already there,
  // compared here by address.
  EXPECT_EQ(&registry.Install(types::AssemblySlot::Client, "Cairn.Client", &DeclareNothing),
            registry.FindAssembly("Cairn.Client"));
  EXPECT_EQ(registry.Generation(), generation + 2);
  std::vector<std::string> names;
  for (const types::AssemblyInfo* assembly : registry.Assemblies()) names.push_back(assembly->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"System", "Cairn.Framework", "Cairn.Client", "Cairn.Tests.A",
                                             "Cairn.Tests.Types"}));
  // The name and slot are taken, but the function differs from the one first installed, so the
  // call throws instead of adding to the assembly.
  EXPECT_THROW(registry.Install(types::AssemblySlot::Client, "Cairn.Client", &DeclareTestTypes), std::logic_error);
  // The classes of an assembly in their registration order; generic instances are not listed.
  const auto& listed = registry.FindAssembly("Cairn.Tests.Types")->Types();
  EXPECT_EQ(listed.front(), Of<Marker>());
  EXPECT_EQ(listed.back(), inner);
  // IHolder<Square> exists by now because Box names it, yet it must not appear among the listed
  // classes.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), Of<IHolder<Square>>()), 0);
}

TEST_F(TypeRegistryTest, NamesResolveToTheirClassesOrToNone) {
  struct Case {
    const char* name;
    Type expected;
  };
  // Spaces around the parts are ignored, and so are the version and culture after the assembly
  // name. Case counts, and an assembly that is given must be the right one: Square exists, but not
  // in Cairn.Framework. A well-formed name that matches nothing gives null, not an exception.
  const std::vector<Case> cases = {
      {"Tests.Types.Square, Cairn.Tests.Types", Of<Square>()},
      {"  Tests.Types.Square ,  Cairn.Tests.Types , Version=1.0.0.0, Culture=neutral", Of<Square>()},
      {"Tests.Types.Square", Of<Square>()},  // a bare full name
      {"Tests.Types.Outer+Inner, Cairn.Tests.Types", Of<Outer::Inner>()},
      {"Tests.Types.IHolder`1, Cairn.Tests.Types", registry.GenericDefinition<IHolder>()},
      {"Tests.Types.IHolder`1[[Tests.Types.Square, Cairn.Tests.Types]], Cairn.Tests.Types", Of<IHolder<Square>>()},
      {"Tests.Types.Square, Cairn.Framework", nullptr},  // the wrong assembly
      {"Tests.Types.square, Cairn.Tests.Types", nullptr},
      {"Tests.Types.Gone, Cairn.Tests.Types", nullptr},
      {"System.String", Of<std::string>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registry.Resolve(c.name), c.expected);
  }
  // These break the form of a name and therefore throw: blank text, a bracket left open, brackets
  // closed but never opened, an empty class name before the comma, and an empty assembly name
  // after it.
  for (const char* malformed : {"", "   ", "A[[B, C], D", "A]], D", ", Cairn.Tests.Types", "Tests.Types.Square, "}) {
    SCOPED_TRACE(malformed);
    EXPECT_THROW(registry.Resolve(malformed), std::invalid_argument);
  }
}

TEST_F(TypeRegistryTest, HierarchiesAnswerAssignmentAndCastToTheRightPart) {
  const Type square = Of<Square>();
  EXPECT_EQ(square->BaseType(), Of<Figure>());
  // The order is part of the check: first the interface Square declares, then the one that
  // interface extends, then the one inherited from Figure.
  EXPECT_EQ(square->Interfaces(), (std::vector<Type>{Of<IPolygon>(), Of<IShape>(), Of<INamed>()}));
  EXPECT_EQ(Of<IPolygon>()->Interfaces(), (std::vector<Type>{Of<IShape>()}));
  EXPECT_TRUE(Of<IShape>()->IsInterface() && Of<IShape>()->IsAbstract());
  EXPECT_TRUE(Of<Figure>()->IsAbstract());
  EXPECT_FALSE(square->IsAbstract());
  EXPECT_TRUE(Of<INamed>()->IsAssignableFrom(square));
  EXPECT_TRUE(Of<IShape>()->IsAssignableFrom(square));
  EXPECT_TRUE(Of<Figure>()->IsAssignableFrom(Of<Circle>()));
  EXPECT_TRUE(square->IsAssignableFrom(square));
  EXPECT_FALSE(square->IsAssignableFrom(Of<Figure>()));
  EXPECT_FALSE(Of<IShape>()->IsAssignableFrom(Of<Circle>()));
  // Null is a valid question with the answer false, so the result of a failed lookup can be passed
  // straight in.
  EXPECT_FALSE(square->IsAssignableFrom(nullptr));
  // Unlike assignability, being a subclass excludes the class itself and does not count
  // interfaces.
  EXPECT_TRUE(square->IsSubclassOf(Of<Figure>()));
  EXPECT_FALSE(square->IsSubclassOf(square));
  EXPECT_FALSE(square->IsSubclassOf(Of<INamed>()));

  // An object seen through an interface is known by its own class, and casts to each of its
  // parts at the address C++ gives that part.
  const auto made = std::make_shared<Square>();
  const std::shared_ptr<IShape> asShape = made;
  const types::Object object = registry.ObjectOf(asShape);
  EXPECT_EQ(object.GetType(), square);
  EXPECT_EQ(object.Address(), static_cast<void*>(made.get()));
  EXPECT_EQ(object.As<INamed>().get(), static_cast<INamed*>(made.get()));
  EXPECT_EQ(object.As<IPolygon>().get(), static_cast<IPolygon*>(made.get()));
  EXPECT_EQ(object.As<Figure>().get(), static_cast<Figure*>(made.get()));
  EXPECT_EQ(object.As<Circle>(), nullptr);
  // A cast to an unregistered class gives null, just like a cast to a registered class the object
  // does not have.
  EXPECT_EQ(object.As<Undeclared>(), nullptr);
  EXPECT_EQ(object.As<INamed>()->Label(), "figure");
  EXPECT_TRUE(object.Is(Of<IShape>()));
  EXPECT_FALSE(object.Is(Of<Circle>()));
  // The pointers returned by the casts above were temporaries and are already released, so only
  // the object itself adds a lasting owner.
  EXPECT_EQ(made.use_count(), 3);  // made, asShape, the object
  // ObjectRef wraps an object it does not own, here one on the stack, which must outlive the
  // wrapper. The cast goes from the INamed part back to the whole Square.
  Square borrowed;
  EXPECT_EQ(registry.ObjectRef(static_cast<INamed&>(borrowed)).As<Square>().get(), &borrowed);
}

TEST_F(TypeRegistryTest, GenericInstancesAreMadeWhenFirstNamed) {
  const Type definition = registry.GenericDefinition<IHolder>();
  ASSERT_NE(definition, nullptr);
  EXPECT_TRUE(definition->IsGenericTypeDefinition());
  EXPECT_EQ(definition->FullName(), "Tests.Types.IHolder`1");
  EXPECT_FALSE(definition->HasDefaultConstructor());

  const Type ofSquare = Of<IHolder<Square>>();  // made when Box named it
  ASSERT_NE(ofSquare, nullptr);
  EXPECT_EQ(ofSquare->Name(), "IHolder`1");
  // The full name has the argument count after the backtick, then each argument with its own
  // assembly in double brackets. That makes it precise enough for Resolve to find the instance
  // again.
  EXPECT_EQ(ofSquare->FullName(), "Tests.Types.IHolder`1[[Tests.Types.Square, Cairn.Tests.Types]]");
  EXPECT_EQ(ofSquare->GenericTypeDefinition(), definition);
  EXPECT_EQ(ofSquare->GenericTypeArguments(), (std::vector<Type>{Of<Square>()}));
  EXPECT_FALSE(ofSquare->IsGenericTypeDefinition());
  EXPECT_TRUE(ofSquare->IsInterface());
  EXPECT_EQ(Of<Box>()->Interfaces(), (std::vector<Type>{ofSquare}));

  // Resolving a name does not create an instance, so IHolder<Circle> is null until the typed
  // request on the next line makes it. Swapping the two steps would make this check fail.
  EXPECT_EQ(registry.Resolve("Tests.Types.IHolder`1[[Tests.Types.Circle, Cairn.Tests.Types]], Cairn.Tests.Types"), nullptr);
  const Type ofCircle = Of<IHolder<Circle>>();
  ASSERT_NE(ofCircle, nullptr);
  EXPECT_NE(ofCircle, ofSquare);
  EXPECT_EQ(registry.Resolve(ofCircle->AssemblyQualifiedName()), ofCircle);
  // An instance cannot be made from an argument the registry does not know; the answer is null,
  // not an exception.
  EXPECT_EQ(Of<IHolder<Undeclared>>(), nullptr);

  // The instance's own description: its method, called through the interface of a Box.
  auto box = std::make_shared<Box>();
  auto square = std::make_shared<Square>();
  const types::Object held[] = {registry.ObjectOf(square)};
  // The method was described on the interface but is invoked on a Box, so the call has to reach
  // the Box's IHolder<Square> part and hand over the same shared square.
  ofSquare->FindDeclaredMethod("Hold")->Invoke(registry.ObjectOf(box), held);
  EXPECT_EQ(box->held, square);
}

TEST_F(TypeRegistryTest, AttributesAreFoundOnTheirTargetsAndInheritedByTheirUsage) {
  // Reads every hit as a Marker, so a SpecialMarker shows up through its base part. The inherit
  // argument is left out, and the Square check below shows that the default includes base classes.
  const auto levels = [&](Type type) {
    std::vector<int> out;
    for (const types::AttributeValue& a : type->GetCustomAttributes(Of<Marker>())) out.push_back(a.As<Marker>()->Level);
    return out;
  };
  const auto notes = [&](Type type, bool inherit) {
    std::vector<std::string> out;
    for (const types::AttributeValue& a : type->GetCustomAttributes(Of<Note>(), inherit)) out.push_back(a.As<Note>()->Text);
    return out;
  };
  EXPECT_EQ(levels(Of<Square>()), std::vector<int>{1});  // Figure's, inherited
  EXPECT_EQ(levels(Of<Circle>()), std::vector<int>{2});  // its own, the nearer one wins
  EXPECT_EQ(levels(Of<Box>()), std::vector<int>{9});     // a subclass of the attribute class
  EXPECT_EQ(Of<Box>()->GetCustomAttribute<Marker>()->Level, 9);
  // Note may occur several times, so the inherited one is added after the class's own instead of
  // being hidden, as Figure's Marker is by Circle's.
  EXPECT_EQ(notes(Of<Square>(), true), (std::vector<std::string>{"square", "figure"}));
  EXPECT_EQ(notes(Of<Square>(), false), std::vector<std::string>{"square"});
  EXPECT_TRUE(Of<Figure>()->IsDefined(Of<Local>()));
  EXPECT_FALSE(Of<Square>()->IsDefined(Of<Local>()));
  EXPECT_EQ(Of<Square>()->GetCustomAttribute<Local>(), nullptr);

  const types::FieldInfo* side = Of<Square>()->FindField("side");
  ASSERT_NE(side, nullptr);
  EXPECT_NE(side->GetAttribute<FieldOnly>(), nullptr);
  // Level 5 is the method's own marker and stays apart from the level 1 that Square inherits as a
  // class.
  EXPECT_EQ(Of<Square>()->FindDeclaredMethod("Attach")->GetAttribute<Marker>()->Level, 5);
  EXPECT_EQ(Of<Square>()->FindDeclaredMethod("Nothing"), nullptr);
}

TEST_F(TypeRegistryTest, FactoriesMakeObjectsOfConcreteClassesOnly) {
  const types::Object made = Of<Square>()->CreateInstance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made.GetType(), Of<Square>());
  EXPECT_EQ(made.As<IShape>()->Corners(), 4);
  // Two calls must give two distinct objects, not a shared one.
  EXPECT_NE(Of<Square>()->CreateInstance(), made);
  // Three different reasons lead to the same error: Circle only has a constructor with an
  // argument, Figure is abstract, and IShape is an interface.
  for (Type cannot : {Of<Circle>(), Of<Figure>(), Of<IShape>()}) {
    SCOPED_TRACE(cannot->FullName());
    EXPECT_FALSE(cannot->HasDefaultConstructor());
    try {
      static_cast<void>(cannot->CreateInstance());
      ADD_FAILURE() << "made";
    } catch (const types::MissingConstructorError& e) {
      EXPECT_EQ(std::string(e.what()), "No parameterless constructor defined for type '" + cannot->FullName() + "'.");
    }
  }
}

TEST_F(TypeRegistryTest, MarkedFieldsAndMethodsReachTheirObjects) {
  auto square = std::make_shared<Square>();
  const types::Object object = registry.ObjectOf(square);
  // FindField on Square also searches its base class, and the field it returns still reports
  // Figure as the declaring type.
  const types::FieldInfo* name = Of<Square>()->FindField("name");  // declared by the base class
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->DeclaringType(), Of<Figure>());
  EXPECT_EQ(name->FieldType(), Of<std::string>());
  EXPECT_EQ(std::any_cast<std::string>(name->GetValue(object)), "figure");
  // The value must have the field's exact type, hence the explicit std::string; the int on the
  // line after next is refused.
  name->SetValue(object, std::string("square"));
  EXPECT_EQ(square->Label(), "square");
  EXPECT_THROW(name->SetValue(object, 3), std::invalid_argument);
  // A Box is a registered class but not a Square, so it is refused before any member is read. The
  // empty object in the next check is refused the same way.
  EXPECT_THROW(Of<Square>()->FindField("side")->GetValue(registry.ObjectOf(std::make_shared<Box>())), std::invalid_argument);
  EXPECT_THROW(name->GetValue(types::Object()), std::invalid_argument);

  const types::FieldInfo* owner = Of<Square>()->FindField("owner");
  EXPECT_EQ(owner->GetAccess(), types::Access::Private);
  // For a shared pointer member the field type is the class pointed to, so owner reports Square
  // and prints as "Tests.Types.Square owner".
  EXPECT_EQ(owner->FieldType(), Of<Square>());
  EXPECT_EQ(owner->ToString(), "Tests.Types.Square owner");
  // A null pointer in the field comes back as an empty object, not as an error.
  EXPECT_FALSE(owner->GetObject(object));
  auto other = std::make_shared<Square>();
  square->SetOwner(other);
  EXPECT_EQ(owner->GetObject(object).Address(), other.get());
  EXPECT_EQ(owner->GetObject(object).GetType(), Of<Square>());

  const types::MethodInfo* attach = Of<Square>()->FindDeclaredMethod("Attach");
  EXPECT_EQ(attach->ParameterCount(), 1u);
  const auto circle = std::make_shared<Circle>(3);
  // A Circle is accepted where the parameter is a Figure, and the pointer stored afterwards is the
  // very one passed in.
  const types::Object figure[] = {registry.ObjectOf(circle)};
  attach->Invoke(object, figure);
  EXPECT_EQ(square->attached, circle);
  // An array holding one empty object passes a null argument, which is different from the empty
  // argument list refused below for its wrong count.
  const types::Object none[] = {types::Object()};
  attach->Invoke(object, none);
  EXPECT_EQ(square->attached, nullptr);
  const types::Object wrongClass[] = {registry.ObjectOf(std::make_shared<Box>())};
  EXPECT_THROW(attach->Invoke(object, wrongClass), std::invalid_argument);
  EXPECT_THROW(attach->Invoke(object, {}), std::invalid_argument);
  // Here the argument is fine but the receiver is not: a Circle has no Attach.
  EXPECT_THROW(attach->Invoke(registry.ObjectOf(circle), figure), std::invalid_argument);
}

// ---- refused registrations ----

struct SameNameA {
  CAIRN_TYPE(SameNameA, "Tests.Types.Same");
};
// Shares its registered name with SameNameA; the C++ types differ, so only the name can cause the
// clash.
struct SameNameB {
  CAIRN_TYPE(SameNameB, "Tests.Types.Same");
};
struct MarkedTwice {
  CAIRN_TYPE(MarkedTwice, "Tests.Types.MarkedTwice");
  // Both markers stand on the class itself. A second one on a derived class would be allowed, as
  // Circle shows by overriding Figure's.
  CAIRN_DESCRIBE(type) { type.Attribute(Marker(1)).Attribute(Marker(2)); }
};
struct FieldAttributeOnClass {
  CAIRN_TYPE(FieldAttributeOnClass, "Tests.Types.FieldAttributeOnClass");
  CAIRN_DESCRIBE(type) { type.Attribute(FieldOnly{}); }
};
struct UndeclaredAttribute {
  CAIRN_TYPE(UndeclaredAttribute, "Tests.Types.UndeclaredAttribute");
  CAIRN_DESCRIBE(type) { type.Attribute(Undeclared{}); }
};
// Names IShape through Base instead of Interfaces. The C++ inheritance is valid, so the registry
// has to catch the mistake itself.
struct InterfaceAsBase : IShape {
  CAIRN_TYPE(InterfaceAsBase, "Tests.Types.InterfaceAsBase", types::Base<IShape>);
  int Corners() const override { return 0; }
};

TEST(TypeRegistrationTest, FaultyListsAreRefusedWholeAndLeaveTheRegistryAsItWas) {
  struct Case {
    const char* name;
    types::TypeRegistry::Declare declare;
    const char* message;
  };
  // Each list holds what its class needs except for the one fault under test, so the expected
  // message cannot come from another cause. For "undeclared base", Square is added without Figure.
  const std::vector<Case> cases = {
      {"twice", [](types::AssemblyBuilder& a) { a.Add<Marker>().Add<Marker>(); }, "is declared twice"},
      {"same name", [](types::AssemblyBuilder& a) { a.Add<SameNameA>().Add<SameNameB>(); },
       "Two classes are declared as Tests.Types.Same, Cairn.Tests.Faulty"},
      {"undeclared base", [](types::AssemblyBuilder& a) { a.Add<Marker>().Add<INamed>().Add<Square>(); },
       "of Tests.Types.Square is not declared"},
      {"interface as base", [](types::AssemblyBuilder& a) { a.Add<IShape>().Add<InterfaceAsBase>(); },
       "is an interface"},
      {"attribute twice", [](types::AssemblyBuilder& a) { a.Add<Marker>().Add<MarkedTwice>(); },
       "The attribute Tests.Types.Marker stands twice on Tests.Types.MarkedTwice."},
      {"wrong target", [](types::AssemblyBuilder& a) { a.Add<FieldOnly>().Add<FieldAttributeOnClass>(); },
       "may not stand on a class"},
      {"undeclared attribute", [](types::AssemblyBuilder& a) { a.Add<UndeclaredAttribute>(); }, "is not declared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new registry for each case keeps one refused list from influencing the next.
    types::TypeRegistry registry;
    const std::uint64_t generation = registry.Generation();
    try {
      registry.Install(types::AssemblySlot::Tests, "Cairn.Tests.Faulty", c.declare);
      ADD_FAILURE() << "installed";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(registry.FindAssembly("Cairn.Tests.Faulty"), nullptr);
    EXPECT_EQ(registry.Generation(), generation);
    // In several cases Marker was added correctly before the faulty entry, so null here shows that
    // the valid part of the list was dropped as well.
    EXPECT_EQ(registry.Of<Marker>(), nullptr);
    EXPECT_EQ(registry.Resolve("Tests.Types.Same"), nullptr);
    // What the faulty list held may be declared again, correctly.
    registry.Install(types::AssemblySlot::Tests, "Cairn.Tests.Types", &DeclareTestTypes);
    EXPECT_NE(registry.Of<Marker>(), nullptr);
  }
}

}  // namespace
}  // namespace cairn
