#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/presenter.h"

namespace {

struct FakePresenter : Presenter {
    explicit FakePresenter(const char* n) : n_(n) {}
    void draw(const Surface&) override {}
    void show() override {}
    const char* name() const override { return n_; }
    const char* n_;
};

// The machine as the choice sees it, and the way it must end up with.
struct ChoiceCase {
    const char* name;
    const char* request;  // ORQ_PRESENT
    bool renderNode;
    bool surfaceWorks;
    bool textureWorks;
    bool softwareGl;
    const char* chosen;  // nullptr: none
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PresenterChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PresenterChoice, TakesTheCheapestWayThatWorks) {
    const ChoiceCase& c = GetParam();
    const PresenterOpeners open{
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
        ASSERT_NE(presenter, nullptr);
        EXPECT_EQ(std::string(presenter->name()), c.chosen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PresenterChoice,
    ::testing::Values(ChoiceCase{"gpu", "", true, true, true, false, "texture"},
                      ChoiceCase{"no_render_node", "", false, true, true, false, "surface"},
                      ChoiceCase{"software_gl", "", true, true, true, true, "surface"},
                      ChoiceCase{"software_gl_and_no_surface", "", true, false, true, true, "texture"},
                      ChoiceCase{"no_render_node_and_no_surface", "", false, false, true, false, "texture"},
                      ChoiceCase{"nothing_works", "", true, false, false, false, nullptr},
                      ChoiceCase{"gl_asked_on_software_gl", "gl", false, true, true, true, "texture"},
                      ChoiceCase{"gl_asked_and_failing", "gl", true, true, false, false, nullptr},
                      ChoiceCase{"surface_asked_with_gpu", "surface", true, true, true, false, "surface"},
                      ChoiceCase{"surface_asked_and_failing", "surface", true, false, true, false, "texture"},
                      ChoiceCase{"unknown_request_chooses_itself", "vulkan", false, true, true, false, "surface"}));

}  // namespace
