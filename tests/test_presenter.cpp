/*
 * Runs choosePresenter over a table of pretend machines and checks which way of drawing it settles
 * on. Each row says which ways can be opened. The test turns that into openers returning a
 * FakePresenter or null, so no display or GL is touched, and the name of the returned presenter
 * shows which opener won.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/video/presenter.h"

namespace {

struct FakePresenter : Presenter {
    explicit FakePresenter(const char* n) : n_(n) {}
    void draw(const Surface&) override {}
    void show() override {}
    const char* name() const override { return n_; }
    // Borrowed, not copied: the string must outlive the presenter, as the literals passed here do.
    const char* n_;
};

// The machine as the choice sees it, and the way it must end up with.
struct ChoiceCase {
    const char* name;
    const char* request;  // ORQ_PRESENT
    bool renderNode;
    bool serverScaledWorks;
    bool surfaceWorks;
    bool textureWorks;
    // Counts only when textureWorks is set too, since a failed texture opener reports false.
    bool softwareGl;
    const char* chosen;  // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ChoiceCase's namespace.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PresenterChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PresenterChoice, TakesTheCheapestWayThatWorks) {
    const ChoiceCase& c = GetParam();
    // Filled by position: xrender, surface, texture. The first two lambdas have the same
    // signature, so swapping them would still compile.
    const PresenterOpeners open{
        [&]() -> std::unique_ptr<Presenter> {
            return c.serverScaledWorks ? std::make_unique<FakePresenter>("xrender") : nullptr;
        },
        [&]() -> std::unique_ptr<Presenter> {
            return c.surfaceWorks ? std::make_unique<FakePresenter>("surface") : nullptr;
        },
        [&](bool& softwareGl) -> std::unique_ptr<Presenter> {
            softwareGl = c.textureWorks && c.softwareGl;
            return c.textureWorks ? std::make_unique<FakePresenter>("texture") : nullptr;
        },
    };
    const auto presenter = choosePresenter(c.request, c.renderNode, open);
    if (!c.chosen) {
        EXPECT_EQ(presenter, nullptr);
    } else {
        // Ends the test here on null, before the next line dereferences it.
        ASSERT_NE(presenter, nullptr);
        // Wrapped in std::string to compare the text, not the pointers.
        EXPECT_EQ(std::string(presenter->name()), c.chosen);
    }
}

// Rows differing in one field show the order. On "gpu" texture wins; with softwareGl set,
// "software_gl" gives surface; without a surface as well, texture returns as the last resort. A
// failed "gl" request yields none though surface works, while failed "surface" and "xrender"
// requests fall back.
INSTANTIATE_TEST_SUITE_P(
    Table, PresenterChoice,
    ::testing::Values(ChoiceCase{"gpu", "", true, false, true, true, false, "texture"},
                      ChoiceCase{"no_render_node", "", false, false, true, true, false, "surface"},
                      ChoiceCase{"software_gl", "", true, false, true, true, true, "surface"},
                      ChoiceCase{"software_gl_and_no_surface", "", true, false, false, true, true, "texture"},
                      ChoiceCase{"no_render_node_and_no_surface", "", false, false, false, true, false, "texture"},
                      ChoiceCase{"nothing_works", "", true, false, false, false, false, nullptr},
                      ChoiceCase{"gl_asked_on_software_gl", "gl", false, false, true, true, true, "texture"},
                      ChoiceCase{"gl_asked_and_failing", "gl", true, false, true, false, false, nullptr},
                      ChoiceCase{"surface_asked_with_gpu", "surface", true, false, true, true, false, "surface"},
                      ChoiceCase{"surface_asked_and_failing", "surface", true, false, false, true, false, "texture"},
                      ChoiceCase{"unknown_request_chooses_itself", "vulkan", false, false, true, true, false,
                                 "surface"},
                      ChoiceCase{"no_render_node_on_x", "", false, true, true, true, false, "xrender"},
                      ChoiceCase{"software_gl_on_x", "", true, true, true, true, true, "xrender"},
                      ChoiceCase{"gpu_on_x", "", true, true, true, true, false, "texture"},
                      ChoiceCase{"surface_asked_on_x", "surface", false, true, true, true, false, "surface"},
                      ChoiceCase{"xrender_asked_with_gpu", "xrender", true, true, true, true, false, "xrender"},
                      ChoiceCase{"xrender_asked_and_failing", "xrender", true, false, true, true, false, "surface"}));

}  // namespace
