// The kind registry: one kind per name, whatever order the registrars run in.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "tests/engine/fixture.h"

namespace {

struct twin : engine::Entity {};
CRYSTAL_KIND(twin, engine::Entity, "spr_box");

namespace elsewhere {
// Another family's kind of the same name, as two files' private kinds can be.
struct twin : engine::Entity {};
}  // namespace elsewhere

// The refusals added since `before`.
std::vector<std::string> refused_since(std::size_t before) {
    const auto& all = engine::Kinds::refused();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

// A second kind under a taken name replaced the first silently: every layout placing the name
// got the other kind. The first keeps its name; the second is refused, which content that
// loads reports as a fault, and still works where it is named by its type.
TEST(Kinds, ASecondKindUnderATakenNameIsRefusedAndTheFirstKeepsIt) {
    const std::size_t before = engine::Kinds::refused().size();
    const engine::KindRegistrar<elsewhere::twin, engine::Entity> second("twin", "spr_disc");
    EXPECT_EQ(engine::Kinds::find("twin"), &engine::kind_info<twin>());
    EXPECT_EQ(engine::Kinds::find("twin")->sprite, "spr_box");
    const std::string why = "kind 'twin' is registered twice: the second is refused";
    EXPECT_EQ(refused_since(before), std::vector<std::string>{why});

    engine::take_content_faults();
    engine::Assets assets;
    EXPECT_THROW(assets.load(::testing::TempDir() + "/no_such_assets", {}), engine::LoadError);
    const auto faults = engine::take_content_faults();
    EXPECT_NE(std::find(faults.begin(), faults.end(), why), faults.end());

    test::WorldFixture f;
    const auto& made = f.w().create<elsewhere::twin>(0, 0);
    EXPECT_EQ(&made.kind(), &engine::kind_info<elsewhere::twin>());
    EXPECT_EQ(f.w().count<twin>(), 0);
}

// One type registered a second time under another name would rename the kind and change its
// sprite under every layout that names it: refused, the kind untouched.
TEST(Kinds, AKindRegisteredAgainKeepsItsNameAndSprite) {
    const std::size_t before = engine::Kinds::refused().size();
    const engine::KindRegistrar<twin, engine::Entity> again("twin_again", "spr_disc");
    EXPECT_EQ(engine::kind_info<twin>().name, "twin");
    EXPECT_EQ(engine::kind_info<twin>().sprite, "spr_box");
    EXPECT_EQ(engine::Kinds::find("twin_again"), nullptr);
    EXPECT_EQ(refused_since(before),
              std::vector<std::string>{"kind 'twin' is registered again as 'twin_again': refused"});
}

// Declared, as a kind in a header can be, where no registrar registers it.
struct never_registered;

// A typed lookup of a type whose registrar sits in another namespace finds a record nobody
// filled: creating from it says what went wrong rather than calling an empty factory.
TEST(Kinds, CreatingAKindNoRegistrarRegisteredSaysSo) {
    test::WorldFixture f;
    EXPECT_FALSE(engine::kind_info<never_registered>().registered);
    try {
        f.w().create(engine::kind_info<never_registered>(), 0, 0);
        FAIL() << "created an entity of a kind nobody registered";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no registrar registered"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(f.w().all().empty());
}

}  // namespace
